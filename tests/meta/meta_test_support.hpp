#pragma once
// Builders shared by the meta-game tests: models with members made in code,
// references bound to them, frames.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "binding/tweening/position_module.hpp"
#include "binding/tweening/tween_engines.hpp"
#include "binding/tweening/tween_runner.hpp"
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

// The tween engines, for tests of components that run tweens.
class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
    Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
  }
};

// A runner of one inline tween moving `target` to `to` over `seconds`.
inline Tarnwick::Tweening::Runtime::TweenRunner* MoveRunner(Engine::Transform* target, Engine::Vector3 to,
                                                           float seconds = 1.f) {
  namespace Tweening = Tarnwick::Tweening::Runtime;
  auto* object = Engine::SceneObject::Create("Runner");
  object->SetActive(false);
  auto* runner = object->AddComponent<Tweening::TweenRunner>();
  runner->SetSourceType(Tweening::TweenRunner::TweenSourceType::InlineTween);
  auto data = Tweening::BaseTweenData::Default();
  data.duration = seconds;
  data.maxLoopsCount = 1;
  runner->_inlineTween.SetBaseData(data);
  auto module = std::make_shared<Tweening::PositionModule>();
  Engine::TypeOf<Tweening::PositionModule>().FindField("_vector")->set(module.get(), Engine::ToValue(to));
  runner->_inlineTween.Modules().push_back(module);
  runner->_blackboard.transformTarget = target;
  object->SetActive(true);
  return runner;
}

}  // namespace MetaTests
