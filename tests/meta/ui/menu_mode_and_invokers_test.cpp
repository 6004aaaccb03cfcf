// Menu-mode flags, the toggles and the data-model invokers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/pointer_events.hpp"
#include "meta/ui/menu_mode_flag.hpp"
#include "meta/ui/mvvm_invokers.hpp"
#include "meta/ui/mvvm_toggle.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::UI;
namespace Tweening = Tarnwick::Tweening::Runtime;
using Tarnwick::Core::Runtime::Audio::AudioEvent;

// Builds menu flags, toggles and data-model invokers out of scene objects in code, drives them
// with clicks, pointer events and simulated frames, then reads back the properties, sounds and
// effects they touched. Components whose fields must be set before they are enabled go on an
// inactive object, which is activated once wired. Handlers push names or values into local
// vectors, so the checks cover order and count as well as the final state. Menu flags are reached
// through a static map shared by all menus, while the other tests bind to members of a fresh
// model.
MenuModeFlag* Flagged(const std::string& name, const std::string& flag, bool isFlag = true) {
  auto* object = Engine::SceneObject::Create(name);
  object->SetActive(false);
  auto* component = object->AddComponent<MenuModeFlag>();
  component->_flagID = flag;
  component->_isFlag = isFlag;
  return component;
}
// Uses at(), so a flag that was never listed throws instead of reading as false.
bool Flag(const std::string& name) { return MenuModeFlag::MenuMode().at(name)->GetValue(); }

// A flag behaves like a count of enabled holders. After the handler is added, the holders go 1, 2,
// 1, 0, 1, 0, and the property changes at the last three steps: false, true, false.
TEST(MenuModeFlag, AFlagHoldsWhileAnyOfItsMenusIsEnabled) {
  auto* shop = Flagged("Shop", "Building");
  auto* chests = Flagged("Chests", "Building");
  // With _isFlag off this menu must not count as a holder, although it carries the same flag name.
  // If it did, the flag would still be true after the other two are disabled.
  auto* loose = Flagged("Loose", "Building", false);
  shop->gameObject()->SetActive(true);
  EXPECT_TRUE(Flag("Building"));
  EXPECT_TRUE(shop->registered());
  auto flags = MenuModeFlag::MenuMode();
  std::vector<bool> seen;
  // Added after the shop menu has already raised the flag, so that first change to true is not in
  // the list.
  flags.at("Building")->ValueChanged().Add([&](const bool&, const bool& now) { seen.push_back(now); });

  chests->gameObject()->SetActive(true);
  loose->gameObject()->SetActive(true);
  shop->SetEnabled(false);
  EXPECT_TRUE(Flag("Building")) << "the chests menu still holds it";
  chests->SetEnabled(false);
  shop->SetEnabled(true);
  shop->SetEnabled(false);
  loose->gameObject()->SetActive(false);
  EXPECT_FALSE(Flag("Building"));
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false})) << "the handed-out property is the live one";
}

TEST(MenuModeFlag, ForceReleaseOnlyMakesMissingFlags) {
  MenuModeFlag::ForceReleaseFlag("Chests");
  EXPECT_FALSE(Flag("Chests")) << "listed with false before any menu exists";
  auto before = MenuModeFlag::MenuMode();
  // The map copied just above is a snapshot of names with shared properties: it sees this menu
  // raise "Chests" later on, but it does not gain names listed afterwards.
  auto* menu = Flagged("Menu", "Chests");
  menu->gameObject()->SetActive(true);
  EXPECT_TRUE(before.at("Chests")->GetValue());
  MenuModeFlag::ForceReleaseFlag("Chests");
  EXPECT_TRUE(Flag("Chests")) << "a held flag stays held";
  MenuModeFlag::ForceReleaseFlag("Later");
  EXPECT_EQ(before.count("Later"), 0u) << "names added later need a new call";
  EXPECT_EQ(MenuModeFlag::MenuMode().count("Later"), 1u);
  menu->SetEnabled(false);
  EXPECT_FALSE(Flag("Chests"));

  // A flag renamed while held is released from where it was counted.
  auto* renamed = Flagged("Renamed", "Chests");
  renamed->gameObject()->SetActive(true);
  // The earlier menu was disabled above, so this one is the sole holder. Releasing by the current
  // _flagID would take a hold off "Other" and leave "Chests" true for good.
  renamed->_flagID = "Other";
  renamed->SetEnabled(false);
  EXPECT_FALSE(Flag("Chests"));
}

