/*
 * Checks how a DataModelBinder gives a model to the bindable components below it, using the small
 * Panel component as the bindable. On the first frame the binder takes its definition or a clone
 * of it, collects the bindables it controls and redirects their property references to that model,
 * calling each one before and after. Panel logs those calls, so the tests can tell a finished
 * bindable from one that failed midway or was never reached. Scenes are authored inside a Building
 * scope, because binder and panel fields must be set before the objects wake.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "binding/models/value_provider.hpp"
#include "binding/ui/binding_util.hpp"
#include "binding/ui/data_model_binder.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "tests/binding/ui/ui_test_support.hpp"

using namespace UiTests;

namespace {

// Member ids are the link between model and properties: a property keeps its id when it is moved
// from the definition to a clone, so the same constants look up members in either.
constexpr const char* kCoins = "a1b2c3d4-0000-4000-8000-000000000001";
constexpr const char* kGems = "a1b2c3d4-0000-4000-8000-000000000002";
constexpr const char* kSpeed = "a1b2c3d4-0000-4000-8000-000000000003";

// A game component bound by hand (_coins) and through its marked members.
class Panel : public Engine::Component, public MVVM::IDataModelBindable {
  ENGINE_OBJECT(Panel, Engine::Component)
 public:
  // Switches the marked members on or off for binding; the references from GetUsedMembers are
  // bound in both cases.
  bool UseReflectionsBinding() const override { return reflect; }
  MVVM::DataModelBinder* Binder() const override { return binder.Get(); }
  void SetBinder(MVVM::DataModelBinder* b) override { binder = b; }
  void BeforeModelBinded() override { calls.push_back("before"); }
  // The hand-written route into binding. An unset _coins is left out, since an empty reference in
  // the list would fail the pass; OptionalPanel below shows that failure for a marked member.
  References GetUsedMembers() override {
    References r;
    if (_coins.HasReference()) r.push_back(MVVM::MVVMExtensions::GetReference(_coins));
    return r;
  }
  void AfterModelBinded() override { calls.push_back("after"); }

  bool reflect = false;
  Engine::Ref<MVVM::DataModelBinder> binder;
  std::vector<std::string> calls;
  MVVM::Property<int> _coins;
  std::vector<MVVM::Property<int>> _marked;
  // Starts as a plain constant with no property behind it; a test that wants it bound replaces it
  // with a provider around a property.
  MVVM::ValueProvider<float> _speed{1.f};
  std::string _title;  // marked, but of no bindable type
};
ENGINE_REGISTER(Panel, "Tests.Ui.Panel", "Tests")
TW_BIND_MEMBERS(Panel, .Field("_marked", &Panel::_marked).Field("_speed", &Panel::_speed).Field("_title", &Panel::_title))

// Marks a member of its own; those of Panel follow it.
class OptionalPanel final : public Panel {
  ENGINE_OBJECT(OptionalPanel, Panel)
 public:
  // Null until a test sets it. The member still counts as marked, so a null here is an empty
  // reference once reflection is on.
  std::shared_ptr<MVVM::Property<int>> _optional;
};
ENGINE_REGISTER(OptionalPanel, "Tests.Ui.OptionalPanel", "Tests")
TW_BIND_MEMBERS(OptionalPanel, .Field("_optional", &OptionalPanel::_optional))

class Binding : public ::testing::Test {
 protected:
  // Also called by hand in the tests that loop, since they reset the engine's statics between
  // rounds and need a new definition afterwards.
  void SetUp() override {
    definition = Model("Wallet", {Member<Members::IntProperty>(kCoins), Member<Members::IntProperty>(kGems),
                                  Member<Members::FloatProperty>(kSpeed)});
  }

  // An inactive object with a binder, for the test to author before it wakes.
  MVVM::DataModelBinder* MakeBinder(Engine::SceneObject* o, bool clone) {
    // The fields are written straight after the component is added, which works only if the object
    // has not woken yet. Callers therefore hold a Building scope open.
    auto* binder = o->AddComponent<MVVM::DataModelBinder>();
    binder->_modelDefinition = definition;
    binder->_cloneDefinition = clone;
    return binder;
  }
  Panel* MakePanel(Engine::SceneObject* o) {
    auto* panel = o->AddComponent<Panel>();
    // The property starts on the definition. Comparing its member's model with the clone later
    // shows whether a binding pass has reached it.
    panel->_coins = Bound<MVVM::Property<int>>(*definition, kCoins);
    return panel;
  }
  int& Coins(MVVM::DataModel* model) { return const_cast<int&>(Get<Members::IntProperty>(*model, kCoins).Value()); }

  MVVM::DataModel* definition = nullptr;
};

TEST_F(Binding, ACloningBinderBindsAPrivateCopy) {
  Engine::SceneObject* root;
  MVVM::DataModelBinder* binder;
  Panel* panel;
  {
    // Objects made in this scope wake when it ends, with all fields in place. The event handlers
    // are added after it, still ahead of the first frame, where the model is chosen.
    Building build;
    root = Engine::SceneObject::Create("hud");
    binder = MakeBinder(root, true);
    panel = MakePanel(Child(root, "coins"));
  }
  std::vector<std::string> events;
  binder->ModelChanged.Add([&](MVVM::DataModel* o, MVVM::DataModel* n) {
    events.push_back(std::string(o ? "model" : "none") + "->" + (n == definition ? "definition" : "clone"));
  });
  binder->ModelBinded.Add([&](MVVM::DataModel*, const MVVM::DataModelBinder::Bindables& b) {
    events.push_back("binded " + std::to_string(b.size()));
  });
  EXPECT_EQ(binder->CurrentModel(), nullptr) << "no model before the first frame";
  Frames(1);

  MVVM::DataModel* clone = binder->CurrentModel();
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, definition);
  EXPECT_TRUE(clone->ClonedFrom(definition));
  // The order matters: bindables are already bound when ModelChanged is raised, so its handlers
  // can read them. The old model is null at the first change, hence none.
  EXPECT_EQ(events, (std::vector<std::string>{"binded 1", "none->clone"}));
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(panel->Binder(), binder) << "refreshed when the binder was enabled";
  // Writing through the panel must land in the clone and leave the definition at 0; otherwise
  // every user of the asset would see the change.
  panel->_coins.SetValue(25);
  EXPECT_EQ(Get<Members::IntProperty>(*clone, kCoins).Value(), 25);
  EXPECT_EQ(Get<Members::IntProperty>(*definition, kCoins).Value(), 0) << "the asset is untouched";

  events.clear();
  binder->SetCurrentModel(clone);
  EXPECT_TRUE(events.empty()) << "assigning the current model raises nothing";
}

TEST_F(Binding, ALinkedBinderEndsWithItsLinkersModelWhicheverStartsFirst) {
  // Both objects are roots, so creation order stands in for start order. The result must not
  // depend on it.
  for (bool outerFirst : {true, false}) {
    Engine::SceneObject *outerObject, *innerObject;
    MVVM::DataModelBinder *outer, *inner;
    {
      Building build;
      if (outerFirst) {
        outerObject = Engine::SceneObject::Create("outer");
        innerObject = Engine::SceneObject::Create("inner");
        outer = MakeBinder(outerObject, true);
        inner = MakeBinder(innerObject, true);
      } else {
        innerObject = Engine::SceneObject::Create("inner");
        outerObject = Engine::SceneObject::Create("outer");
        inner = MakeBinder(innerObject, true);
        outer = MakeBinder(outerObject, true);
      }
      // The link runs one way: outer hands its model to inner. The panel sits below inner, so it
      // shows outer's model only if inner binds again with the model it receives.
      outer->_linkedBinders = {inner};
      MakePanel(Child(innerObject, "coins"));
    }
    int innerChanges = 0;
    inner->ModelChanged.Add([&](MVVM::DataModel*, MVVM::DataModel*) { ++innerChanges; });
    Frames(1);
    ASSERT_NE(outer->CurrentModel(), nullptr);
    EXPECT_EQ(inner->CurrentModel(), outer->CurrentModel()) << (outerFirst ? "outer first" : "inner first");
    // A lower bound and not an exact count, which leaves room for inner to take a clone of its own
    // before outer's model replaces it.
    EXPECT_GE(innerChanges, 1) << "the inner binder raises its own ModelChanged";
    auto* panel = innerObject->transform()->GetChild(0)->gameObject()->GetComponent<Panel>();
    panel->_coins.SetValue(3);
    EXPECT_EQ(Get<Members::IntProperty>(*outer->CurrentModel(), kCoins).Value(), 3) << "both show one model";
    // Each round needs a fresh scene and model; SetUp then replaces the definition pointer, which
    // must not be used from the previous round.
    Engine::Statics::ResetAll();
    SetUp();
  }
}

TEST_F(Binding, ABindableBelowANestedBinderBelongsToItAlone) {
  MVVM::DataModelBinder *outer, *inner;
  Panel *top, *nested;
  // This model lacks the coins member and Wallet lacks this one. If a panel went to the wrong
  // binder, its member would not be found and the binding would fail.
  MVVM::DataModel* other = Model("Other", {Member<Members::IntProperty>("b0000000-0000-4000-8000-000000000001")});
  {
    Building build;
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    outer = MakeBinder(root, true);
    top = MakePanel(Child(root, "top"));
    Engine::SceneObject* sub = Child(root, "sub");
    inner = MakeBinder(sub, true);
    inner->_modelDefinition = other;
    // Added directly because MakePanel would bind _coins to the Wallet definition.
    nested = Child(sub, "nested")->AddComponent<Panel>();
    nested->_coins = Bound<MVVM::Property<int>>(*other, "b0000000-0000-4000-8000-000000000001");
  }
  std::size_t outerCount = 0;
  outer->ModelBinded.Add([&](MVVM::DataModel*, const MVVM::DataModelBinder::Bindables& b) { outerCount = b.size(); });
  Frames(1);
  // Two panels lie below root, but the one under sub stops at the nearer binder, so outer reports
  // 1.
  EXPECT_EQ(outerCount, 1u);
  EXPECT_EQ(top->Binder(), outer);
  EXPECT_EQ(nested->Binder(), inner);
  EXPECT_EQ(MVVM::MVVMExtensions::GetMember(nested->_coins)->Model(), inner->CurrentModel());
  EXPECT_EQ(MVVM::MVVMExtensions::GetMember(top->_coins)->Model(), outer->CurrentModel());
}

TEST_F(Binding, MarkedMembersBindOnlyWhenReflectionIsOn) {
  // Panel marks three members; _marked and _speed qualify, while the string is skipped without an
  // error.
  EXPECT_EQ(MVVM::BindingUtil::GetValidMembers(Panel::StaticType()).size(), 2u) << "the text member is no reference";
  for (bool reflect : {false, true}) {
    MVVM::DataModelBinder* binder;
    Panel* panel;
    {
      Building build;
      Engine::SceneObject* root = Engine::SceneObject::Create("root");
      binder = MakeBinder(root, true);
      panel = MakePanel(root);
      panel->reflect = reflect;
      // Two elements, so that the loop below proves that binding goes through the whole vector and
      // not just its first entry.
      panel->_marked = {Bound<MVVM::Property<int>>(*definition, kGems), Bound<MVVM::Property<int>>(*definition, kCoins)};
      // The provider shares ownership of the property, and binding redirects that property in
      // place. The test reads it back through TypedProperty.
      panel->_speed = MVVM::ValueProvider<float>(
          std::make_shared<MVVM::Property<float>>(Bound<MVVM::Property<float>>(*definition, kSpeed)));
    }
    Frames(1);
    MVVM::DataModel* clone = binder->CurrentModel();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(MVVM::MVVMExtensions::GetMember(panel->_coins)->Model(), clone) << "by hand, always";
    for (auto& marked : panel->_marked)
      EXPECT_EQ(MVVM::MVVMExtensions::GetMember(marked)->Model(), reflect ? clone : definition);
    EXPECT_EQ(panel->_speed.TypedProperty()->Reference()->Model(), reflect ? clone : definition);
    Engine::Statics::ResetAll();
    SetUp();
  }
}

TEST_F(Binding, AnEmptyMarkedReferenceFailsTheBinding) {
  const auto& members = MVVM::BindingUtil::GetValidMembers(OptionalPanel::StaticType());
  // One member from OptionalPanel plus the two valid ones of Panel.
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0]->name, "_optional") << "the class's own members come first";
  EXPECT_EQ(members[1]->name, "_marked");

  MVVM::DataModelBinder* binder;
  OptionalPanel* panel;
  {
    Building build;
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    // No clone here, so the definition itself becomes the current model and the final check can
    // compare against it.
    binder = MakeBinder(root, false);
    panel = root->AddComponent<OptionalPanel>();
    panel->reflect = true;
  }
  Engine::LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.Contains("Invalid data model member reference exception"));
  // The failure comes after BeforeModelBinded and before AfterModelBinded. A bindable must not
  // count on the second call following the first.
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"before"}));
  panel->_optional = std::make_shared<MVVM::Property<int>>(Bound<MVVM::Property<int>>(*definition, kGems));
  // A failed pass is not final: once the reference is filled in, Bind() runs the whole sequence
  // again and reaches the after call.
  binder->Bind();
  EXPECT_EQ(MVVM::MVVMExtensions::GetMember(*panel->_optional)->Model(), definition);
  EXPECT_EQ(panel->calls.back(), "after");
}

TEST_F(Binding, AnErrorInABindableEndsThePass) {
  MVVM::DataModelBinder* binder;
  Panel *first, *broken, *last;
  {
    Building build;
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    binder = MakeBinder(root, false);
    first = MakePanel(Child(root, "first"));
    broken = MakePanel(Child(root, "broken"));
    MVVM::DataModel* stranger = Model("Stranger", {Member<Members::IntProperty>("c0000000-0000-4000-8000-000000000001")});
    // The id exists only in Stranger, so looking it up in Wallet throws, and the engine logs the
    // error during the frame.
    broken->_coins = Bound<MVVM::Property<int>>(*stranger, "c0000000-0000-4000-8000-000000000001");
    last = MakePanel(Child(root, "last"));
  }
  bool binded = false;
  binder->ModelBinded.Add([&](MVVM::DataModel*, const MVVM::DataModelBinder::Bindables&) { binded = true; });
  Engine::LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.Contains("Member with guid c0000000-0000-4000-8000-000000000001 not presented in Wallet"));
  // ModelBinded is raised only for a complete pass. Of the three siblings, the first is finished,
  // the second stops after its before call and the third is never entered.
  EXPECT_FALSE(binded);
  EXPECT_EQ(first->calls, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(broken->calls, (std::vector<std::string>{"before"}));
  EXPECT_TRUE(last->calls.empty()) << "the bindables after it keep what they had";
}

TEST_F(Binding, ABindableOnAnInactiveObjectIsLeftAlone) {
  MVVM::DataModelBinder* binder;
  Panel* hidden;
  {
    Building build;
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    binder = MakeBinder(root, true);
    Engine::SceneObject* off = Child(root, "off");
    hidden = MakePanel(off);
    // Switched off inside the scope, so the child is already inactive when the binder looks for
    // bindables.
    off->SetActive(false);
  }
  Frames(1);
  EXPECT_EQ(hidden->Binder(), nullptr);
  EXPECT_TRUE(hidden->calls.empty());
  // Still on the definition although the binder clones, so nothing redirected the reference.
  EXPECT_EQ(MVVM::MVVMExtensions::GetMember(hidden->_coins)->Model(), definition);
  EXPECT_TRUE(binder->GetControlledBindables().empty());
}

TEST_F(Binding, ModelsThatDoNotFitAreRefused) {
  Engine::SceneObject* root = Engine::SceneObject::Create("root");
  // Keeps the binder from starting by itself; each model it gets comes from an explicit
  // SetCurrentModel call.
  root->SetActive(false);
  auto* binder = root->AddComponent<MVVM::DataModelBinder>();
  // The message is compared too, which EXPECT_THROW cannot do. FAIL() catches the case where
  // nothing is thrown.
  try {
    binder->SetCurrentModel(definition);
    FAIL();
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Model defenition not defined");
  }
  binder->_modelDefinition = definition;
  MVVM::DataModel* stranger = Model("Stranger", {});
  try {
    binder->SetCurrentModel(stranger);
    FAIL();
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(),
                 "Stranger (Tarnwick.MVVM.Runtime.DataModel) in not cloned from defenition model Wallet "
                 "(Tarnwick.MVVM.Runtime.DataModel)");
  }
  // Neither refused call left a model behind.
  EXPECT_EQ(binder->CurrentModel(), nullptr);
  // Two steps away from the definition, so the origin check has to follow the whole chain of
  // clones and not just the direct parent.
  MVVM::DataModel* grandchild = definition->Clone()->Clone();
  binder->SetCurrentModel(grandchild);
  EXPECT_EQ(binder->CurrentModel(), grandchild) << "a clone of a clone comes from the definition";
  // Null is refused with its own error type, and the model set before stays current.
  EXPECT_THROW(binder->SetCurrentModel(nullptr), Engine::ArgumentNullError);
  EXPECT_EQ(binder->CurrentModel(), grandchild);
}

}  // namespace
