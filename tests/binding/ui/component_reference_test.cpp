/*
 * Exercises ComponentReference, which resolves to a component either directly or through a model
 * member, and ComponentReferenceLink, which writes a component into such a member. The tests share
 * one model whose members act as the meeting point: links or the tests put a component in,
 * references read it out. They also count the callbacks on those members, since a reference should
 * listen to its member only while it has subscribers of its own. Fields that select the mode and
 * the member are set before the first read or subscription.
 */
#include <gtest/gtest.h>

#include "binding/ui/component_reference.hpp"
#include "binding/ui/component_reference_link.hpp"
#include "engine/camera.hpp"
#include "engine/errors.hpp"
#include "engine/ui/canvas.hpp"
#include "tests/binding/ui/ui_test_support.hpp"

using namespace UiTests;
using MVVM::ComponentReference;
using MVVM::RefrenceType;
using ComponentRef = Engine::Ref<Engine::Component>;
using CameraRef = Engine::Ref<Engine::Camera>;

namespace {

constexpr const char* kHolder = "0c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f";
constexpr const char* kCamera = "1d2e3f4a-5b6c-4d7e-8f9a-0b1c2d3e4f5a";

// Two members with different static types: holder accepts any component, cameraHolder only a
// camera. That lets a test store the canvas in holder and see what a camera reference makes of it.
// Both members start out empty.
struct References : ::testing::Test {
  void SetUp() override {
    model = Model("Refs", {Member<Members::ComponentProperty>(kHolder),
                           Member<MVVM::DataModelProperty<CameraRef>>(kCamera)});
    holder = &Get<Members::ComponentProperty>(*model, kHolder);
    cameraHolder = &Get<MVVM::DataModelProperty<CameraRef>>(*model, kCamera);
    Engine::SceneObject* o = Engine::SceneObject::Create("view");
    camera = o->AddComponent<Engine::Camera>();
    canvas = o->AddComponent<Engine::UI::Canvas>();
  }
  MVVM::DataModel* model = nullptr;
  Members::ComponentProperty* holder = nullptr;
  MVVM::DataModelProperty<CameraRef>* cameraHolder = nullptr;
  Engine::Camera* camera = nullptr;
  Engine::UI::Canvas* canvas = nullptr;
};

TEST_F(References, EachModeResolvesOnEveryRead) {
  ComponentReference<Engine::Camera> direct;
  // The mode is left at its default here, which is the direct one.
  direct._directReference = camera;
  EXPECT_EQ(direct.Reference(), camera);

  ComponentReference<Engine::Camera> link;
  link._refrenceType = RefrenceType::LinkReference;
  // A direct reference is filled in as well, to show that the link mode ignores it and reads null.
  link._directReference = camera;
  EXPECT_EQ(link.Reference(), nullptr);
  link.AddVoidValueChanged([] {});
  EXPECT_FALSE(link.watching()) << "the link mode watches nothing";

  ComponentReference<Engine::Camera> byComponent;
  byComponent._refrenceType = RefrenceType::MVVMComponentReference;
  byComponent._mvvmComponentProperty = Bound<MVVM::Property<ComponentRef>>(*model, kHolder);
  // The member holds a component of the wrong type, which reads as null and not as an error. The
  // next write shows that the result is not cached, since the same reference then yields the
  // camera.
  holder->SetValue(canvas);
  EXPECT_EQ(byComponent.Reference(), nullptr) << "a canvas is not a camera";
  holder->SetValue(camera);
  // The cast goes through the conversion to a pointer, which resolves just as Reference() does.
  EXPECT_EQ(static_cast<Engine::Camera*>(byComponent), camera);

  ComponentReference<Engine::Camera> byProperty;
  byProperty._refrenceType = RefrenceType::MVVMPropertyReference;
  EXPECT_EQ(byProperty.Reference(), nullptr) << "an unbound property reads none, without an error";
  byProperty._mvvmProperty = Bound<MVVM::Property<CameraRef>>(*model, kCamera);
  cameraHolder->SetValue(camera);
  EXPECT_EQ(byProperty.Reference(), camera);

  ComponentReference<Engine::Camera> broken;
  // A mode outside the handled ones must throw, so that it cannot be mistaken for an empty
  // reference.
  broken._refrenceType = static_cast<RefrenceType>(7);
  EXPECT_THROW(broken.Reference(), Engine::ArgumentOutOfRangeError);
}

TEST_F(References, WatchingForwardsChangesWhileSomeoneListens) {
  ComponentReference<Engine::Camera> reference;
  reference._refrenceType = RefrenceType::MVVMComponentReference;
  // Subscribing needs a member to watch, so the unbound component mode throws. The subscriber list
  // has to stay as it was; a callback left behind would make the reference look listened to.
  EXPECT_THROW(reference.AddVoidValueChanged([] {}), Engine::NullReferenceError);
  EXPECT_FALSE(reference.HasVoidValueChangedSubscribers()) << "the failed callback was not added";

  reference._mvvmComponentProperty = Bound<MVVM::Property<ComponentRef>>(*model, kHolder);
  int calls = 0;
  const Engine::EventToken token = reference.AddVoidValueChanged([&] { ++calls; });
  // The first subscriber makes the reference register one callback of its own on the member. Later
  // subscribers share it, so the count stays at 1 below.
  EXPECT_EQ(holder->VoidValueChanged().Count(), 1u);
  reference.AddVoidValueChanged([] {});
  EXPECT_EQ(holder->VoidValueChanged().Count(), 1u) << "one forwarding callback for all subscribers";
  holder->SetValue(camera);
  EXPECT_EQ(calls, 1);
  reference.RemoveVoidValueChanged(token);
  // The member still changes and the reference still forwards, but the removed token no longer
  // gets a call, so calls stays at 1.
  holder->SetValue(canvas);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(reference.watching()) << "another subscriber is still there";
}

TEST_F(References, TheLastSubscriberStopsTheWatching) {
  ComponentReference<Engine::Camera> reference;
  reference._refrenceType = RefrenceType::MVVMPropertyReference;
  reference._mvvmProperty = Bound<MVVM::Property<CameraRef>>(*model, kCamera);
  const Engine::EventToken token = reference.AddVoidValueChanged([] {});
  // Removing the only token must also take the forwarding callback off the member, which the count
  // of 0 confirms.
  reference.RemoveVoidValueChanged(token);
  EXPECT_FALSE(reference.watching());
  EXPECT_EQ(cameraHolder->VoidValueChanged().Count(), 0u);
}

TEST_F(References, ADirectReferenceEndsTheWatching) {
  ComponentReference<Engine::Camera> reference;
  reference._refrenceType = RefrenceType::MVVMComponentReference;
  reference._mvvmComponentProperty = Bound<MVVM::Property<ComponentRef>>(*model, kHolder);
  int calls = 0;
  reference.AddVoidValueChanged([&] { ++calls; });
  Engine::Camera* other = Engine::SceneObject::Create("other")->AddComponent<Engine::Camera>();
  // Switches the mode to direct, drops the callback on the member and notifies the subscribers
  // once. The single call counted here comes from this switch, as holder has not changed yet.
  reference.SetDirectReference(other);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reference.Reference(), other);
  holder->SetValue(camera);
  EXPECT_EQ(calls, 1) << "the former property is no longer watched";
  EXPECT_EQ(holder->VoidValueChanged().Count(), 0u);
}

