#pragma once
// Helpers of the runner and blackboard tests: module templates authored
// through their field tables (as content authors them) and runners set up
// before they wake.

#include <initializer_list>
#include <memory>
#include <utility>

#include "binding/tweening/tween_runner.hpp"
#include "binding/tweening/tween_sequence_runner.hpp"
#include "engine/errors.hpp"
#include "engine/value.hpp"
#include "tween_test_support.hpp"

namespace TweenTests {

// A template module of type M with the named fields set.
template <typename M>
std::shared_ptr<ITweenModule> Authored(std::initializer_list<std::pair<const char*, Engine::Value>> fields) {
  auto module = std::make_shared<M>();
  for (const auto& [name, value] : fields) {
    const Engine::FieldInfo* field = Engine::TypeOf<M>().FindField(name);
    if (!field) throw Engine::ArgumentError(name);
    field->set(module.get(), value);
  }
  return module;
}

// Base data of a linear tween of `duration` seconds and `passes` passes.
inline BaseTweenData Data(float duration, int passes = 1, LoopType loop = LoopType::None) {
  BaseTweenData data = BaseTweenData::Default();
  data.duration = duration;
  data.maxLoopsCount = passes;
  data.loopType = loop;
  return data;
}

// A runner on a new object, set up before it wakes (so Init sees the setup).
template <typename R, typename F>
R* AddRunner(const char* name, F&& setup) {
  Engine::SceneObject* o = Engine::SceneObject::Create(name);
  o->SetActive(false);
  R* runner = o->AddComponent<R>();
  setup(*runner);
  o->SetActive(true);
  return runner;
}

inline int Running(UpdateType type = UpdateType::Update) { return TweenEngines::GetEngine(type).RunningCount(); }

}  // namespace TweenTests
