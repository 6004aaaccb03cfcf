// The chests' contents: ranking by worth, the weighted draw, and the nine
// contents with the special item.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/items/weapon_item.hpp"
#include "tests/meta/chests/chests_room.hpp"
#include "tests/meta/items/items_test_support.hpp"

namespace {

using namespace ChestsTests;
using Game::Scripts::Runtime::Items::ItemExtensions;
using Game::Scripts::Runtime::Items::ItemsSave;
using Game::Scripts::Runtime::Items::ItemsTagSelector;
using Game::Scripts::Runtime::Items::WeaponItem;
using Entry = ChestsContentGenerator::CurrencyEntry;

// Always the same draw.
class FixedRandom final : public Tarnwick::Core::Runtime::SystemRandom {
 public:
  explicit FixedRandom(double value) : value_(value) {}
  // The test picks the point of the draw with this fraction: 0 lands at the very start of the
  // summed weights, a value just under 1 at their very end.
  double NextDouble() override { return value_; }
  std::int32_t Next(std::int32_t) override { return 0; }

 private:
  double value_;
};

// A currency's worth follows its amount, while the weapon reports the fixed worth 99999, so the
// ranking turns at exactly that amount. An empty content reports INT_MIN, which keeps it below
// even a currency of amount 0.
TEST(ChestContent, WorthRanksItemsAboveSmallerAmountsAndEmptyBelowAll) {
  auto* item = ItemsTest::MakeItem<WeaponItem>("rifle");
  const ChestContent empty;
  const ChestContent weapon(item);
  struct Case {
    int amount;
    bool itemWins;
  };
  // The comparison is strict: 99998 coins lose to the weapon, but 99999 tie with it, and a tie
  // does not count as a win for the item.
  for (const Case& c : {Case{0, true}, Case{99998, true}, Case{99999, false}, Case{100000, false}}) {
    const ChestContent coins(c.amount, {}, {}, nullptr);
    EXPECT_EQ(weapon.GetWorth() > coins.GetWorth(), c.itemWins) << c.amount;
    EXPECT_GT(coins.GetWorth(), empty.GetWorth());
  }
  EXPECT_EQ(empty.GetWorth(), INT_MIN);
  EXPECT_EQ(weapon.GetWorth(), 99999);
  EXPECT_TRUE(ChestContent::IsNullOrEmpty(nullptr));
  EXPECT_TRUE(ChestContent::IsNullOrEmpty(&empty));
  EXPECT_FALSE(ChestContent::IsNullOrEmpty(&weapon));
  EXPECT_NE(weapon.ToString().find("rifle"), std::string::npos);
  EXPECT_NE(ChestContent(25, {}, {}, nullptr).ToString().find("25"), std::string::npos);
}

class Generation : public ::testing::Test {
 protected:
  Room room;
  // The entry goes straight into the generator's list and stays shared with the caller, so a test
  // can change it after adding it and the next generation works with the changed values.
  std::shared_ptr<Entry> Add(int amount, float weight, bool use = true) {
    auto entry = std::make_shared<Entry>();
    entry->Definition = room.currency;
    entry->Amount = amount;
    entry->Weight = weight;
    entry->Use = MVVM::ValueProvider<bool>(use);
    room.generator->_contents.push_back(entry);
    return entry;
  }
  // The amount of each of `draws` draws.
  std::vector<int> Draws(int draws) {
    std::vector<int> out;
    // The unchecked cast down to Entry holds because Add is what fills the list here, and it
    // stores CurrencyEntry objects.
    for (int i = 0; i < draws; ++i) out.push_back(static_cast<const Entry&>(room.generator->GetRandomContent()).Amount);
    return out;
  }
  // Copies the amounts out of the latest GenerateContent result, so that they can still be
  // compared after the generator has run again.
  std::vector<int> Amounts() const {
    std::vector<int> out;
    for (const auto& content : room.generator->Generated()) out.push_back(content->CurrencyAmount());
    return out;
  }
};

TEST_F(Generation, ADisabledHeavyEntryIsNeverDrawn) {
  // If the disabled weight still counted, about five draws in six would give 5, so 200 draws
  // without one cannot be put down to luck.
  Add(5, 5.f, /*use=*/false);
  Add(1, 1.f);
  for (int amount : Draws(200)) ASSERT_EQ(amount, 1);
}

TEST_F(Generation, WeightsOneAndThreeDrawTheFirstAboutOnceInFour) {
  // The fixed seed makes the 4000 draws the same on each run, so the statistical check below
  // cannot fail now and then.
  room.generator->SetRandom(std::make_unique<Tarnwick::Core::Runtime::SystemRandom>(1234));
  Add(1, 1.f);
  Add(3, 3.f);
  int first = 0;
  for (int amount : Draws(4000)) first += amount == 1;
  // The expected share is 1 / (1 + 3) = 0.25. For 4000 draws the standard deviation is about
  // 0.007, so a tolerance of 0.03 leaves room for more than four of them.
  EXPECT_NEAR(first / 4000.0, 0.25, 0.03);
}

TEST_F(Generation, TheEndsOfTheDraw) {
  // A draw of exactly 0 hits the first entry in use.
  Add(7, 0.5f, /*use=*/false);
  // Three weights of 0.1f are chosen for their rounding: added in single precision they give about
  // 0.3000000119, while their exact sum is about 0.3000000045.
  Add(1, 0.1f);
  Add(2, 0.1f);
  Add(3, 0.1f);
  room.generator->SetRandom(std::make_unique<FixedRandom>(0.0));
  EXPECT_EQ(Draws(1), std::vector<int>{1});
  // The single-precision total runs past the exact sum of the weights: the
  // walk ends without a hit and the last entry in use is taken.
  room.generator->SetRandom(std::make_unique<FixedRandom>(0.99999999999));
  // The fraction takes only about 3e-12 off the total, far less than the rounding gap of about
  // 7e-9, so the drawn point still lies beyond the last weight. Without the fallback the draw
  // would end with no entry at all.
  EXPECT_EQ(Draws(1), std::vector<int>{3});
}

TEST_F(Generation, NothingToDrawIsAClearError) {
  EXPECT_THROW(room.generator->GetRandomContent(), Engine::InvalidOperationError) << "no entries";
  // Zero weight, negative weight and a cleared Use flag each rule an entry out on their own. With
  // all three in the list the outcome must match that of an empty list, not a pick of the least
  // bad entry.
  Add(1, 0.f);
  Add(2, -3.f);
  Add(3, 4.f, /*use=*/false);
  EXPECT_THROW(room.generator->GetRandomContent(), Engine::InvalidOperationError) << "none usable";
}

TEST_F(Generation, TheSpecialItemReplacesExactlyOneOfTheNine) {
  // Nine different amounts, 10 to 90, let a slot be traced back to its entry when the two runs are
  // compared.
  for (int amount = 1; amount <= 9; ++amount) Add(amount * 10, 1.f);
  auto* tag = ItemsTest::MakeTag("rifles");
  auto* items = ItemsTest::MakeSave<ItemsSave>("items");
  auto* rifleA = ItemsTest::MakeItem<WeaponItem>("rifle-a", tag);
  auto* rifleB = ItemsTest::MakeItem<WeaponItem>("rifle-b", tag);
  items->_items = {rifleA, rifleB};
  // The registry is built after both rifles are in the list, and the selector further down gets
  // its selectable before LoadDefault runs. Keep that order when adding items or tags.
  items->BuildRegistry();
  auto* selector = ItemsTest::MakeSave<ItemsTagSelector>("selector");
  selector->_itemsSave = items;
  ItemsTagSelector::RandomWeightedSelectable selectable;
  selectable._selection = tag;
  selector->_selectableValues.push_back(selectable);
  selector->LoadDefault();
  // With rifle-a opened, rifle-b is the one closed item left under the tag, so the expected item
  // does not depend on the random numbers.
  ItemExtensions::SetOpenedState(*rifleA, true);

  // This run has neither an items save nor a selector, so it yields nine currencies, which serve
  // as the reference for the second run.
  room.generator->SetRandom(std::make_unique<Tarnwick::Core::Runtime::SystemRandom>(7));
  room.generator->GenerateContent();
  const std::vector<int> plain = Amounts();

  room.generator->_itemsSave = items;
  room.generator->_itemsTagSelector = selector;
  // The same seed is set again to repeat the currency draws. The comparison with the first run
  // therefore also demands that choosing the item and its slot leaves those draws undisturbed.
  room.generator->SetRandom(std::make_unique<Tarnwick::Core::Runtime::SystemRandom>(7));
  room.generator->GenerateContent();
  int replaced = 0;
  for (std::size_t i = 0; i < 9; ++i) {
    const ChestContent& content = *room.generator->Generated()[i];
    if (content.ContentMode() == ChestContent::Mode::Item) {
      ++replaced;
      EXPECT_EQ(content.Item(), rifleB) << "the closed one";
    } else {
      EXPECT_EQ(content.CurrencyAmount(), plain[i]) << "the others keep their drawn order";
    }
  }
  EXPECT_EQ(replaced, 1);

  // Now no closed item remains. The generator must fall back to currencies alone and not hand out
  // an item that is already opened.
  ItemExtensions::SetOpenedState(*rifleB, true);
  room.generator->GenerateContent();
  for (const auto& content : room.generator->Generated())
    EXPECT_EQ(content->ContentMode(), ChestContent::Mode::Currency) << "every item opened: nine currencies";
}

TEST_F(Generation, CurrencyContentsCarryTheEntrysSoundAndEffect) {
  // As the single entry in the list, it is the source of every generated content, so looking at
  // slot 0 is enough.
  auto withSound = Add(10, 1.f);
  auto* sounds = MetaTests::NewModel();
  auto fanfare = MetaTests::AddMember<Tarnwick::Core::Runtime::Audio::AudioEvent>(*sounds, "fanfare");
  withSound->RewardSound = {true, MetaTests::Bound<ChestsContentGenerator::AudioEventReference>(fanfare)};
  auto* effect = Engine::SceneObject::Create("Coins")->AddComponent<Engine::UI::ParticleImage>();
  withSound->Particle = {true, Engine::Ref<Engine::UI::ParticleImage>(effect)};
  room.generator->GenerateContent();
  const ChestContent& content = *room.generator->Generated()[0];
  EXPECT_EQ(content.OpenAudioEvent(), fanfare);
  ASSERT_NE(content.ParticleEffects(), nullptr);
  EXPECT_EQ(content.ParticleEffects()->size(), 1u);
  EXPECT_EQ(content.Currency().Reference(), room.money);

  withSound->Particle.Enabled = false;
  // The reference now leads to the integer money member. It is enabled and bound, yet resolves to
  // no audio event, and the content must then carry a null sound while generation carries on.
  withSound->RewardSound = {true, MetaTests::Bound<ChestsContentGenerator::AudioEventReference>(room.money)};
  room.generator->GenerateContent();
  EXPECT_EQ(room.generator->Generated()[0]->OpenAudioEvent(), nullptr) << "bound to a member that is no sound";
  // A switched-off effect gives a null list, not an empty one, so users of the content have to
  // test the pointer before they read the size.
  EXPECT_EQ(room.generator->Generated()[0]->ParticleEffects(), nullptr);
}

}  // namespace
