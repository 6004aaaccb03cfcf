// The small UI and scene utilities: the scene service registry, the shop's
// visual states, the shared-content debugger, vibration, the gloss module,
// random particle words and linked selectables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "binding/components/shared_content_element_property.hpp"
#include "binding/tweening/easing.hpp"
#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/log.hpp"
#include "framework/core/collection_ext.hpp"
#include "meta/ui/arrow_gizmos.hpp"
#include "meta/ui/particle_random_text.hpp"
#include "meta/ui/scene_service_registry.hpp"
#include "meta/ui/selectable_linker.hpp"
#include "meta/ui/shared_content_debugger.hpp"
#include "meta/ui/shop_visual_states.hpp"
#include "meta/ui/uf_ui_gloss_module.hpp"
#include "meta/ui/vibration.hpp"
#include "platform/services/call_record.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::UI;
namespace Tweening = Tarnwick::Tweening::Runtime;

// Covers unrelated small utilities, with tiny component classes serving as test services for the
// scene registry. Two of them carry the service interface and one does not, which lets the lookup
// by class be checked both ways. The tests share one pattern: build scene objects, wire fields,
// activate or trigger, then read the visible result, be it a colour, a log entry, a recorded
// platform call or a selection state. Where enabling reads the fields, the object or component is
// kept off until they are set.
class Wallet final : public Engine::Component, public ISceneService {};
class Shop final : public Engine::Component, public ISceneService {};
class Plain final : public Engine::Component {};

