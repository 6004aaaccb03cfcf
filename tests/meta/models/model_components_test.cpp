// The small components that sit on the game's models.
#include <gtest/gtest.h>

#include <list>
#include <ranges>
#include <vector>

#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/ui/text.hpp"
#include "meta/common/random_extensions.hpp"
#include "meta/models/component_reference_link_cleaner.hpp"
#include "meta/models/mvvm_ref_transform_follower.hpp"
#include "meta/models/set_localize_value.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime;

// Tests small components that read or write model properties, plus a helper that picks a random
// element. The component tests create a property in code, bind a component to it, change the
// property or the scene, and check the result at once or after a frame. This helper runs that one
// frame, for components that act during the frame or on an object's destruction.
void Frame() { Frames(1); }

TEST(SetLocalizeValue, ShowsTheValueFromEnablingOnAndEveryChangeWhileEnabled) {
  auto* model = NewModel();
  auto keys = AddMember<Members::IntProperty>(*model, "keys");
  // Set before the label is enabled, so the first text can only come from the enabling step, not
  // from a change event.
  keys->SetValue(2);
  auto* label = Engine::SceneObject::Create("Keys");
  label->SetActive(false);
  auto* text = label->AddComponent<Engine::UI::Text>();
  // The placeholder has to match the _paramName set below, or the value would not reach the text.
  label->AddComponent<Platform::Localization::Localize>()->term = "Keys: {count}";
  auto* params = label->AddComponent<Platform::Localization::LocalizationParamsManager>();
  auto* setter = label->AddComponent<SetLocalizeValue>();
  setter->_localizationParamsManager = params;
  setter->_paramName = "count";
  setter->_paramValue = Bound<MVVM::Property<std::int32_t>>(keys);
  label->SetActive(true);
  EXPECT_EQ(text->text(), "Keys: 2") << "shown at once, before any change";
  keys->SetValue(-15);
  EXPECT_EQ(text->text(), "Keys: -15");
  setter->SetEnabled(false);
  // Written while disabled, so the text keeps -15; enabling again has to read the current value,
  // as no change event follows.
  keys->SetValue(7);
  EXPECT_EQ(text->text(), "Keys: -15");
  setter->SetEnabled(true);
  EXPECT_EQ(text->text(), "Keys: 7");
  // A subscription kept through the disabling would make this 2.
  EXPECT_EQ(keys->VoidValueChanged().Count(), 1u) << "one subscription after enabling again";

  // Starts capturing just before an unbound setter is added to an active object, which enables it
  // at once and logs a single error.
  Engine::LogCapture log;
  auto* unbound = Engine::SceneObject::Create("Unbound")->AddComponent<SetLocalizeValue>();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  // Disabling must also cope with a property that was not bound.
  unbound->SetEnabled(false);
}

TEST(MVVMRefTransformFollower, FollowsThePublishedComponentsPositionAfterTheUpdates) {
  auto* model = NewModel();
  auto point = AddMember<Members::ComponentProperty>(*model, "point");
  auto* follower = Engine::SceneObject::Create("Marker")->AddComponent<MVVMRefTransformFollower>();
  follower->_target._refrenceType = MVVM::RefrenceType::MVVMComponentReference;
  follower->_target._mvvmComponentProperty = Bound<MVVM::Property<Engine::Ref<Engine::Component>>>(point);
  // Away from the origin, so staying put can be told from falling back to zero.
  follower->transform()->SetPosition({1, 1, 1});
  Frame();
  EXPECT_EQ(follower->transform()->position(), Engine::Vector3(1, 1, 1)) << "resolves to none: stays";

  auto* target = Engine::SceneObject::Create("House");
  target->transform()->SetPosition({4, 5, 6});
  // Turned so that a follower copying rotation too would be caught; the expected quaternion is the
  // identity, with w first.
  target->transform()->SetEulerAngles({0, 90, 0});
  point->SetValue(target->transform());
  Frame();
  EXPECT_EQ(follower->transform()->position(), Engine::Vector3(4, 5, 6));
  EXPECT_EQ(follower->transform()->rotation(), Engine::Quaternion(1, 0, 0, 0)) << "rotation is not followed";
  // The property is not written again: the follower must read the target's position anew in the
  // frame, not only when the reference changes.
  target->transform()->SetPosition({-2, 0, 3});
  Frame();
  EXPECT_EQ(follower->transform()->position(), Engine::Vector3(-2, 0, 3));
}

