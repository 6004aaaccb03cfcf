#pragma once
// Builders shared by the binding and user-interface tests.

#include <memory>
#include <string>
#include <vector>

#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

namespace UiTests {

namespace MVVM = Tarnwick::MVVM::Runtime;
namespace Members = Tarnwick::MVVM::Runtime::Members;

// Components added while it lives wake together when it ends, after the
// test has set their fields, as content loading does.
class Building {
 public:
  Building() { Engine::World::Get().BeginBuild(); }
  ~Building() { Engine::World::Get().EndBuild(); }
  Building(const Building&) = delete;
  Building& operator=(const Building&) = delete;
};

inline Engine::SceneObject* Child(Engine::SceneObject* parent, const std::string& name) {
  Engine::SceneObject* o = Engine::SceneObject::Create(name);
  o->transform()->SetParent(parent->transform(), false);
  return o;
}

template <typename M>
std::shared_ptr<M> Member(const std::string& guid) {
  auto member = std::make_shared<M>();
  member->_guid._guid = guid;
  member->SetName(guid);
  return member;
}

inline MVVM::DataModel* Model(const std::string& name, std::vector<std::shared_ptr<MVVM::DataModelMember>> members) {
  auto* model = Engine::Asset::CreateInstance<MVVM::DataModel>();
  model->SetName(name);
  for (auto& m : members) model->AddMember(std::move(m));
  return model;
}

// The member of a model with a GUID, as its typed class.
template <typename M>
M& Get(MVVM::DataModel& model, const std::string& guid) {
  std::shared_ptr<MVVM::DataModelMember> found;
  model.MembersCache().TryGetMember(guid, found);
  return dynamic_cast<M&>(*found);
}

template <typename R>
R Bound(MVVM::DataModel& model, const std::string& guid) {
  R reference;
  std::shared_ptr<MVVM::DataModelMember> found;
  model.MembersCache().TryGetMember(guid, found);
  reference.SetReference(found);
  return reference;
}

inline void Frames(int count, float delta = 1.f / 60.f) {
  for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame(delta);
}

}  // namespace UiTests
