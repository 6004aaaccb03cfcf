/*
 * Drives one shared content property and checks how its set of show keys and its set of hide keys
 * decide its state and whether the object carrying the element is active. The fixture builds a
 * model with one member and points a reference at it; MakeElement then brings an element to life
 * on that reference. Requests reach the property either through SharedContentRequest, which goes
 * by way of the reference, or by direct calls. Keys added before an element wakes are lost, so
 * tests that look at the object send the requests that matter after MakeElement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/models/data_model.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"
#include "binding/components/shared_content_element.hpp"
#include "binding/components/shared_content_element_property.hpp"
#include "binding/components/shared_content_request.hpp"
#include "binding/components/shared_content_requester.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using namespace Tarnwick::SharedContents::Runtime;
using Type = SharedContentRequest::RequestType;

constexpr const char* kBar = "5c0e1f2a-3b4c-4d5e-8f6a-7b8c9d0e1f2a";

class SharedContents : public ::testing::Test {
 protected:
  // `property` is a raw pointer that owns nothing, so it is good only while the member handed to
  // the model lives.
  void SetUp() override {
    model = Engine::Asset::CreateInstance<MVVM::DataModel>();
    model->SetName("Hud");
    auto member = std::make_shared<SharedContentElementProperty>();
    member->_guid._guid = kBar;
    member->SetName("CurrencyBar");
    property = member.get();
    model->AddMember(member);
    reference.SetReference(member);
  }

  // An element on its own object, awake and started.
  SharedContentElement* MakeElement(bool defaultBehaviour = true) {
    // The reference and the flag are set between BeginBuild and EndBuild, so they are in place
    // when the element wakes.
    Engine::World::Get().BeginBuild();
    Engine::SceneObject* o = Engine::SceneObject::Create("bar");
    auto* element = o->AddComponent<SharedContentElement>();
    element->_sharedContent = reference;
    element->SetUseDefaultActiveBehaviour(defaultBehaviour);
    Engine::World::Get().EndBuild();
    Engine::Player::Current().RunFrame();
    return element;
  }
  // A new request object is built per call, so only the key text links a NotShow to the earlier
  // Show.
  SharedContentRequest Request(const std::string& key) { return SharedContentRequest(reference, key); }

  MVVM::DataModel* model = nullptr;
  SharedContentElementProperty* property = nullptr;
  MVVM::Property<> reference;
};

TEST_F(SharedContents, VisibleWhileAShowAndNoHideRequestIsPresent) {
  SharedContentElement* element = MakeElement();
  Engine::SceneObject* object = element->gameObject();
  EXPECT_EQ(property->Value().Get(), element) << "the element publishes itself";
  EXPECT_FALSE(object->activeSelf()) << "no request: hidden from the first frame";

  // The steps share one element, and each starts from the sets the last one left. After a and b
  // are shown, dropping a leaves {b} and the object stays visible; dropping b empties the set and
  // hides it.
  const struct {
    const char* key;
    Type type;
    bool visible;
  } steps[] = {
      {"a", Type::Show, true},   {"b", Type::Show, true},    {"a", Type::NotShow, true}, {"b", Type::NotShow, false},
      {"a", Type::Show, true},   {"x", Type::Hide, false},   {"x", Type::NotHide, true}, {"a", Type::Show, true},
      {"a", Type::NotShow, false},  // a set, not a counter
      {"c", Type::Show, true},   {"", Type::ClearShow, false}, {"d", Type::Show, true},  {"y", Type::Hide, false},
      {"", Type::ClearHide, true}, {"z", Type::Hide, false},  {"", Type::ClearAll, false},
  };
  for (const auto& step : steps) {
    Request(step.key).InvokeRequest(step.type);
    // No frame runs between the request and this check, so the object must switch inside
    // InvokeRequest.
    EXPECT_EQ(object->activeSelf(), step.visible) << step.key << " " << static_cast<int>(step.type);
    EXPECT_EQ(property->CurrentState(), step.visible);
  }
}

// No element is needed here: the property works out its state alone. The first show raises true
// and the first hide raises false; the repeated keys change no set, and clearing leaves the state
// at false, so nothing more is raised.
TEST_F(SharedContents, StateChangesAreRaisedOnce) {
  std::vector<bool> states;
  property->onStateChanged.Add([&](bool s) { states.push_back(s); });
  property->ShowRequest("a", true);
  property->ShowRequest("a", true);
  property->HideRequest("h", true);
  property->HideRequest("h", true);
  property->ClearAllRequests();
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  // Both sets are empty by now, so this sets the state directly, without a key behind it.
  property->SetCurrentState(true);
  property->SetCurrentState(true);
  EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
}

TEST_F(SharedContents, RequestsBeforeTheElementWokeAreDropped) {
  property->ShowRequest("early", true);
  SharedContentElement* element = MakeElement();
  EXPECT_EQ(property->ShowRequests(), 0);
  EXPECT_FALSE(element->gameObject()->activeSelf());
  // The object is inactive at this point. If the element stopped listening when deactivated, no
  // request could bring it back.
  Request("late").InvokeRequest(Type::Show);
  EXPECT_TRUE(element->gameObject()->activeSelf()) << "the inactive element still listens";
}

TEST_F(SharedContents, WithoutTheDefaultBehaviourTheObjectIsLeftAlone) {
  SharedContentElement* element = MakeElement(false);
  Request("a").InvokeRequest(Type::Show);
  Request("a").InvokeRequest(Type::NotShow);
  EXPECT_TRUE(element->gameObject()->activeSelf());
  EXPECT_FALSE(property->CurrentState());
}

TEST_F(SharedContents, ADestroyedElementLeavesItsProperty) {
  SharedContentElement* element = MakeElement();
  int changes = 0;
  // Added after the element published itself, so the one change counted is the value going back to
  // null.
  property->VoidValueChanged().Add([&] { ++changes; });
  Engine::Destroy(element->gameObject());
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(property->Value().Get(), nullptr);
  EXPECT_EQ(changes, 1) << "listeners hear the element leave";
  // The test adds no handler here, so a count of zero means the element left none behind.
  EXPECT_EQ(property->onStateChanged.Count(), 0u);
}

// The texts must match to the character: each key is followed by "; ", the line break belongs to
// the show part, and " | " appears only when both sets have keys.
TEST_F(SharedContents, TheKeyDumpListsBothSets) {
  const struct {
    std::vector<std::string> show, hide;
    const char* text;
  } cases[] = {
      {{}, {}, "Share Content debug for \"CurrencyBar\".\nAll empty!"},
      {{"a", "b"}, {}, "Share Content debug for \"CurrencyBar\".\nShow Requests: a; b; "},
      {{}, {"x"}, "Share Content debug for \"CurrencyBar\".Hide Requests: x; "},
      {{"a"}, {"x", "y"}, "Share Content debug for \"CurrencyBar\".\nShow Requests: a; | Hide Requests: x; y; "},
  };
  for (const auto& c : cases) {
    property->ClearAllRequests();
    for (const auto& k : c.show) property->ShowRequest(k, true);
    for (const auto& k : c.hide) property->HideRequest(k, true);
    // Capture starts after the keys are set, so the one expected entry is the dump itself.
    Engine::LogCapture log;
    property->KeysDebug();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, c.text);
    EXPECT_EQ(log.entries()[0].level, Engine::LogLevel::Info);
  }
}

TEST_F(SharedContents, RequestersAndStatableRequests) {
  Engine::SceneObject* o = Engine::SceneObject::Create("requester");
  auto* requester = o->AddComponent<SharedContentRequester>();
  GenericSharedContentRequest show(reference, "menu");
  GenericSharedContentRequest hide(reference, "tutorial");
  // `show` keeps the type it was built with and its key lands in the show set; only `hide` needs
  // its type changed.
  hide._requestType = Type::Hide;
  requester->_requests = {show, hide};
  requester->Invoke();
  EXPECT_EQ(property->ShowRequestsKeys(), (std::vector<std::string>{"menu"}));
  EXPECT_EQ(property->HideRequestsKeys(), (std::vector<std::string>{"tutorial"}));

  StatableSharedContentRequest statable(reference);
  statable.InvokeState(true);
  EXPECT_EQ(property->ShowRequestsKeys(), (std::vector<std::string>{"menu", "request-key"})) << "the default key";
  // Takes back only its own key, so "menu" stays and the count is 1.
  statable.InvokeState(false);
  EXPECT_EQ(property->ShowRequests(), 1);

  // A request without a reference throws when invoked, while looking up the member of an unbound
  // property returns null, which callers have to check.
  SharedContentRequest nowhere;
  EXPECT_THROW(nowhere.InvokeRequest(Type::Show), Engine::NullReferenceError);
  EXPECT_EQ(ShareContentExtensions::GetShareContentMember(MVVM::Property<>()), nullptr);
}

}  // namespace
