#pragma once
// Small builders of the meta-game tests: items with fixed identities, a save
// system over given saves, and the path of a save file.

#include <string>
#include <vector>

#include "engine/application.hpp"
#include "engine/asset.hpp"
#include "framework/saving/save_system.hpp"
#include "meta/items/item.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace ItemsTest {

namespace Saving = Tarnwick::Saving::Runtime;

template <typename T>
T* MakeItem(const std::string& id, Game::Scripts::Runtime::Items::ItemTag* tag = nullptr) {
  T* item = Engine::Asset::CreateInstance<T>();
  item->SetName(id);
  item->_guid._guid = id;
  item->_tag = tag;
  return item;
}

inline Game::Scripts::Runtime::Items::ItemTag* MakeTag(const std::string& name) {
  auto* tag = Engine::Asset::CreateInstance<Game::Scripts::Runtime::Items::ItemTag>();
  tag->SetName(name);
  return tag;
}

// A new save asset with the given id.
using SavingTest::MakeSave;

// A save system over the saves, in list order; not started.
inline Saving::SaveSystem* MakeSystem(const std::vector<Saving::SaveableBase*>& saves) {
  auto* system = Engine::Asset::CreateInstance<Saving::SaveSystem>();
  system->SetName("SaveSystem");
  system->_logEvents = false;
  for (Saving::SaveableBase* save : saves) system->_saves.emplace_back(save);
  return system;
}

inline std::string SaveFile(const std::string& id) {
  return Engine::Application::persistentDataPath() + "/saves/save/" + id + ".save";
}

}  // namespace ItemsTest