using UiTweens = TweenFixture;

// A click flips the bound state, plays the matching sound and starts the tween for the new side,
// stopping the one still running.
TEST_F(UiTweens, AToggleFlipsItsStateShowsItFromWhereItIsAndPlaysEachSoundOnce) {
  auto* model = NewModel();
  auto state = AddMember<Members::BoolProperty>(*model, "music");
  auto on = AddMember<AudioEvent>(*model, "on");
  auto off = AddMember<AudioEvent>(*model, "off");
  std::vector<std::string> sounds;
  on->Invoked().Add([&] { sounds.push_back("on"); });
  off->Invoked().Add([&] { sounds.push_back("off"); });
  auto* knob = Engine::SceneObject::Create("Knob")->transform();

  auto* object = Engine::SceneObject::Create("Toggle");
  object->SetActive(false);
  auto* button = object->AddComponent<Engine::UI::Button>();
  auto* toggle = object->AddComponent<MVVMToggle>();
  toggle->_state = Bound<MVVM::Property<bool>>(state);
  toggle->_activeTween = MoveRunner(knob, {10.f, 0, 0});
  toggle->_inactiveTween = MoveRunner(knob, {0, 0, 0});
  toggle->_enableSound = {true, Bound<AudioEventReference>(on)};
  toggle->_disableSound = {true, Bound<AudioEventReference>(off)};
  object->SetActive(true);

  button->Click();
  EXPECT_TRUE(state->Value());
  // Ten frames of 0.05 s are half of a one-second linear move from 0 to 10, hence 5.
  Frames(10, 0.05f);
  EXPECT_NEAR(knob->position().x, 5.f, 1e-3f);
  button->Click();
  EXPECT_FALSE(state->Value());
  // A quarter of the way back from 5 to 0 gives 3.75. Had the first tween been completed on the
  // switch, the move would start at 10 and read 7.5 here.
  Frames(5, 0.05f);
  EXPECT_NEAR(knob->position().x, 3.75f, 1e-3f) << "the switch tween was stopped at 5, not completed to 10";
  EXPECT_EQ(sounds, (std::vector<std::string>{"on", "off"}));

  // The sound belongs to the click and the tween to the state, so a change from outside moves the
  // knob and leaves the sound list at two.
  state->SetValue(true);  // changed elsewhere: shown, no sound
  Frames(20, 0.05f);
  EXPECT_NEAR(knob->position().x, 10.f, 1e-3f);
  EXPECT_EQ(sounds.size(), 2u);
}

// While pressed, each bound property takes its configured value; on release it takes the opposite.
// So "calm", configured as false, is false during the press and true after it.
TEST(MVVMHoldToggle, HoldsItsPropertiesWhilePressedAndReleasesThemWhenDisabled) {
  auto* model = NewModel();
  auto fast = AddMember<Members::BoolProperty>(*model, "fast");
  auto calm = AddMember<Members::BoolProperty>(*model, "calm");
  auto* object = Engine::SceneObject::Create("Hold");
  auto* hold = object->AddComponent<MVVMHoldToggle>();
  // The last entry has no bound property. Press and release must step over it without failing.
  hold->_properties = {{Bound<MVVM::Property<bool>>(fast), true}, {Bound<MVVM::Property<bool>>(calm), false},
                       {MVVM::Property<bool>(), true}};
  Engine::UI::PointerEventData finger;
  EXPECT_TRUE(Engine::UI::ExecuteEvents::Execute(object, finger, &Engine::UI::IPointerDownHandler::OnPointerDown));
  EXPECT_TRUE(hold->HoldState());
  EXPECT_TRUE(fast->Value());
  EXPECT_FALSE(calm->Value());
  Engine::UI::ExecuteEvents::Execute(object, finger, &Engine::UI::IPointerUpHandler::OnPointerUp);
  EXPECT_FALSE(fast->Value());
  EXPECT_TRUE(calm->Value());

  Engine::UI::ExecuteEvents::Execute(object, finger, &Engine::UI::IPointerDownHandler::OnPointerDown);
  // No pointer-up arrives here, so disabling has to do the release itself, or "fast" would stay
  // true with no finger on the button.
  object->SetActive(false);
  EXPECT_FALSE(hold->HoldState());
  EXPECT_FALSE(fast->Value()) << "released on disable";
  EXPECT_TRUE(calm->Value());
  EXPECT_FALSE(Engine::UI::ExecuteEvents::Execute(object, finger, &Engine::UI::IPointerDownHandler::OnPointerDown)) << "an inactive object takes no events";
}

