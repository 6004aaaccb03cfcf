#pragma once
// Builders shared by the meta-game tests: models with members made in code,
// references bound to them, frames.

#include <memory>
#include <string>

#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "engine/asset.hpp"
#include "engine/player.hpp"

namespace MetaTests {

namespace MVVM = Tarnwick::MVVM::Runtime;
namespace Members = Tarnwick::MVVM::Runtime::Members;

inline MVVM::DataModel* NewModel() { return Engine::Asset::CreateInstance<MVVM::DataModel>(); }

template <typename M>
std::shared_ptr<M> AddMember(MVVM::DataModel& model, const std::string& guid) {
  auto member = std::make_shared<M>();
  member->_guid._guid = guid;
  model.AddMember(member);
  return member;
}

// A reference of type R pointed at the member.
template <typename R>
R Bound(const std::shared_ptr<MVVM::DataModelMember>& member) {
  R reference;
  reference.SetReference(member);
  return reference;
}

inline void Frames(int count = 1, float delta = 1.f / 60.f) {
  for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame(delta);
}

}  // namespace MetaTests
