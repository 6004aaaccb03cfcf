// The shop's cells, its tab strip and the shops manager's preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/rendering/sprite.hpp"
#include "meta/shop/tabs.hpp"
#include "tests/meta/shop/shop_test_support.hpp"

namespace {

using namespace ShopTest;
using Shop::Tab;
using Shop::TabGroup;

// Each sprite gets a named metadata asset, and the tests tell icons apart by that name.
Items::SDFSpriteReference Sprite(const std::string& name) {
  auto* metadata = Engine::Asset::CreateInstance<Pellory::SDF::Runtime::SDFSpriteMetadataAsset>();
  metadata->SetName(name);
  metadata->sourceSprite = Engine::Asset::CreateInstance<Engine::Sprite>();
  return Items::SDFSpriteReference(metadata);
}

// A cell with an icon in each state. MakeCell returns it inactive, and it is switched on only
// after the icons and the default closed icon are in place, so it wakes fully wired.
struct Cell {
  ShopItemUI* ui = MakeCell("cell");
  Pellory::SDF::Runtime::SDFImage* closedIcon = nullptr;
  Pellory::SDF::Runtime::SDFImage* openedIcon = nullptr;
  Cell() {
    closedIcon = ui->_closedItemState.RootObject->AddComponent<Pellory::SDF::Runtime::SDFImage>();
    openedIcon = ui->_openedItemState.RootObject->AddComponent<Pellory::SDF::Runtime::SDFImage>();
    ui->_closedItemState.Icon = closedIcon;
    ui->_openedItemState.Icon = openedIcon;
    ui->_defaultClosedIcon = Sprite("default-closed");
    ui->gameObject()->SetActive(true);
  }
  // Reads the state object's own flag, which does not depend on whether its parents are active.
  bool ShowsClosed() const { return ui->_closedItemState.RootObject->activeSelf(); }
  bool ShowsOpened() const { return ui->_openedItemState.RootObject->activeSelf(); }
};

TEST(ShopItemUI, ShowsTheItemClosedOrOpenedAndFollowsItsFlag) {
  Cell cell;
  auto* plain = ItemsTest::MakeItem<WeaponItem>("plain");
  // Only the main icon is set, so the closed state has to fall back to the cell's default.
  plain->_icon = Sprite("plain-icon");
  cell.ui->SetItem(plain);
  EXPECT_EQ(cell.ui->CurrentItem(), plain);
  EXPECT_TRUE(cell.ShowsClosed());
  EXPECT_FALSE(cell.ShowsOpened());
  EXPECT_EQ(cell.closedIcon->SDFSpriteReference().Metadata()->name(), "default-closed") << "no closed icon of its own";
  EXPECT_EQ(cell.openedIcon->SDFSpriteReference().Metadata()->name(), "plain-icon");

  Items::ItemExtensions::SetOpenedState(*plain, true);
  EXPECT_FALSE(cell.ShowsClosed()) << "flipped without a rebuild";
  EXPECT_TRUE(cell.ShowsOpened());

  auto* other = ItemsTest::MakeItem<WeaponItem>("other");
  other->_closedIcon = Sprite("other-closed");
  cell.ui->SetItem(other);
  EXPECT_EQ(cell.closedIcon->SDFSpriteReference().Metadata()->name(), "other-closed");
  // The old item is already opened, so setting it to true alone would change nothing. Closing it
  // first makes the second call a real change, which a cell still listening would show as opened.
  Items::ItemExtensions::SetOpenedState(*plain, false);
  Items::ItemExtensions::SetOpenedState(*plain, true);
  EXPECT_TRUE(cell.ShowsClosed()) << "the item shown before is no longer followed";

  // The flag overrides the item's state and takes effect at once on the item already shown, with
  // no new SetItem.
  cell.ui->SetAlwaysShowOpenedItem(true);
  EXPECT_TRUE(cell.ShowsOpened()) << "a closed item shown opened";
}

TEST(ShopItemUI, NoItemShowsANeutralCellAndRemovingNothingIsAnError) {
  Cell cell;
  cell.ui->SetItem(ItemsTest::MakeItem<WeaponItem>("w"));
  // Clearing through SetItem is allowed and hides both state objects; only RemoveItem on an
  // already empty cell throws.
  cell.ui->SetItem(nullptr);
  EXPECT_EQ(cell.ui->CurrentItem(), nullptr);
  EXPECT_FALSE(cell.ShowsClosed());
  EXPECT_FALSE(cell.ShowsOpened());
  EXPECT_THROW(cell.ui->RemoveItem(), Engine::InvalidOperationError);
}

TEST(ShopItemUI, ASecondHighlightRestartsWithItsOwnDuration) {
  Cell cell;
  // The cell's active and inactive colours differ, so the image colour alone tells whether the
  // highlight is on.
  const Engine::Color lit = cell.ui->_highlightColors.Active;
  auto color = [&] { return cell.ui->_highlightColors.Target->color(); };
  cell.ui->Highlight(0.5f);
  EXPECT_EQ(color(), lit);
  MetaTests::Frames(30, 0.01f);
  // Starts at 0.30 s and is due to end at 0.50 s. The two checks fall at 0.45 s and 0.55 s, five
  // frames on either side of that end.
  cell.ui->Highlight(0.2f);
  MetaTests::Frames(15, 0.01f);
  EXPECT_EQ(color(), lit) << "0.45 s after the first: the second still runs";
  MetaTests::Frames(10, 0.01f);
  EXPECT_NE(color(), lit) << "the second ended after 0.2 s";
  cell.ui->Highlight(1.f);
  // No frame runs between this and the check, so the colour must be put back by the disabling
  // itself.
  cell.ui->gameObject()->SetActive(false);
  EXPECT_NE(color(), lit) << "disabling cancels it";
}

// A strip of two tabs over the scene's pages, made the way content makes it.
struct Strip {
  TabGroup* group = nullptr;
  Tab* weapons = nullptr;
  Tab* hands = nullptr;
  Engine::UI::Image* weaponsImage = nullptr;
  // The scene must already be built, since the strip hangs under its root and points at its pages.
  // The tweaks value goes to the Weapons tab only; the Hands tab keeps its default.
  Strip(ShopScene& scene, int weaponsTweaks = 3) {
    auto* object = Engine::SceneObject::Create("Tabs");
    // Kept inactive until the tabs and the group's list are filled in, because the group opens its
    // first tab as it wakes and would find an empty list.
    object->SetActive(false);
    object->transform()->SetParent(scene.root->transform(), false);
    auto make = [&](const char* name, ItemsShop* page) {
      auto* tabObject = Engine::SceneObject::Create(name);
      tabObject->transform()->SetParent(object->transform(), false);
      auto* tab = tabObject->AddComponent<Tab>();
      auto* image = tabObject->AddComponent<Engine::UI::Image>();
      tab->_imageColors.Target = image;
      tab->_imageColors.Active = Engine::Color(0.f, 1.f, 0.f, 1.f);
      tab->_imageColors.Inactive = Engine::Color(0.5f, 0.5f, 0.5f, 1.f);
      // The tab's content is the page object itself, so switching tabs is what enables and
      // disables the pages.
      tab->_content = page->gameObject();
      return tab;
    };
    weapons = make("Weapons", scene.weaponsPage);
    weapons->_visualTweaks = static_cast<Shop::VisualTweaks>(weaponsTweaks);
    weaponsImage = weapons->GetComponent<Engine::UI::Image>();
    hands = make("Hands", scene.handsPage);
    group = object->AddComponent<TabGroup>();
    group->_tabs = {weapons, hands};
    object->SetActive(true);
  }
  void Click(Tab* tab) {
    Engine::UI::PointerEventData data;
    tab->OnPointerClick(data);
  }
};

TEST(ShopTabs, OneTabIsActiveAndItsPageShows) {
  ShopScene scene(3, 2);
  scene.Build();
  Strip strip(scene);
  EXPECT_EQ(strip.group->CurrentTab(), strip.weapons) << "the first tab opens when the group wakes";
  EXPECT_TRUE(scene.weaponsPage->gameObject()->activeSelf());
  EXPECT_FALSE(scene.handsPage->gameObject()->activeSelf());
  EXPECT_EQ(strip.weaponsImage->color(), strip.weapons->_imageColors.Active);
  // No click has happened yet: the preview is already filled by the page that is shown at the
  // start.
  EXPECT_EQ(scene.preview->CurrentItem(), scene.EquippedWeapon());

  strip.Click(strip.hands);
  EXPECT_EQ(strip.group->CurrentTab(), strip.hands);
  EXPECT_FALSE(scene.weaponsPage->gameObject()->activeSelf());
  EXPECT_TRUE(scene.handsPage->gameObject()->activeSelf());
  EXPECT_EQ(strip.weaponsImage->color(), strip.weapons->_imageColors.Inactive);
  // The first start equipped hand-1, so the preview has an item to show as soon as the Hands page
  // appears.
  EXPECT_EQ(NameOf(scene.preview->CurrentItem()), "hand-1") << "the preview follows the page shown";

  strip.Click(strip.hands);
  EXPECT_EQ(strip.group->CurrentTab(), strip.hands) << "the active tab again changes nothing";
  EXPECT_TRUE(scene.handsPage->gameObject()->activeSelf());
}

TEST(ShopTabs, TabsOpenByTheirObjectsExactName) {
  ShopScene scene(1, 1);
  scene.Build();
  Strip strip(scene);
  struct Case {
    const char* name;
    // A pointer to member lets the table name the expected tab without holding a Tab pointer.
    Tab* Strip::*expected;
  };
  // The rows build on each other. A wrong case or an unknown name leaves Weapons open without an
  // error, then the exact names switch to Hands and back.
  for (const Case& c : std::vector<Case>{{"hands", &Strip::weapons}, {"Nothing", &Strip::weapons},
                                          {"Hands", &Strip::hands}, {"Weapons", &Strip::weapons}}) {
    strip.group->TryOpenTab(c.name);
    EXPECT_EQ(strip.group->CurrentTab(), strip.*c.expected) << c.name;
  }
  // The cast picks the overload that takes a tab, not the one that takes a name; there null
  // throws, while an unknown name is ignored.
  EXPECT_THROW(strip.group->TryOpenTab(static_cast<Tab*>(nullptr)), Engine::ArgumentNullError);
}

TEST(ShopTabs, ATabWithoutVisualTweaksOnlyShowsAndHidesItsContent) {
  ShopScene scene(1, 1);
  scene.Build();
  const Engine::Color before(0.2f, 0.3f, 0.4f, 1.f);
  Strip strip(scene, 0);
  // Set after the strip has woken, so nothing done on waking can hide the result. The colour
  // matches neither of the tab's own, so any later tint would show.
  strip.weaponsImage->SetColor(before);
  strip.Click(strip.hands);
  EXPECT_EQ(strip.weaponsImage->color(), before);
  EXPECT_FALSE(scene.weaponsPage->gameObject()->activeSelf());
}

TEST(ShopTabs, AnEmptyGroupAndAnUnownedTabAreContentFaults) {
  // Capture begins before the objects exist, because these faults are logged rather than thrown
  // and the first one is logged while the component is being added.
  Engine::LogCapture log;
  auto* object = Engine::SceneObject::Create("Empty");
  object->AddComponent<TabGroup>();
  EXPECT_TRUE(log.Contains("the group has no tabs", Engine::LogLevel::Exception));
  Engine::SceneObject::Create("Stray")->AddComponent<Tab>();
  // The group's message is expected straight after it is added, but the tab's is checked only once
  // frames have run.
  MetaTests::Frames();
  EXPECT_TRUE(log.Contains("no tab group owns this tab", Engine::LogLevel::Exception));
}

TEST(ShopsManager, ThePreviewFollowsTheEquippedItemOfThePageShown) {
  ShopScene scene(3, 2);
  scene.Build();
  Strip strip(scene);
  // The page is visible, so the preview must change within this call, without a click or a frame.
  Items::ItemExtensions::Equip(scene.weapons[2], *scene.inventory);
  EXPECT_EQ(NameOf(scene.preview->CurrentItem()), "weapon-3") << "at once";
  strip.Click(strip.hands);
  // The weapons page is hidden by now; its change must not replace the hand in the preview.
  Items::ItemExtensions::Equip(scene.weapons[1], *scene.inventory);
  EXPECT_EQ(NameOf(scene.preview->CurrentItem()), "hand-1") << "a weapon change leaves the hand preview";
  Items::ItemExtensions::Equip(scene.hands[1], *scene.inventory);
  EXPECT_EQ(NameOf(scene.preview->CurrentItem()), "hand-2");
}

TEST(ShopsManager, APageEnabledBeforeItsManagerWokeReportsItAndStaysEmpty) {
  Engine::LogCapture log;
  auto* object = Engine::SceneObject::Create("Lonely page");
  // The object is active, so the page is enabled inside this call with no manager to prepare it.
  // The fault goes to the log and the page is left without cells.
  auto* page = object->AddComponent<ItemsShop>();
  EXPECT_TRUE(log.Contains("before its shops manager initialised it", Engine::LogLevel::Exception));
  EXPECT_TRUE(page->ItemCells().empty());
}

}  // namespace
