// Visibility rules: the combination modes, the comparisons, what the
// processors receive and when the constructor pushes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/components/menu.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "meta/ui/hide_if_constructor.hpp"
#include "meta/ui/hide_if_value.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::UI;
using Mode = HideIfConstructor::ProcessorModifier;

// Records every push it receives.
class RecordingProcessor final : public HideIfConstructor::Processor {
 public:
  // The recorder has no registered type of its own and answers with that of the base processor.
  const Engine::TypeInfo& GetType() const override { return Engine::TypeOf<HideIfConstructor::Processor>(); }
  void OnHideProcess(bool hide) override { pushes.push_back(hide); }
  // Reports a target although it has none, because the constructor logs and skips processors
  // without one.
  bool HasTarget() const override { return true; }
  std::vector<bool> pushes;
};

// Supplies rules bound to a model of the test's own and constructors on inactive objects. A test
// fills in rules and processors first and then activates the object, which runs the first
// evaluation, or calls IsHide directly without activating anything.
class Visibility : public ::testing::Test {
 protected:
  std::shared_ptr<HideIfConstructor::HideIfBool> BoolRule(bool value, bool invert = false) {
    // The counter gives each rule a member of its own (flag0, flag1 and so on), so rules within
    // one constructor can say different things.
    auto member = AddMember<Members::BoolProperty>(*model, "flag" + std::to_string(next++));
    member->SetValue(value);
    auto rule = std::make_shared<HideIfConstructor::HideIfBool>();
    rule->_value = Bound<MVVM::Property<bool>>(member);
    rule->_invert = invert;
    return rule;
  }
  // A constructor made inactive, so that the test sets its fields first.
  HideIfConstructor* Constructor() {
    auto* object = Engine::SceneObject::Create("Rules");
    object->SetActive(false);
    return object->AddComponent<HideIfConstructor>();
  }
  MVVM::DataModel* model = NewModel();
  int next = 0;
};

struct CombinationCase {
  Mode mode;
  std::vector<bool> rules;  // what each rule says (true: hide)
  bool hide;
};

TEST_F(Visibility, CombinationModes) {
  // With no rules, All hides while Any and Nothing do not. Nothing is the opposite of All in the
  // listed cases, not of Any: it hides for {true, false}, because one rule says "show", and does
  // not hide for {true, true}.
  const std::vector<CombinationCase> cases = {
      {Mode::All, {}, true},           {Mode::Any, {}, false},           {Mode::Nothing, {}, false},
      {Mode::All, {true, true}, true}, {Mode::All, {true, false}, false}, {Mode::Any, {false, true}, true},
      {Mode::Any, {false, false}, false}, {Mode::Nothing, {true, false}, true}, {Mode::Nothing, {true, true}, false},
      {Mode::Nothing, {false, false}, true},
  };
  for (const auto& c : cases) {
    // The constructor stays inactive, since IsHide works out the verdict from the rules on each
    // call and needs neither subscriptions nor processors.
    auto* constructor = Constructor();
    constructor->_processorModifier = c.mode;
    for (bool says : c.rules) constructor->_rules.push_back(BoolRule(says));
    EXPECT_EQ(constructor->IsHide(), c.hide) << "mode " << static_cast<int>(c.mode) << ", " << c.rules.size()
                                             << " rules";
  }
  auto* broken = Constructor();
  // A mode outside the enumeration throws, whereas an unknown comparison operation, tested below,
  // merely does not hold.
  broken->_processorModifier = static_cast<Mode>(5);
  EXPECT_THROW(broken->IsHide(), Engine::ArgumentOutOfRangeError);
}

struct ComparisonCase {
  Operation operation;
  int value;
  int target;
  bool holds;
};