TEST(MVVMParticleEffectInvoker, EachEventPlaysEveryImageUntilDisabled) {
  auto* model = NewModel();
  auto coins = AddMember<MVVM::VoidEvent>(*model, "coins");
  auto keys = AddMember<MVVM::VoidEvent>(*model, "keys");
  auto* a = Engine::SceneObject::Create("A")->AddComponent<Engine::UI::ParticleImage>();
  auto* b = Engine::SceneObject::Create("B")->AddComponent<Engine::UI::ParticleImage>();
  // With play mode None the images start when the invoker plays them, and looping keeps them from
  // ending alone, so a later stop can be put down to the disable.
  for (auto* image : {a, b}) {
    image->playMode = Engine::UI::ParticlePlayMode::None;
    image->loop = true;
  }
  auto* object = Engine::SceneObject::Create("Invoker");
  object->SetActive(false);
  auto* invoker = object->AddComponent<MVVMParticleEffectInvoker>();
  invoker->_events = {Bound<MVVM::Event<>>(coins), Bound<MVVM::Event<>>(keys)};
  invoker->_particleImages = {a, b};
  object->SetActive(true);
  keys->Invoke();
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
  Frames(5, 0.1f);
  // Without live particles at this point, the zero count checked after disabling would prove
  // nothing.
  ASSERT_GT(a->particleCount(), 0);
  invoker->SetEnabled(false);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->particleCount(), 0) << "stopped and cleared";
  coins->Invoke();
  EXPECT_FALSE(b->isPlaying());
  invoker->SetEnabled(true);
  // A single handler after disabling and enabling again shows that disabling unsubscribed. A
  // leftover subscription would make this 2 and start the images twice per event.
  EXPECT_EQ(coins->Invoked().Count(), 1u);
}

TEST(MVVMInvokers, SoundsAndEventsRaiseNowAtTheEndOfTheFrameOrNotAtAll) {
  auto* model = NewModel();
  auto click = AddMember<AudioEvent>(*model, "click");
  auto first = AddMember<MVVM::VoidEvent>(*model, "first");
  auto second = AddMember<MVVM::VoidEvent>(*model, "second");
  std::vector<std::string> raised;
  click->Invoked().Add([&] { raised.push_back("click"); });
  first->Invoked().Add([&] { raised.push_back("first"); });
  second->Invoked().Add([&] { raised.push_back("second"); });

  auto* object = Engine::SceneObject::Create("Invokers");
  auto* audio = object->AddComponent<MVVM_AudioInvoker>();
  audio->_audio = Bound<AudioEventReference>(click);
  audio->PlayAudio();
  EXPECT_EQ(raised, (std::vector<std::string>{"click"}));
  audio->PlayAudioWithDelay();
  EXPECT_EQ(raised.size(), 1u) << "not before the end of the frame";
  Frames(1);
  EXPECT_EQ(raised.size(), 2u);
  // The delayed sound is still pending when the component is disabled. Two frames are then run, so
  // a late raise would be caught.
  audio->PlayAudioWithDelay();
  audio->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(raised.size(), 2u) << "cancelled by disabling";

  auto* events = object->AddComponent<MVVM_EventInvoker>();
  // The order is deliberately not that of the model, so the result shows that events are raised in
  // list order. The unbound entry in the middle logs one error and does not keep "first" from
  // being raised.
  events->_events = {Bound<MVVM::Event<>>(second), MVVM::Event<>(), Bound<MVVM::Event<>>(first)};
  Engine::LogCapture log;
  raised.clear();
  events->Invoke();
  EXPECT_EQ(raised, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u) << "the unbound one is named and skipped";
}

}  // namespace