// Parents the new object before any component is added, so below an inactive root the component
// does not start until the root is activated.
Engine::SceneObject* Under(Engine::SceneObject* parent, const char* name) {
  auto* child = Engine::SceneObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

TEST(SceneServiceRegistry, RegistersTheActiveServicesBelowItByClass) {
  auto* root = Engine::SceneObject::Create("Menus");
  // Services are collected when the registry is activated, so the whole tree has to be in place
  // first.
  root->SetActive(false);
  root->AddComponent<SceneServiceRegistry>();
  auto* wallet = Under(root, "Wallet")->AddComponent<Wallet>();
  Under(root, "Plain")->AddComponent<Plain>();
  auto* hidden = Under(root, "Hidden");
  hidden->AddComponent<Shop>();
  // Switched off by itself, so it stays inactive when the root is activated and its service is
  // passed over.
  hidden->SetActive(false);
  root->SetActive(true);

  Wallet* found = nullptr;
  // The type of the argument decides which class is looked up.
  EXPECT_TRUE(SceneServiceRegistry::TryGet(found));
  EXPECT_EQ(found, wallet);
  Shop* shop = nullptr;
  EXPECT_FALSE(SceneServiceRegistry::TryGet(shop)) << "below an inactive object";
  Plain* plain = nullptr;
  EXPECT_FALSE(SceneServiceRegistry::TryGet(plain)) << "not a scene service";

  // The locator may still hold an entry for the class, but a lookup must not hand out the
  // destroyed component.
  Engine::Destroy(wallet);
  EXPECT_FALSE(SceneServiceRegistry::TryGet(found)) << "a destroyed service reads as none";

  // A second registry replaces the locator; a second service of one class
  // ends its registration with the locator's error.
  Engine::LogCapture log;
  auto* next = Engine::SceneObject::Create("Next");
  next->SetActive(false);
  next->AddComponent<SceneServiceRegistry>();
  Under(next, "A")->AddComponent<Wallet>();
  Under(next, "B")->AddComponent<Wallet>();
  // Placed after the two wallets and active, so the sole reason for it to be missing is that the
  // duplicate ended the registration before reaching it.
  Under(next, "C")->AddComponent<Shop>();
  next->SetActive(true);
  EXPECT_TRUE(log.Contains("is already registered"));
  EXPECT_TRUE(SceneServiceRegistry::TryGet(found));
  // The first registry's wallet object was named "Wallet", so another name shows that the result
  // comes from the second registry.
  EXPECT_NE(found->gameObject()->name(), "Wallet");
  EXPECT_FALSE(SceneServiceRegistry::TryGet(shop)) << "registration ended at the second wallet";
}

using Tweens = TweenFixture;

TEST_F(Tweens, ShopStatesColourTheTabAndRunOneRunnerWhileStoppingTheOther) {
  ShopVisualStates::TabColors colors;
  auto* tab = Engine::SceneObject::Create("Tab")->AddComponent<Engine::UI::Image>();
  colors.Target = tab;
  colors.Active = Engine::Color(1, 0.8f, 0, 1);
  colors.Inactive = Engine::Color(0.4f, 0.4f, 0.4f, 1);
  colors.Apply(true);
  EXPECT_EQ(tab->color(), colors.Active);
  colors.Apply(false);
  EXPECT_EQ(tab->color(), colors.Inactive);

  ShopVisualStates::TweenState state;
  auto* target = Engine::SceneObject::Create("Card")->transform();
  state.Active = MoveRunner(target, {1, 0, 0});
  state.Inactive = MoveRunner(target, {1, 0, 0});
  std::shared_ptr<Tweening::ITween> tween;
  state.Apply(true);
  EXPECT_TRUE(Tweening::TweenRunnerBase::TryGetAliveTween(*state.Active.Get(), tween));
  // Switching sides must also stop the tween that is under way, as both runners move the same card
  // and would otherwise compete for its position.
  state.Apply(false);
  EXPECT_TRUE(Tweening::TweenRunnerBase::TryGetAliveTween(*state.Inactive.Get(), tween));
  // Two outcomes count as stopped: the runner no longer has a live tween, or it still hands one
  // out that is marked as stopped.
  EXPECT_TRUE(!Tweening::TweenRunnerBase::TryGetAliveTween(*state.Active.Get(), tween) || tween->Stopped())
      << "the other runner is stopped";
}

TEST_F(Tweens, TheGlossFollowsTheTweenWithinZeroToOne) {
  auto* shine = Engine::SceneObject::Create("Button")->AddComponent<Platform::UIEffects::ShineEffect>();
  // A Back ease starts by moving backwards, so at 0.2 s the raw value is negative. The module has
  // to clamp it, and the location reads exactly 0.
  auto handle = Tweening::Tween::Create(1.f).AddModule(UFUIGlossModule::Get(shine)).SetEase(&Tweening::Easing::Back::In);
  handle.Push(Tweening::UpdateType::Update);
  Frames(2, 0.1f);
  EXPECT_EQ(shine->location(), 0.f) << "the ease dips below 0 early on";
  Frames(8, 0.1f);
  EXPECT_NEAR(shine->location(), 1.f, 1e-4f);

  // Authored in a runner, the module drives the runner's blackboard shine.
  auto* other = Engine::SceneObject::Create("Other")->AddComponent<Platform::UIEffects::ShineEffect>();
  auto* object = Engine::SceneObject::Create("Runner");
  object->SetActive(false);
  auto* runner = object->AddComponent<Tweening::TweenRunner>();
  runner->SetSourceType(Tweening::TweenRunner::TweenSourceType::InlineTween);
  auto data = Tweening::BaseTweenData::Default();
  data.duration = 1.f;
  data.maxLoopsCount = 1;
  runner->_inlineTween.SetBaseData(data);
  // The module has no shine of its own here. It falls back to the object in the runner's
  // blackboard, which is set on the next line.
  runner->_inlineTween.Modules().push_back(std::make_shared<UFUIGlossModule>());
  runner->_blackboard.anyObject1 = other;
  object->SetActive(true);
  runner->Run();
  // Half of the one-second tween with the default ease gives 0.5.
  Frames(5, 0.1f);
  EXPECT_NEAR(other->location(), 0.5f, 1e-4f);

  UFUIGlossModule* module = UFUIGlossModule::Get(shine, true);
  UFUIGlossModule copy;
  module->CopyValuesTo(copy);
  EXPECT_EQ(copy._gloss.Get(), shine);
  EXPECT_TRUE(copy.RelativeValues());
  // This instance was never handed to a tween, so the test has to release it; the one created for
  // the first tween was passed on to AddModule.
  UFUIGlossModule::ReleaseInstance(module);
}

// The debugger takes a property of any type but can report on shared-content elements alone. Given
// an integer property, it throws instead of logging.
TEST(SharedContentDebugger, LogsTheRequestCountsOfAnElementProperty) {
  auto* model = NewModel();
  auto element = AddMember<Tarnwick::SharedContents::Runtime::SharedContentElementProperty>(*model, "bar");
  element->SetName("CurrencyBar");
  auto* debugger = Engine::SceneObject::Create("Debug")->AddComponent<SharedContentDebugger>();
  debugger->_property = Bound<MVVM::Property<>>(element);
  Engine::LogCapture log;
  debugger->Debug();
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].message.find("CurrencyBar: 0 show requests, 0 hide requests"), std::string::npos);

  debugger->_property = Bound<MVVM::Property<>>(AddMember<Members::IntProperty>(*model, "coins"));
  EXPECT_THROW(debugger->Debug(), Engine::InvalidOperationError);
}

