/*
 * Covers three small components: two that push a setting into the global engine settings when they
 * wake, and one that holds collider drawing options. The first two are tested with their default
 * field values and then with changed ones, so the second wake must overwrite what the first left
 * in the shared settings.
 */
#include <gtest/gtest.h>

#include "engine/settings.hpp"
#include "engine/type_info.hpp"
#include "framework/components/collider_filler.hpp"
#include "framework/components/framerate_adjuster.hpp"
#include "framework/components/multi_touch_adjuster.hpp"

namespace Tarnwick::Components::Runtime {
namespace {

// Adds T to an inactive object, lets `set` change its fields, then wakes it.
template <typename T, typename F>
T* AwakeWith(F set) {
  // On an active object `AddComponent` wakes the component at once, before its fields could be
  // changed. Starting inactive delays the wake until `set` has run.
  Engine::SceneObject* object = Engine::SceneObject::Create("adjuster");
  object->SetActive(false);
  T* component = object->AddComponent<T>();
  set(*component);
  object->SetActive(true);
  return component;
}

TEST(FramerateAdjuster, SetsTheTargetFrameRateWhenItWakes) {
  // The test relies on settings nobody has changed yet; -1 is the value before any adjuster wakes.
  EXPECT_EQ(Engine::Settings::targetFrameRate(), -1);
  Engine::SceneObject::Create("a")->AddComponent<FramerateAdjuster>();
  EXPECT_EQ(Engine::Settings::targetFrameRate(), 60) << "the default asks for 60";
  AwakeWith<FramerateAdjuster>([](FramerateAdjuster& f) { f.targetFramerate = 30; });
  EXPECT_EQ(Engine::Settings::targetFrameRate(), 30);
}

TEST(MultiTouchAdjuster, SwitchesMultiTouchWhenItWakes) {
  EXPECT_TRUE(Engine::Settings::multiTouchEnabled());
  Engine::SceneObject::Create("a")->AddComponent<MultiTouchAdjuster>();
  EXPECT_FALSE(Engine::Settings::multiTouchEnabled()) << "off by default";
  AwakeWith<MultiTouchAdjuster>([](MultiTouchAdjuster& m) { m._isEnable = true; });
  EXPECT_TRUE(Engine::Settings::multiTouchEnabled());
}

TEST(ColliderFiller, DefaultsAndAuthoredNames) {
  auto* filler = Engine::SceneObject::Create("a")->AddComponent<ColliderFiller>();
  EXPECT_TRUE(filler->colliders.empty());
  EXPECT_EQ(filler->color, Engine::Color(0.f, 1.f, 0.f, 1.f));
  EXPECT_EQ(filler->drawType, ColliderFiller::DrawType::OnlyWhenSelected);
  const Engine::TypeInfo& drawType = Engine::TypeOf<ColliderFiller::DrawType>();
  // Starting from -1 shows that the lookup really wrote the 0 for "DontDraw".
  std::int64_t value = -1;
  EXPECT_TRUE(drawType.EnumValue("DontDraw", value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(drawType.EnumValue("Always", value));
  EXPECT_EQ(value, 1);
}

}  // namespace
}  // namespace Tarnwick::Components::Runtime
