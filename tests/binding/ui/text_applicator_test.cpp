/*
 * Checks how a label's text is built from a template and bound properties. The text present when
 * the applicator wakes is the template, and each entry puts its property's formatted value in
 * place of its wildcard. A property change rewrites the label, gradually for a smooth number.
 * Other tests swap the formatter, let a binder move the entries to a cloned model, and disable the
 * applicator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/ui/big_numbers_formatter.hpp"
#include "binding/ui/data_model_binder.hpp"
#include "binding/ui/text_applicator.hpp"
#include "engine/ui/text.hpp"
#include "tests/binding/ui/ui_test_support.hpp"

using namespace UiTests;
using MVVM::TextApplicator;

namespace {

constexpr const char* kCoins = "e0000000-0000-4000-8000-000000000001";
constexpr const char* kName = "e0000000-0000-4000-8000-000000000002";
constexpr const char* kGold = "e0000000-0000-4000-8000-000000000003";

class TextLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    model = Model("Profile", {Member<Members::IntProperty>(kCoins), Member<Members::StringProperty>(kName),
                              Member<Members::DoubleProperty>(kGold)});
  }

  // Puts two text components and the applicator on one object. The template has to be set inside
  // the build scope, because the applicator keeps it as its default text on waking. The duplicate
  // starts without text of its own, so whatever it shows comes from the applicator.
  TextApplicator* MakeLabel(const std::string& text, std::vector<TextApplicator::Entry> entries, bool big = false) {
    Building build;
    Engine::SceneObject* o = Engine::SceneObject::Create("label");
    label = o->AddComponent<Engine::UI::Text>();
    label->SetText(text);
    duplicate = o->AddComponent<Engine::UI::Text>();
    auto* applicator = o->AddComponent<TextApplicator>();
    applicator->_text = label;
    applicator->_textDuplicate = duplicate;
    applicator->_textParts = std::move(entries);
    applicator->_useBigNumbersFormatter = big;
    return applicator;
  }
  TextApplicator::Entry Entry(const char* guid, const char* wildcard, bool smooth = false, int digits = 0) {
    TextApplicator::Entry e;
    // Bound to the member of the fixture's model; a binder above the label may later point the
    // entry elsewhere.
    e.property = Bound<MVVM::Property<>>(*model, guid);
    e.wildcard = wildcard;
    e.smooth = smooth;
    e.maxDigitsAfterPoint = digits;
    return e;
  }

  MVVM::DataModel* model = nullptr;
  Engine::UI::Text* label = nullptr;
  Engine::UI::Text* duplicate = nullptr;
};

TEST_F(TextLabels, ANumberCountsUpBehindItsPrefix) {
  TextApplicator* applicator = MakeLabel("Coins: {c}", {Entry(kCoins, "{c}", true, 2)});
  EXPECT_EQ(applicator->defaultText(), "Coins: {c}");
  EXPECT_EQ(label->text(), "Coins: 0");
  Get<Members::IntProperty>(*model, kCoins).SetValue(100);
  std::vector<std::string> shown;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    // Records a text only when it differs from the last one, so the size of shown counts visible
    // steps rather than frames.
    if (shown.empty() || shown.back() != label->text()) shown.push_back(label->text());
  }
  EXPECT_GT(shown.size(), 5u) << "intermediate values within smoothTime";
  // rfind with position 0 can match only at the start, so this tests that each recorded text
  // begins with the prefix.
  for (const auto& s : shown) EXPECT_EQ(s.rfind("Coins: ", 0), 0u) << s;
  EXPECT_EQ(label->text(), "Coins: 100");
  EXPECT_EQ(duplicate->text(), "Coins: 100") << "the duplicate shows the same output";
  EXPECT_EQ(applicator->Text(), "Coins: 100");
}

TEST_F(TextLabels, AnEntryWithoutAWildcardReplacesTheWholeText) {
  MakeLabel("placeholder", {Entry(kName, "")});
  // The braces in the value must survive: they are part of the name, not a wildcard to be filled
  // in.
  Get<Members::StringProperty>(*model, kName).SetValue("Ann {the brave}");
  EXPECT_EQ(label->text(), "Ann {the brave}") << "a text property shows its text unchanged";
}

TEST_F(TextLabels, BigNumbersAndAChangedFormatter) {
  TextApplicator* applicator = MakeLabel("{g} gold / {c}", {Entry(kGold, "{g}"), Entry(kCoins, "{c}")}, true);
  Get<Members::DoubleProperty>(*model, kGold).SetValue(2500000000.0);
  EXPECT_EQ(label->text(), "2,500M gold / 0");
  applicator->SetFormatter(std::make_shared<MVVM::NumbersFormatter>());
  // Changing the coins rebuilds the whole text, so the gold also appears in the new format. With
  // the big-number formatter these coins would read 15.3K.
  Get<Members::IntProperty>(*model, kCoins).SetValue(15300);
  EXPECT_EQ(label->text(), "2500000000 gold / 15300");
}

TEST_F(TextLabels, ABinderRepointsTheEntries) {
  TextApplicator* applicator;
  MVVM::DataModelBinder* binder;
  {
    Building build;
    Engine::SceneObject* root = Engine::SceneObject::Create("hud");
    binder = root->AddComponent<MVVM::DataModelBinder>();
    binder->_modelDefinition = model;
    // Makes the binder work on a copy of the model. The entries are authored against the original,
    // so they follow the copy only once the binder has moved them.
    binder->_cloneDefinition = true;
    Engine::SceneObject* o = Child(root, "label");
    label = o->AddComponent<Engine::UI::Text>();
    label->SetText("{n}: {c}");
    applicator = o->AddComponent<TextApplicator>();
    applicator->_text = label;
    applicator->_textParts = {Entry(kName, "{n}"), Entry(kCoins, "{c}")};
  }
  Get<Members::StringProperty>(*model, kName).SetValue("asset");
  Frames(1);
  MVVM::DataModel* clone = binder->CurrentModel();
  // Stops the test here if there is no clone, since the next lines dereference it.
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(applicator->Binder(), binder);
  Get<Members::StringProperty>(*clone, kName).SetValue("Bob");
  Get<Members::IntProperty>(*clone, kCoins).SetValue(7);
  EXPECT_EQ(label->text(), "Bob: 7");
  Get<Members::StringProperty>(*model, kName).SetValue("ignored");
  EXPECT_EQ(label->text(), "Bob: 7") << "the asset's members are no longer followed";
  EXPECT_EQ(applicator->GetUsedMembers().size(), 2u);
}

TEST_F(TextLabels, ADisabledLabelStopsFollowing) {
  TextApplicator* applicator = MakeLabel("{c}", {Entry(kCoins, "{c}")});
  applicator->SetEnabled(false);
  // Changed while disabled: the label keeps 0, and enabling picks up the 5 without a further
  // change.
  Get<Members::IntProperty>(*model, kCoins).SetValue(5);
  EXPECT_EQ(label->text(), "0");
  applicator->SetEnabled(true);
  EXPECT_EQ(label->text(), "5");
}

}  // namespace