TEST(Vibration, TheSwitchFollowsTheSettingAndButtonsPlayTheirPreset) {
  auto* model = NewModel();
  auto setting = AddMember<Members::BoolProperty>(*model, "vibro");
  auto* updater = Engine::SceneObject::Create("Settings")->AddComponent<VibrationSettingsUpdater>();
  // The object is active, so the component would be enabled at once, before its property is bound.
  // It is switched off, wired and then switched on to make enabling read the setting.
  updater->SetEnabled(false);
  updater->_isVibroEnabled = Bound<MVVM::Property<bool>>(setting);
  updater->SetEnabled(true);
  EXPECT_FALSE(Platform::Haptics::HapticsEnabled()) << "applied on enable";
  setting->SetValue(true);
  EXPECT_TRUE(Platform::Haptics::HapticsEnabled());
  updater->SetEnabled(false);
  // The setting now disagrees with the platform switch, which stays on because disabling ended the
  // subscription.
  setting->SetValue(false);
  EXPECT_TRUE(Platform::Haptics::HapticsEnabled()) << "disabled: left alone";

  auto* object = Engine::SceneObject::Create("Buy");
  auto* button = object->AddComponent<Engine::UI::Button>();
  // The preset is assigned after the component is already active, which works because it is read
  // at the click.
  object->AddComponent<ButtonVibration>()->_presetType = Platform::Haptics::HapticPreset::MediumImpact;
  button->Click();
  // Haptics leave no visible trace, so the test reads the recorded calls to the platform client
  // and compares the preset by name.
  const auto plays = Platform::Services::CallRecord::Calls(Platform::Haptics::ClientName, "Play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].args["preset"], std::string(Platform::Haptics::PresetName(Platform::Haptics::HapticPreset::MediumImpact)));
}

TEST(ParticleRandomText, EachPlayShowsAWordOfTheList) {
  // A fixed seed makes the draws repeatable. With an unseeded generator, twenty plays could now
  // and then miss one of the three words and fail the test.
  Tarnwick::Core::Runtime::CollectionExt::random() = Tarnwick::Core::Runtime::SystemRandom(3);
  auto* object = Engine::SceneObject::Create("Praise");
  object->SetActive(false);
  auto* system = object->AddComponent<Engine::ParticleSystem>();
  system->looping = false;
  system->duration = 0.1f;
  system->startLifetime = 0.1f;
  auto* text = object->AddComponent<Platform::UIEffects::ParticleTextEffect>();
  auto* words = object->AddComponent<ParticleRandomText>();
  words->_texts = {"Cool", "Great", "Wow"};
  object->SetActive(true);
  // The component itself asks for a callback when the system stops, so a particle system set up
  // without one still works.
  EXPECT_EQ(system->stopAction, Engine::ParticleSystemStopAction::Callback);
  // Taken before the first play. The final comparison allows the three words and nothing else, so
  // activation must already have chosen one of them.
  std::set<std::string> seen = {text->text()};
  for (int play = 0; play < 20; ++play) {
    system->Play();
    // Half a second is longer than the 0.1 s duration plus the 0.1 s lifetime, so each play has
    // fully ended before the text is read.
    Frames(5, 0.1f);
    seen.insert(text->text());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Cool", "Great", "Wow"}));
  EXPECT_EQ(text->options().size, Platform::UIEffects::ParticleTextOptions{}.size);

  words->_texts.clear();
  // An empty list has no valid index to draw, so the text is cleared instead.
  words->SetRandomText();
  EXPECT_EQ(text->text(), "") << "no words, no text";
}

TEST(SelectableLinker, OnePressShowsOnEveryLinkedControl) {
  auto* area = Engine::SceneObject::Create("Card");
  auto* linker = area->AddComponent<SelectableLinker>();
  auto* buy = Engine::SceneObject::Create("Buy")->AddComponent<Engine::UI::Button>();
  auto* icon = Engine::SceneObject::Create("Icon")->AddComponent<Engine::UI::Selectable>();
  // The empty reference in the middle must be skipped, with the events still reaching the icon
  // after it.
  linker->_selectables = {buy, Engine::Ref<Engine::UI::Selectable>(), icon};
  Engine::UI::PointerEventData finger;
  Engine::UI::ExecuteEvents::Execute(area, finger, &Engine::UI::IPointerEnterHandler::OnPointerEnter);
  Engine::UI::ExecuteEvents::Execute(area, finger, &Engine::UI::IPointerDownHandler::OnPointerDown);
  EXPECT_EQ(buy->currentSelectionState(), Engine::UI::SelectionState::Pressed);
  EXPECT_EQ(icon->currentSelectionState(), Engine::UI::SelectionState::Pressed);
  Engine::UI::ExecuteEvents::Execute(area, finger, &Engine::UI::IPointerUpHandler::OnPointerUp);
  Engine::UI::BaseEventData selection;
  // Deselecting as well as releasing leaves the pointer being inside as the one remaining
  // influence, hence Highlighted. The exit event below then brings the controls back to Normal.
  Engine::UI::ExecuteEvents::Execute(area, selection, &Engine::UI::IDeselectHandler::OnDeselect);
  EXPECT_EQ(icon->currentSelectionState(), Engine::UI::SelectionState::Highlighted);
  Engine::UI::ExecuteEvents::Execute(area, finger, &Engine::UI::IPointerExitHandler::OnPointerExit);
  EXPECT_EQ(buy->currentSelectionState(), Engine::UI::SelectionState::Normal);
}

TEST(ArrowGizmos, AStyleWithoutAColourDrawsInWhite) {
  const ArrowGizmos::ArrowGizmosStyle plain;
  EXPECT_EQ(plain.Color, Engine::Color::white());
  const ArrowGizmos::ArrowGizmosStyle red(Engine::Color::red(), ArrowGizmos::DrawType::Handles, true, 0.5f, 30.f);
  EXPECT_EQ(red.Color, Engine::Color::red());
  // The two draw calls have no result to compare. They check that both draw types can be used
  // without throwing.
  ArrowGizmos::Draw({0, 0, 0}, {0, 0, 1}, red);
  ArrowGizmos::DrawRay(ArrowGizmos::DrawType::Gizmos, {0, 0, 0}, {1, 0, 0});
}

}  // namespace
