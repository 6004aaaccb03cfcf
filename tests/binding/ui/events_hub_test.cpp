/*
 * Checks model events in both directions: a hub that runs responses when events are raised, and a
 * button helper that raises events when clicked. SetUp gives each test a new model with three
 * events. Components are authored inside a Building scope, so they wake at its end with their
 * event references already set. Listeners are added after that, and their counters or lists show
 * what got through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/ui/events_hub.hpp"
#include "binding/ui/mvvm_event_invoke_button.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "tests/binding/ui/ui_test_support.hpp"

using namespace UiTests;

namespace {

constexpr const char* kWon = "f0000000-0000-4000-8000-000000000001";
constexpr const char* kLost = "f0000000-0000-4000-8000-000000000002";
constexpr const char* kQuit = "f0000000-0000-4000-8000-000000000003";

class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    model = Model("Level", {Member<MVVM::VoidEvent>(kWon), Member<MVVM::VoidEvent>(kLost), Member<MVVM::IntEvent>(kQuit)});
  }
  MVVM::Event<> Ref(const char* guid) { return Bound<MVVM::Event<>>(*model, guid); }
  // The GUID must be one that SetUp added, because Get dereferences what it finds. The int event
  // is reached as a DataModelEvent<> too, so it can be raised and watched without an argument.
  MVVM::DataModelEvent<>& Raw(const char* guid) { return Get<MVVM::DataModelEvent<>>(*model, guid); }

  MVVM::DataModel* model = nullptr;
};

TEST_F(Events, AHubRunsItsResponsesWhileEnabled) {
  MVVM::EventsHub* hub;
  int endings = 0;
  {
    Building build;
    hub = Engine::SceneObject::Create("hub")->AddComponent<MVVM::EventsHub>();
    MVVM::EventsHub::Entry entry;
    entry.events = {Ref(kWon), Ref(kLost)};
    hub->_entries.push_back(entry);
  }
  hub->_entries[0].response.AddListener([&] { ++endings; });
  Raw(kWon).Invoke();
  Raw(kLost).Invoke();
  EXPECT_EQ(endings, 2) << "once for each of the entry's events";

  // Two rounds, so that a subscription left behind by disabling, or added twice by enabling, would
  // push the next raise past 3.
  for (int i = 0; i < 2; ++i) {
    hub->SetEnabled(false);
    Raw(kWon).Invoke();
    hub->SetEnabled(true);
  }
  EXPECT_EQ(endings, 2) << "a disabled hub runs nothing";
  Raw(kWon).Invoke();
  EXPECT_EQ(endings, 3) << "re-enabled twice, still once per raise";
}

TEST_F(Events, AReferenceToNoEventIsReportedAndSkipped) {
  // Starts capturing before the build scope, since the hub reports the empty reference when it
  // wakes at the end of that scope.
  Engine::LogCapture log;
  MVVM::EventsHub* hub;
  {
    Building build;
    hub = Engine::SceneObject::Create("hub")->AddComponent<MVVM::EventsHub>();
    MVVM::EventsHub::Entry entry;
    entry.events = {MVVM::Event<>(), Ref(kWon)};
    hub->_entries.push_back(entry);
  }
  EXPECT_TRUE(log.Contains("EventsHub: entry 0, event 0 points at no event; it is skipped", Engine::LogLevel::Error));
  int runs = 0;
  hub->_entries[0].response.AddListener([&] { ++runs; });
  Raw(kWon).Invoke();
  EXPECT_EQ(runs, 1) << "the other events of the entry still work";
}

TEST_F(Events, AButtonRaisesItsEventsInOrder) {
  Engine::UI::Button* button;
  {
    Building build;
    Engine::SceneObject* o = Engine::SceneObject::Create("button");
    button = o->AddComponent<Engine::UI::Button>();
    auto* invoker = o->AddComponent<MVVM::MVVMEventInvokeButton>();
    invoker->_events = {Ref(kLost), Ref(kQuit), Ref(kWon)};
  }
  std::vector<std::string> raised;
  // Listeners are added in the order won, lost, quit, so the expected lost, quit, won can only
  // come from the order of _events.
  Raw(kWon).Invoked().Add([&] { raised.push_back("won"); });
  Raw(kLost).Invoked().Add([&] { raised.push_back("lost"); });
  Raw(kQuit).Invoked().Add([&] { raised.push_back("quit"); });
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(raised, (std::vector<std::string>{"lost", "quit", "won"}));

  button->interactable = false;
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(raised.size(), 3u);
}

TEST_F(Events, AnInvokerListensOnlyToTheButtonItWokeWith) {
  Engine::SceneObject* o;
  {
    Building build;
    o = Engine::SceneObject::Create("plain");
    auto* invoker = o->AddComponent<MVVM::MVVMEventInvokeButton>();
    invoker->_events = {MVVM::Event<>(), Ref(kWon)};
  }
  int won = 0;
  Raw(kWon).Invoked().Add([&] { ++won; });
  // Added outside the build scope, after the invoker has already woken.
  auto* late = o->AddComponent<Engine::UI::Button>();
  late->Click();
  EXPECT_EQ(won, 0) << "without a button when it woke, the invoker stays inert";

  Engine::LogCapture log;
  // Calling the handler directly shows that the event list itself works: entry 0 is reported and
  // entry 1 is still raised.
  o->GetComponent<MVVM::MVVMEventInvokeButton>()->OnClick();
  EXPECT_EQ(won, 1);
  EXPECT_TRUE(log.Contains("MVVMEventInvokeButton: event 0 points at no event; it is skipped"));
}

}  // namespace
