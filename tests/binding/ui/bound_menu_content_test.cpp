// The bound menu of the bundled content: a model's values shown as formatted
// text and bars, menus that open from a button and close on the back key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "binding/ui/data_model_binder.hpp"
#include "binding/ui/progress_bar_applicator.hpp"
#include "engine/content.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "binding/components/menu.hpp"
#include "tests/binding/ui/ui_test_support.hpp"

using namespace UiTests;

namespace {

namespace fs = std::filesystem;

// Takes the source root from TW_SOURCE_DIR. Without that variable the path is relative, so the
// test then has to run from the source root.
fs::path Fixtures() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  return fs::path(root ? root : ".") / "tests" / "binding" / "ui" / "fixtures" / "content";
}

// Checks each root first, then walks its descendants with an explicit stack. Children are taken
// from the back, so among equal names under one parent the last child is found first; names looked
// up here should be unique.
Engine::SceneObject* Find(const std::string& name) {
  for (Engine::SceneObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
    if (root->name() == name) return root;
    std::vector<Engine::Transform*> stack(root->transform()->children().begin(), root->transform()->children().end());
    while (!stack.empty()) {
      Engine::Transform* t = stack.back();
      stack.pop_back();
      if (t->gameObject()->name() == name) return t->gameObject();
      stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
  }
  return nullptr;
}

// Expects the named object to exist and to carry a Text.
const std::string& TextOf(const std::string& object) { return Find(object)->GetComponent<Engine::UI::Text>()->text(); }

TEST(BoundMenuContent, TheMenuShowsTheModelAndFollowsItsChanges) {
  Engine::LogCapture log;
  Engine::Player::Current().Boot([] { Engine::Content::LoadProject(Fixtures()); });
  Frames(40);  // the coins count up for half a second
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u)
      << (log.entries().empty() ? "" : log.entries().back().message);

  auto* binder = Find("HUD")->GetComponent<MVVM::DataModelBinder>();
  ASSERT_NE(binder, nullptr);
  // The writes below go to this model and not to the definition, because the labels and the bar
  // follow the clone.
  MVVM::DataModel* model = binder->CurrentModel();
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model, binder->ModelDefinition()) << "the HUD shows a private clone";

  EXPECT_EQ(TextOf("CoinsLabel"), "12.3K");
  EXPECT_EQ(TextOf("LevelLabel"), "Level 1-1");
  Engine::UI::Image* bar = Find("HealthBar")->GetComponent<Engine::UI::Image>();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
  EXPECT_EQ(bar->color(), Engine::Color(0.f, 1.f, 0.f, 1.f));
  EXPECT_TRUE(Find("CurrencyBar")->activeSelf()) << "the main menu asks for the currency bar";

  // 2500000000 does not fit in 32 bits, so this also covers the long path. In millions it is 2500,
  // shown below with a group separator as 2,500M.
  Get<Members::LongProperty>(*model, "7a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d").SetValue(2500000000);
  Get<Members::StringProperty>(*model, "8b2c3d4e-5f6a-4b7c-9d8e-0f1a2b3c4d5e").SetValue("2-3");
  Get<Members::FloatProperty>(*model, "9c3d4e5f-6a7b-4c8d-8e9f-1a2b3c4d5e6f").SetValue(10.f);
  EXPECT_EQ(TextOf("LevelLabel"), "Level 2-3") << "texts change at once";
  Frames(1);
  // After a single frame the count has left 12.3K but need not have arrived; the 40 frames that
  // follow let it finish before the exact text is compared.
  EXPECT_NE(TextOf("CoinsLabel"), "12.3K") << "numbers count";
  Frames(40);
  EXPECT_EQ(TextOf("CoinsLabel"), "2,500M");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.1f);
  // At a fill of 0.1 red and green are equal, where the bar was pure green at 0.75.
  EXPECT_NEAR(bar->color().r, 0.5f, 1e-6f) << "a low bar turns towards red";
  EXPECT_NEAR(bar->color().g, 0.5f, 1e-6f);

  auto* shop = Find("ShopMenu")->GetComponent<Tarnwick::Components::Runtime::Menu>();
  EXPECT_FALSE(shop->_opened());
  EXPECT_TRUE(Find("ShopButton")->GetComponent<Engine::UI::Button>()->Click());
  EXPECT_TRUE(shop->_opened()) << "the button's event opens the shop through the events hub";
  EXPECT_TRUE(Find("MainMenu")->activeSelf()) << "an overlay closes nothing";
  // The key is only set here; the menu reacts to it during the next frame, hence the Frames(1)
  // before the check.
  Engine::Input::SetKey(Engine::KeyCode::Escape, true);
  Frames(1);
  EXPECT_FALSE(shop->_opened()) << "the back key closes the overlay";
  EXPECT_TRUE(Find("MainMenu")->activeSelf());
}

}  // namespace