TEST_F(References, AReferenceThatGoesAwayLeavesNothingOnTheMember) {
  {
    ComponentReference<Engine::Camera> reference;
    reference._refrenceType = RefrenceType::MVVMComponentReference;
    reference._mvvmComponentProperty = Bound<MVVM::Property<ComponentRef>>(*model, kHolder);
    reference.AddVoidValueChanged([] {});
    // The copy takes the mode and the member but no subscribers and no registration. Sharing the
    // registration would tie the member's callback to two lifetimes.
    ComponentReference<Engine::Camera> copy = reference;
    EXPECT_FALSE(copy.watching()) << "copies carry the authored fields only";
    // Null because holder is still empty, not because the copy lost its binding.
    EXPECT_EQ(copy.Reference(), nullptr);
  }
  EXPECT_EQ(holder->VoidValueChanged().Count(), 0u);
  holder->SetValue(camera);  // would call into the destroyed reference otherwise
}

TEST_F(References, LinksPublishAndWithdrawOnlyTheirOwnComponent) {
  Engine::SceneObject* first = Engine::SceneObject::Create("first");
  Engine::SceneObject* second = Engine::SceneObject::Create("second");
  // Both objects sleep while their links are authored, because a link publishes its target when
  // its object becomes active.
  first->SetActive(false);
  second->SetActive(false);
  auto* a = first->AddComponent<Tarnwick::Core::Runtime::ComponentReferenceLink>();
  auto* b = second->AddComponent<Tarnwick::Core::Runtime::ComponentReferenceLink>();
  for (auto* link : {a, b}) {
    // Both links write to the same member, so the later activation overwrites the earlier one.
    link->_source = Bound<MVVM::Property<ComponentRef>>(*model, kHolder);
    link->_autoRemoveReference = true;
  }
  a->_target = camera;
  b->_target = canvas;

  ComponentReference<Engine::UI::Canvas> reader;
  reader._refrenceType = RefrenceType::MVVMComponentReference;
  reader._mvvmComponentProperty = Bound<MVVM::Property<ComponentRef>>(*model, kHolder);

  first->SetActive(true);
  EXPECT_EQ(holder->Value().Get(), camera);
  second->SetActive(true);
  EXPECT_EQ(reader.Reference(), canvas);
  // On deactivation a link clears the member only if it still holds the link's own target. Here it
  // holds the canvas while the first link's target is the camera, so nothing is cleared.
  first->SetActive(false);
  EXPECT_EQ(holder->Value().Get(), canvas) << "the second link's component stays";
  second->SetActive(false);
  EXPECT_EQ(holder->Value().Get(), nullptr);

  Engine::SceneObject* third = Engine::SceneObject::Create("third");
  // Kept inactive so that the two calls below are the only ones made on the unbound link, and
  // their errors reach the test directly.
  third->SetActive(false);
  auto* unbound = third->AddComponent<Tarnwick::Core::Runtime::ComponentReferenceLink>();
  EXPECT_THROW(unbound->SetReference(), Engine::NullReferenceError);
  EXPECT_THROW(unbound->RemoveReference(), Engine::NullReferenceError);
}

}  // namespace