TEST(Operation, Comparisons) {
  // The pairs with equal numbers separate the strict operations from the inclusive ones: 3 against
  // 3 fails for Higher and Lower but holds for HigherEquals and LowerEquals. Values outside the
  // enumeration give false, even 9 with two equal numbers.
  const std::vector<ComparisonCase> cases = {
      {Operation::Higher, 4, 3, true},       {Operation::Higher, 3, 3, false},      {Operation::Lower, 2, 3, true},
      {Operation::Lower, 3, 3, false},       {Operation::Equals, 3, 3, true},       {Operation::Equals, -3, 3, false},
      {Operation::HigherEquals, 3, 3, true}, {Operation::HigherEquals, 2, 3, false}, {Operation::LowerEquals, 3, 3, true},
      {Operation::LowerEquals, 4, 3, false}, {static_cast<Operation>(9), 3, 3, false}, {static_cast<Operation>(-1), 0, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Holds(c.operation, c.value, c.target), c.holds)
        << static_cast<int>(c.operation) << " " << c.value << " " << c.target;
}

TEST_F(Visibility, AValueRuleHidesUpToItsTargetAndProcessorsTakeTheirOwnInversion) {
  auto level = AddMember<Members::IntProperty>(*model, "level");
  auto rule = std::make_shared<HideIfConstructor::HideIfValue>();  // LowerEquals by default
  rule->_value = Bound<MVVM::Property<std::int32_t>>(level);
  // A constant provider: the target stays 3, so the level is the one value that can change the
  // verdict.
  rule->_targetValue = MVVM::ValueProvider<std::int32_t>(3);
  auto* badge = Engine::SceneObject::Create("Badge");
  auto* lockedGroup = Engine::SceneObject::Create("Lock")->AddComponent<Engine::UI::CanvasGroup>();
  auto objects = std::make_shared<HideIfConstructor::SceneObjectProcessor>();
  objects->_target = badge;
  auto inverted = std::make_shared<HideIfConstructor::CanvasGroupProcessor>();
  inverted->_canvasGroup = lockedGroup;
  // This inversion belongs to the processor and not to the rule: when the verdict is "hide", the
  // badge goes off while this group gets alpha 1 and becomes interactable.
  inverted->_invert = true;

  auto* constructor = Constructor();
  constructor->_rules = {rule};
  constructor->_processors = {objects, inverted};
  std::vector<bool> reported;
  // Registered before activation so that the very first result is caught. Levels 1 to 3 hide and 4
  // and 5 show, so six level writes lead to two reports: one on activation and one when the level
  // reaches 4.
  constructor->onUpdateHideState.Add([&](bool hide) { reported.push_back(hide); });
  level->SetValue(1);
  constructor->gameObject()->SetActive(true);
  for (int value = 1; value <= 5; ++value) {
    level->SetValue(value);
    const bool hidden = value <= 3;
    EXPECT_EQ(badge->activeSelf(), !hidden) << value;
    EXPECT_EQ(lockedGroup->alpha, hidden ? 1.f : 0.f) << value << ": the inverted processor";
    EXPECT_EQ(lockedGroup->interactable, hidden) << value;
  }
  EXPECT_EQ(reported, (std::vector<bool>{true, false})) << "the result itself, only on changes";

  // Changing the field does not evaluate anything; the level write after it does. 2 <= 3 holds,
  // which would hide, and the inversion turns that into "show".
  std::static_pointer_cast<HideIfConstructor::HideIfValue>(constructor->_rules[0])->_invert = true;
  level->SetValue(2);
  EXPECT_TRUE(badge->activeSelf()) << "inverted: shown up to 3";
}

TEST_F(Visibility, ATargetPropertyIsWatchedAndAConstantNeedsNoSubscription) {
  auto keys = AddMember<Members::IntProperty>(*model, "keys");
  auto price = AddMember<Members::IntProperty>(*model, "price");
  keys->SetValue(5);
  price->SetValue(3);
  auto rule = std::make_shared<HideIfConstructor::HideIfValue>();
  rule->_operation = Operation::Lower;  // hidden while keys < price
  rule->_value = Bound<MVVM::Property<std::int32_t>>(keys);
  // The target is wrapped as a bound property instead of a constant, so the rule has two values to
  // watch.
  rule->_targetValue = MVVM::ValueProvider<std::int32_t>(
      std::make_shared<MVVM::Property<std::int32_t>>(Bound<MVVM::Property<std::int32_t>>(price)));
  auto* constructor = Constructor();
  constructor->_rules = {rule};
  auto recorder = std::make_shared<RecordingProcessor>();
  constructor->_processors = {recorder};
  constructor->gameObject()->SetActive(true);
  // 5 < 3 is false, so the first push says "show". It is sent even though nothing was hidden
  // before, because there is no earlier result to compare with. Raising the price to 9 makes 5 < 9
  // true and pushes "hide".
  EXPECT_EQ(recorder->pushes, (std::vector<bool>{false})) << "the first update always pushes";
  price->SetValue(9);
  EXPECT_EQ(recorder->pushes, (std::vector<bool>{false, true})) << "the target's change alone";
  EXPECT_EQ(price->VoidValueChanged().Count(), 1u);

  // Disabled: neither value reaches it; enabled again with nothing changed:
  // no push.
  constructor->SetEnabled(false);
  EXPECT_EQ(price->VoidValueChanged().Count(), 0u);
  EXPECT_EQ(keys->VoidValueChanged().Count(), 0u);
  // The verdict would flip on the way, as 20 < 9 is false, but it ends at 0 < 9, which is "hide"
  // as before. A constructor that was still listening would have pushed here, and one that forgot
  // its last result would push on enabling.
  keys->SetValue(20);
  price->SetValue(1);
  keys->SetValue(0);
  price->SetValue(9);
  EXPECT_EQ(recorder->pushes.size(), 2u);
  constructor->SetEnabled(true);
  EXPECT_EQ(recorder->pushes.size(), 2u) << "LastHide survived: nothing new to push";
  ASSERT_TRUE(constructor->LastHide().has_value());
  EXPECT_TRUE(*constructor->LastHide());

  auto constant = std::make_shared<HideIfConstructor::HideIfValue>();
  constant->_value = Bound<MVVM::Property<std::int32_t>>(keys);
  constant->Subscribe();
  // The two listeners are the constructor's rule, which is enabled again, and the rule subscribed
  // by hand just above.
  EXPECT_EQ(keys->VoidValueChanged().Count(), 2u);
  EXPECT_EQ(price->VoidValueChanged().Count(), 1u) << "a constant target adds nothing";
  // Subscribed by hand, so it is also released by hand, leaving no listener on `keys` from a rule
  // that is about to go away.
  constant->Unsubscribe();
}

TEST_F(Visibility, MenusOpenAndCloseAndLocksKeepTheirAlpha) {
  auto flag = AddMember<Members::BoolProperty>(*model, "shopLocked");
  auto* menu = Engine::SceneObject::Create("Shop")->AddComponent<Tarnwick::Components::Runtime::Menu>();
  // Closed beforehand, so that the open menu seen after activation must be the processor's work:
  // the flag is false, which means "show", and showing opens the menu.
  menu->Close_Internal();
  auto* group = Engine::SceneObject::Create("Buy")->AddComponent<Engine::UI::CanvasGroup>();
  // A value between 0 and 1 would be lost if this processor wrote the alpha as
  // CanvasGroupProcessor does. It may change `interactable` and nothing else on the group.
  group->alpha = 0.5f;
  auto menus = std::make_shared<HideIfConstructor::MenuProcessor>();
  menus->_menu = menu;
  auto locks = std::make_shared<HideIfConstructor::InteractableProcessor>();
  locks->_canvasGroup = group;
  auto rule = std::make_shared<HideIfConstructor::HideIfBool>();
  rule->_value = Bound<MVVM::Property<bool>>(flag);
  auto* constructor = Constructor();
  constructor->_rules = {rule};
  constructor->_processors = {menus, locks};
  constructor->gameObject()->SetActive(true);
  EXPECT_TRUE(menu->_opened());
  EXPECT_TRUE(group->interactable);
  flag->SetValue(true);
  EXPECT_FALSE(menu->_opened());
  EXPECT_FALSE(group->interactable);
  EXPECT_EQ(group->alpha, 0.5f);
}

TEST_F(Visibility, ACopiedConstructorWorksOnRulesOfItsOwn) {
  auto flag = AddMember<Members::BoolProperty>(*model, "locked");
  auto* original = Constructor();
  auto rule = std::make_shared<HideIfConstructor::HideIfBool>();
  rule->_value = Bound<MVVM::Property<bool>>(flag);
  original->_rules = {rule};
  original->gameObject()->SetActive(true);
  auto* copy = Engine::Instantiate(original);
  ASSERT_NE(copy, original);
  // The copy needs rule objects of its own, because a rule holds its subscription: with a shared
  // one, disabling the original would unsubscribe the copy as well. Both rules still read the same
  // flag.
  EXPECT_NE(copy->_rules[0], original->_rules[0]);
  std::vector<bool> copied;
  // The listener is added after the copy was instantiated, so a first result from enabling is not
  // recorded and the list holds the flag's change alone.
  copy->onUpdateHideState.Add([&](bool hide) { copied.push_back(hide); });
  original->SetEnabled(false);
  flag->SetValue(true);
  EXPECT_EQ(copied, (std::vector<bool>{true})) << "the original's disable leaves the copy listening";
  // The disabled original was not told of the change and keeps its last result, false.
  EXPECT_FALSE(*original->LastHide());
}

TEST_F(Visibility, AProcessorWithoutATargetIsReportedAndSkipped) {
  Engine::LogCapture log;
  auto* constructor = Constructor();
  // Two kinds of unusable entry, a processor with its target unset and a null pointer. Each logs
  // one error, and neither stops the evaluation.
  constructor->_processors = {std::make_shared<HideIfConstructor::SceneObjectProcessor>(), nullptr};
  constructor->gameObject()->SetActive(true);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
  EXPECT_TRUE(constructor->LastHide().value_or(false)) << "All of no rules: hidden, pushed to nobody";
}

TEST_F(Visibility, SingleRuleComponentsApplyOnEveryEnableAndChange) {
  auto level = AddMember<Members::IntProperty>(*model, "level");
  auto* panel = Engine::SceneObject::Create("Panel");
  panel->SetActive(false);
  auto* group = panel->AddComponent<Engine::UI::CanvasGroup>();
  auto* byValue = panel->AddComponent<HideIfValue>();  // its own canvas group
  byValue->_value = Bound<MVVM::Property<std::int32_t>>(level);
  // The target is a plain number here. Level 2 against target 2 already hides, and level 3 shows,
  // so the default comparison is inclusive.
  byValue->_targetValue = 2;
  level->SetValue(2);
  panel->SetActive(true);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(group->interactable);
  level->SetValue(3);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->interactable);
  // Changes the alpha behind the component's back. Enabling again writes 1 although the verdict is
  // the same as before, whereas HideIfConstructor skips a push when its result has not changed.
  group->alpha = 0.3f;
  byValue->SetEnabled(false);
  byValue->SetEnabled(true);
  EXPECT_EQ(group->alpha, 1.f) << "applied again on enable, nothing remembered";

  auto flag = AddMember<Members::BoolProperty>(*model, "flag");
  auto* a = Engine::SceneObject::Create("A");
  auto* b = Engine::SceneObject::Create("B");
  auto* host = Engine::SceneObject::Create("Host");
  host->SetActive(false);
  auto* byBool = host->AddComponent<HideIfBoolValue>();
  byBool->_mode = HideMode::SetActive;
  byBool->_invert = true;
  byBool->_value = Bound<MVVM::Property<bool>>(flag);
  // The host is not among its own targets, so it stays active while they are off and can still
  // react when the flag turns true.
  byBool->_targetObjects = {a, b};
  host->SetActive(true);
  EXPECT_FALSE(a->activeSelf()) << "inverted: visible only while true";
  EXPECT_FALSE(b->activeSelf());
  flag->SetValue(true);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());

  Engine::LogCapture log;
  // The object is active, so the component is enabled as soon as it is added, with no value bound,
  // and that logs the one error.
  Engine::SceneObject::Create("Unbound")->AddComponent<HideIfBoolValue>();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

}  // namespace
