/*
 * Follows modules from their pool to a tween and back. Get takes an instance and sets it up,
 * adding it to a tween activates it and captures the start value through the getter, and OnUpdate
 * passes the interpolated value to the setter. When the tween is disposed its modules return to
 * the pool. A pool is shared by everything that uses the same module type, so the tests compare
 * its counts with earlier readings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_engines.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/value_module.hpp"
#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "tween_test_support.hpp"

using namespace TweenTests;

namespace {

// Not clamped, so t = 1.5 between 2 and 10 gives 2 + 8 x 1.5 = 14.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

TEST(ValueModule, InterpolatesFromTheCapturedValueToTheTarget) {
  float target = 2.f;
  auto* module = ValueModule<float>::Get([&] { return target; }, [&](float v) { target = v; }, &Lerp, 10.f);
  EXPECT_FALSE(module->RelativeValues());
  auto tween = MakeTween(1.f);
  // Activation reads the getter here, which fixes the start at 2 whatever happens to the target
  // later.
  tween->AddModule(module);
  EXPECT_EQ(module->fromValue(), 2.f);
  EXPECT_EQ(module->toValue(), 10.f);
  module->OnUpdate(0.25f);
  EXPECT_EQ(target, 4.f);
  module->OnUpdate(1.5f);  // the lerper decides about extrapolation
  EXPECT_EQ(target, 14.f);
  EXPECT_EQ(module->Tween(), tween.get());
}

TEST(ValueModule, MissingFunctionsRaiseOnActivationOrUpdate) {
  auto tween = MakeTween(1.f);
  auto* noGetter = ValueModule<float>::Get(nullptr, [](float) {}, &Lerp, 1.f);
  // The getter is first needed on activation, so a missing one shows up when the module is added.
  EXPECT_THROW(tween->AddModule(noGetter), Engine::NullReferenceError);
  // The failed add leaves the module with the test, which has to release it itself.
  noGetter->Dispose();

  auto* noSetter = ValueModule<float>::Get([] { return 0.f; }, nullptr, &Lerp, 1.f);
  // Activation only reads the start value, so a missing setter goes unnoticed until the first
  // update.
  tween->AddModule(noSetter);
  EXPECT_THROW(tween->Update(0.5f, 0.5f), Engine::NullReferenceError);
}

TEST_F(TweenEngineTest, CompletedTweensGiveTheirModulesBackWithNewModuleSettings) {
  CreateEngines();
  auto& pool = ValueModule<float>::Pool();
  float target = 0.f;
  auto* module = ValueModule<float>::Get([&] { return target; }, [&](float v) { target = v; }, &Lerp, 5.f);
  // Both counts are read while the module is in use, so its return must move exactly one instance
  // from active to inactive.
  const int inactiveBefore = pool.CountInactive();
  const int activeBefore = pool.CountActive();

  auto handle = Tween::Create(0.5f).AddModule(module);
  handle.Push(UpdateType::Update);
  Engine::Player::Current().RunFrames(40);
  EXPECT_EQ(target, 5.f);
  EXPECT_FALSE(handle.IsAlive());

  EXPECT_EQ(pool.CountInactive(), inactiveBefore + 1);
  EXPECT_EQ(pool.CountActive(), activeBefore - 1);
  // The released module has lost its target value and its tween, so the next user does not inherit
  // them.
  EXPECT_EQ(module->value(), 0.f);
  EXPECT_EQ(module->Tween(), nullptr);
  EXPECT_EQ(ValueModule<float>::GetInstance(), module);  // the most recently released comes first
  // GetInstance took the module out again, so it is handed back.
  module->Dispose();
}

TEST(TweenModule, CopiesKeepSettingsButNotCapturedState) {
  float target = 3.f;
  auto* original = ValueModule<float>::Get([&] { return target; }, [&](float v) { target = v; }, &Lerp, 8.f);
  auto tween = MakeTween(1.f);
  tween->AddModule(original);  // captures 3

  auto& pool = ValueModule<float>::Pool();
  const int allBefore = pool.CountAll();
  auto* pooled = static_cast<ValueModule<float>*>(original->CopyPooled());
  EXPECT_NE(pooled, original);
  EXPECT_EQ(pooled->value(), 8.f);
  EXPECT_EQ(pooled->Tween(), nullptr);  // not activated: it captures on activation
  EXPECT_GE(pool.CountAll(), allBefore);

  // Changed before the copy is activated: it captures 6, not the original's 3, and halfway to 8
  // gives 7.
  target = 6.f;
  auto other = MakeTween(1.f);
  other->AddModule(pooled);
  EXPECT_EQ(pooled->fromValue(), 6.f);
  pooled->OnUpdate(0.5f);
  EXPECT_EQ(target, 7.f);

  // A plain copy is not taken from the pool and shares the tween reference.
  const int allNow = pool.CountAll();
  // A plain copy belongs to the caller and is deleted below instead of being released. It also
  // keeps the captured start of 3.
  auto* copy = static_cast<ValueModule<float>*>(original->Copy());
  EXPECT_EQ(pool.CountAll(), allNow);
  EXPECT_EQ(copy->fromValue(), 3.f);
  EXPECT_EQ(copy->Tween(), tween.get());
  delete copy;
}

// Each module calls the setter it holds itself, also after the module it was
// copied from went back to the pool and was taken again for another target.
TEST(ValueModule, CopiesDriveTheirOwnSetterAfterTheOriginalIsReused) {
  float first = 0.f;
  float second = 0.f;
  // The returned lambda holds its own copy of the pointer, so a setter keeps its destination
  // wherever it is copied.
  const auto setterOf = [](float* target) { return [target](float v) { *target = v; }; };
  auto* original = ValueModule<float>::Get([] { return 0.f; }, setterOf(&first), &Lerp, 10.f);
  auto tween = MakeTween(1.f);
  tween->AddModule(original);
  auto* copy = static_cast<ValueModule<float>*>(original->Copy());
  auto* pooled = static_cast<ValueModule<float>*>(original->CopyPooled());
  tween.reset();  // gives the original back to the pool
  // The pool hands out the latest release first, so this can be the same object as original, now
  // writing to second. The original pointer must not be used from here on.
  auto* reused = ValueModule<float>::Get([] { return 0.f; }, setterOf(&second), &Lerp, 10.f);
  auto other = MakeTween(1.f);
  other->AddModule(reused);
  other->AddModule(pooled);

  // Halfway from 0 to 10 is 5, and it must arrive in first although the instance it was copied
  // from now serves second.
  copy->OnUpdate(0.5f);
  EXPECT_EQ(first, 5.f);
  EXPECT_EQ(second, 0.f);
  first = 0.f;
  pooled->OnUpdate(0.25f);
  EXPECT_EQ(first, 2.5f);
  EXPECT_EQ(second, 0.f);
  reused->OnUpdate(1.f);
  EXPECT_EQ(second, 10.f);
  delete copy;
}

// Setters of every kind: a capturing lambda with state of its own, a plain
// function and a std::function.
namespace {
// A plain function cannot capture, so it needs a global to write to.
float g_written = 0.f;
void WriteGlobal(float v) { g_written = v; }
}  // namespace

TEST(ValueModule, SettersOfEveryKindReceiveTheValue) {
  int calls = 0;
  float last = 0.f;
  // The counter lives inside the callable. Reaching 2 after two updates shows that the module
  // keeps calling the same object and not a fresh copy each time.
  auto counting = [&calls, &last, n = 0](float v) mutable {
    calls = ++n;
    last = v;
  };
  std::function<void(float)> wrapped = [&last](float v) { last = -v; };
  auto tween = MakeTween(1.f);
  auto* stateful = ValueModule<float>::Get([] { return 0.f; }, counting, &Lerp, 4.f);
  auto* plain = ValueModule<float>::Get([] { return 0.f; }, &WriteGlobal, &Lerp, 4.f);
  tween->AddModule(stateful);
  tween->AddModule(plain);
  stateful->OnUpdate(0.5f);
  stateful->OnUpdate(0.25f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(last, 1.f);
  plain->OnUpdate(0.5f);
  EXPECT_EQ(g_written, 2.f);

  auto* general = ValueModule<float>::Get([] { return 0.f; }, wrapped, &Lerp, 4.f);
  tween->AddModule(general);
  general->OnUpdate(0.5f);
  // Halfway from 0 to 4 is 2, and the wrapped setter negates it.
  EXPECT_EQ(last, -2.f);
}

// Duration is a plain field: a change between updates holds from the next one.
TEST_F(TweenEngineTest, AChangedDurationHoldsFromTheNextUpdate) {
  CreateEngines();
  auto& engine = static_cast<TweenEngines::EngineBase&>(TweenEngines::GetEngine(UpdateType::Update));
  std::vector<std::string> log;
  auto* module = RecordingModule::Get(&log);
  auto tween = MakeTween(1.f);
  tween->AddModule(module);
  tween->Push(UpdateType::Update);
  engine.UpdateTweens(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(module->last, 0.25f);
  // The elapsed time is kept and the progress is worked out anew: 0.25 s of 1 is 0.25, and 0.5 s
  // of 2 is 0.25 again.
  tween->Duration = 2.f;
  engine.UpdateTweens(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(module->last, 0.25f);
  tween->Duration = 0.4f;
  engine.UpdateTweens(0.25f, 0.25f);  // 0.75 s of 0.4: the pass ends
  EXPECT_FLOAT_EQ(module->last, 1.f);
  EXPECT_EQ(engine.RunningCount(), 0);
}

TEST(TweenModule, ReleasingTwiceIsAnError) {
  auto* module = RecordingModule::Get(nullptr);
  module->Dispose();
  EXPECT_THROW(module->Dispose(), Engine::InvalidOperationError);
}

// A module class of its own, so that filling its pool leaves the others alone.
class CountedModule final : public TweenModule<CountedModule> {
 public:
  bool RelativeValues() const override { return false; }
  void Activate() override {}
  void OnUpdate(float) override {}
  void CopyValuesTo(CountedModule&) const override {}
};

TEST(TweenModule, PoolKeepsAtMostTenThousand) {
  auto& pool = CountedModule::Pool();
  std::vector<CountedModule*> modules;
  // One more than the pool keeps. All of them are in use at once, so none is inactive afterwards.
  for (int i = 0; i < 10001; ++i) modules.push_back(CountedModule::GetInstance());
  EXPECT_EQ(pool.CountInactive(), 0);
  const int all = pool.CountAll();
  for (auto* m : modules) CountedModule::ReleaseInstance(m);
  EXPECT_EQ(pool.CountInactive(), 10000);
  // The last release finds the pool full and its instance is dropped, which lowers the total by
  // one.
  EXPECT_EQ(pool.CountAll(), all - 1);
  EXPECT_EQ(pool.CountActive(), all - 1 - 10000);
}