TEST(ComponentReferenceLinkCleaner, ClearsThePropertyWhenItsObjectIsDestroyed) {
  auto* model = NewModel();
  auto point = AddMember<Members::ComponentProperty>(*model, "point");
  auto* house = Engine::SceneObject::Create("House");
  auto* door = Engine::SceneObject::Create("Door");
  door->transform()->SetParent(house->transform(), false);
  house->AddComponent<ComponentReferenceLinkCleaner>()->_source =
      Bound<MVVM::Property<Engine::Ref<Engine::Component>>>(point);
  // What the property holds is cleared with the cleaner's object, whoever
  // owns it.
  point->SetValue(door->transform());
  // Subscribed after the door is published, so only later writes are counted.
  int changes = 0;
  point->VoidValueChanged().Add([&] { ++changes; });
  Frame();
  EXPECT_EQ(changes, 0);
  door->transform()->SetParent(nullptr, true);  // the door outlives the house
  Engine::Destroy(house);
  Frame();
  // A reference to a destroyed object would read null as well. The door is still alive and the
  // change count is one, so the property itself must have been cleared.
  EXPECT_EQ(point->Value().Get(), nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(door->destroyed());
  // Unbound: nothing to clear, nothing thrown.
  Engine::Destroy(Engine::SceneObject::Create("Loose")->AddComponent<ComponentReferenceLinkCleaner>()->gameObject());
  Frame();
}

TEST(RandomExtensions, SelectRandomOrDefault) {
  // With nothing to choose from, the result is the element type's default: 0 for an int, and an
  // empty string for the null pointer below.
  EXPECT_EQ(RandomExtensions::SelectRandomOrDefault(std::vector<int>{}), 0);
  EXPECT_EQ(RandomExtensions::SelectRandomOrDefault(static_cast<std::vector<std::string>*>(nullptr)), "");
  auto odd = [](int v) { return v % 2 != 0; };
  const std::vector<int> one = {2, 4, 7};
  // A filtered view does not know its size, so the pick has to walk it; only 7 passes the filter.
  EXPECT_EQ(RandomExtensions::SelectRandomOrDefault(one | std::views::filter(odd)), 7) << "a one-element plain sequence";
  EXPECT_EQ(RandomExtensions::SelectRandomOrDefault(std::vector<int>{2, 4} | std::views::filter(odd)), 0);

  // Each of n elements about equally often, counted and plain sequences alike.
  RandomExtensions::Random() = Tarnwick::Core::Runtime::SystemRandom(11);
  const std::vector<int> values = {0, 1, 2, 3};
  const std::list<int> listed(values.begin(), values.end());
  int counted[4] = {}, walked[4] = {};
  constexpr int kDraws = 40000;
  for (int i = 0; i < kDraws; ++i) {
    ++counted[RandomExtensions::SelectRandomOrDefault(values)];
    // The filter lets everything through; it is there only to hide the list's size and force the
    // walking path.
    ++walked[RandomExtensions::SelectRandomOrDefault(listed | std::views::filter([](int) { return true; }))];
  }
  for (int v = 0; v < 4; ++v) {
    // Each value is expected 10000 times out of 40000, give or take 1000. An even pick strays by
    // about 87 as a rule, so the margin catches a real bias and not noise.
    EXPECT_NEAR(counted[v], kDraws / 4, kDraws / 40) << v;
    EXPECT_NEAR(walked[v], kDraws / 4, kDraws / 40) << v;
  }
}

}  // namespace
