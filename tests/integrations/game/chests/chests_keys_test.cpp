// Keys in the chests room: one key per chest, the refill offer, the best
// reward kept away during the first key sets, and the menu gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "integrations/game/chests/chests_keys.hpp"
#include "tests/integrations/game/ads_support.hpp"
#include "tests/meta/chests/chests_room.hpp"

namespace {

using namespace ChestsTests;
using Chests::AddKeysButton;
using Chests::ChestsKeyController;
using Chests::ChestsMenu;
using Game::Scripts::Integrations::RewardAdButton;
namespace Components = Tarnwick::Components::Runtime;

// The content folder is set before each load, from TW_SOURCE_DIR or, without it, from the working
// directory. A path such as "models/player" is resolved inside that folder.
MVVM::DataModel* LoadModel(const char* path) {
  const char* source = std::getenv("TW_SOURCE_DIR");
  Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
  return Engine::Content::Load<MVVM::DataModel>(path);
}

// The room with its menu, key logic and refill offer; the offer's button
// gives its reward through free clicks (no advertisement needed).
struct KeysRoom {
  // Members are built in the order they are declared: the SDK and the hub come before the room,
  // and the room before params, whose initializer already adds a member to room.model.
  AdsTest::Sdk sdk;
  AdsTest::Hub hub;
  Room room;
  MVVM::PlayerPersistentDataInterface player{LoadModel("models/player")};
  MVVM::SceneManagerModelInterface progress{LoadModel("models/progress")};
  std::shared_ptr<MVVM::DataModelMember> params =
      MetaTests::AddMember<MetaTests::Members::StringProperty>(*room.model, "chest-params");
  Components::Menu* menu = nullptr;
  ChestsMenu* gate = nullptr;
  ChestsKeyController* keys = nullptr;
  AddKeysButton* offer = nullptr;
  Engine::UI::Button* offerButton = nullptr;
  Engine::SceneObject* adsPanel = nullptr;
  Engine::UI::Button* continueButton = nullptr;

  explicit KeysRoom(int keysOnEntry = 3, const std::string& rawParams = "0;1;5", int level = 4,
                    std::vector<int> steps = {3, 3}) {
    AdsTest::SdkReady();
    AdsTest::LevelLoaded();
    // Keys, level and parameter text are all set before the room wakes at the end, because the
    // gate decides from them whether the room may stay open.
    player.AllKeys().SetValue(keysOnEntry);
    progress.CurrentLevelNumber().SetValue(level);
    MetaTests::Bound<MVVM::Property<std::string>>(params).SetValue(rawParams);
    // The money sums in the tests rely on this amount: every chest not given other content pays
    // 10.
    room.Amounts({10});
    menu = room.root->AddComponent<Components::Menu>();
    keys = room.root->AddComponent<ChestsKeyController>();
    keys->_playerData = player;
    keys->_keysSteps = std::move(steps);
    adsPanel = Child(room.root, "AdsPanel");
    keys->_adsPanel = adsPanel;
    auto* offerObject = Child(adsPanel, "AddKeys");
    offerButton = offerObject->AddComponent<Engine::UI::Button>();
    auto* reward = offerObject->AddComponent<RewardAdButton>();
    reward->_useFreeClicks = true;
    // Zero only until the parameters are read: their third number replaces it, as "0;1;4" leads to
    // 4 free clicks. Without that, TakeOffer would have no free click to use.
    reward->_maxFreeClicksCount = 0;
    reward->_freeClicksProp =
        MetaTests::Bound<MVVM::Property<int>>(MetaTests::AddMember<MetaTests::Members::IntProperty>(*room.model, "free"));
    offer = offerObject->AddComponent<AddKeysButton>();
    offer->_playerData = player;
    keys->_rewardButton = offer;
    continueButton = Child(room.root, "Continue")->AddComponent<Engine::UI::Button>();
    keys->_continueButton = continueButton;
    gate = room.root->AddComponent<ChestsMenu>();
    gate->_menu = menu;
    gate->_playerData = player;
    gate->_sceneManagerData = progress;
    gate->_rawParams = MetaTests::Bound<MVVM::Property<std::string>>(params);
    // Comes last: by now each component has its fields, and waking the room runs the gate and
    // hands out the first key set.
    room.Wake();
  }
  int Keys() { return player.AllKeys().Value(); }
  int Opened() const {
    int opened = 0;
    // Each Opened() adds 0 or 1, so the sum is the number of open chests.
    for (Chest* chest : room.chests) opened += chest->Opened();
    return opened;
  }
  // The offer taken: one free click on its button.
  void TakeOffer() { ASSERT_TRUE(offerButton->Click()); }
  // Clicks all nine chests whatever their state and settles once at the end. The keys set the
  // limit: with three keys and every chest closed, three open and the other six clicks do nothing.
  void ClickAll() {
    for (int i = 0; i < 9; ++i) room.Click(i);
    Room::Settle();
  }
};

class ChestsKeys : public ::testing::Test {};

TEST_F(ChestsKeys, ThreeKeysOpenExactlyThreeChestsThenTheOfferShows) {
  KeysRoom k;
  EXPECT_FALSE(k.adsPanel->activeSelf());
  EXPECT_FALSE(k.continueButton->gameObject()->activeSelf());
  EXPECT_EQ(k.keys->KeySets(), 1);
  k.ClickAll();
  EXPECT_EQ(k.Opened(), 3);
  EXPECT_EQ(k.Keys(), 0);
  EXPECT_TRUE(k.adsPanel->activeSelf()) << "closed chests remain";
  EXPECT_FALSE(k.continueButton->gameObject()->activeSelf());
  EXPECT_EQ(k.offer->Keys(), 3);
  EXPECT_EQ(k.offer->RewardButton()->Placement(), "chests_keys_3");

  // Read after the first three chests have paid out, so any change seen below can only come from
  // the repeated click.
  const int money = k.room.Money();
  k.room.Click(0);  // an opened chest
  Room::Settle();
  EXPECT_EQ(k.room.Money(), money) << "a second click spends and grants nothing";
  EXPECT_EQ(k.Keys(), 0);
}

TEST_F(ChestsKeys, TakingTheOfferGivesTheNextKeySetUntilEveryChestIsOpen) {
  // The nine chests take three rounds of three keys: 3 open, then 6, then 9, with an offer taken
  // between rounds. After the last one the keys are also at 0, but no closed chest remains, so
  // continue shows instead of the offer.
  KeysRoom k;
  k.ClickAll();
  k.TakeOffer();
  EXPECT_EQ(k.keys->KeySets(), 2);
  EXPECT_EQ(k.Keys(), 3);
  EXPECT_FALSE(k.adsPanel->activeSelf());
  k.ClickAll();
  EXPECT_EQ(k.Opened(), 6);
  k.TakeOffer();
  k.ClickAll();
  EXPECT_EQ(k.Opened(), 9);
  EXPECT_EQ(k.Keys(), 0);
  EXPECT_FALSE(k.adsPanel->activeSelf()) << "nothing left to open";
  EXPECT_TRUE(k.continueButton->gameObject()->activeSelf());
  EXPECT_TRUE(k.continueButton->Click());
  EXPECT_FALSE(k.room.root->activeSelf()) << "continue closes the room";
}

TEST_F(ChestsKeys, TheBestRewardMovesAwayDuringTheFirstTwoKeySets) {
  KeysRoom k;
  Chest* best = k.room.controller->BestRewardChest();
  ASSERT_NE(best, nullptr);
  // 500 stands out from the 10 in the other chests, so the amounts alone tell where the best
  // content went.
  best->SetContent(std::make_shared<ChestContent>(500, MetaTests::Bound<MVVM::Property<int>>(k.room.money),
                                                  Pellory::SDF::Runtime::SDFSpriteReference(), nullptr));
  // Kept to show that the move changes which chest holds the best reward, while the icon shown for
  // it stays the same object.
  const auto* icon = k.room.controller->_bestRewardIcon.Get();
  k.room.Click(best->Index());
  Room::Settle();
  EXPECT_TRUE(best->Opened());
  EXPECT_EQ(best->Content()->CurrencyAmount(), 10) << "opened with another chest's content";
  EXPECT_NE(k.room.controller->BestRewardChest(), best);
  EXPECT_EQ(k.room.controller->BestRewardChest()->Content()->CurrencyAmount(), 500);
  EXPECT_EQ(k.room.controller->_bestRewardIcon.Get(), icon);

  // The third key set may win it.
  k.ClickAll();
  // One key is already spent, so the ClickAll before this opens two chests and makes three. This
  // offer and the next ClickAll make six, and the second offer starts key set 3.
  k.TakeOffer();
  k.ClickAll();
  k.TakeOffer();
  EXPECT_EQ(k.keys->KeySets(), 3);
  // Asked for again because any click in the first two sets may have moved the reward; the chest
  // found at the start may be open by now.
  Chest* now = k.room.controller->BestRewardChest();
  ASSERT_FALSE(now->Opened()) << "every click on it so far moved it away";
  k.room.Click(now->Index());
  Room::Settle();
  EXPECT_EQ(now->Content()->CurrencyAmount(), 500);
  EXPECT_EQ(k.Opened(), 7);
  // Six chests paid 10 each and the seventh 500, so 560 in all.
  EXPECT_EQ(k.room.Money(), 10 * 6 + 500);
}

TEST_F(ChestsKeys, TheLastClosedChestOpensWithTheBestRewardEvenEarly) {
  // Twenty keys cover all nine chests, so no refill is needed and the room is still in its first
  // key set, where the best reward normally moves away.
  KeysRoom k(20);
  Chest* best = k.room.controller->BestRewardChest();
  best->SetContent(std::make_shared<ChestContent>(500, MetaTests::Bound<MVVM::Property<int>>(k.room.money),
                                                  Pellory::SDF::Runtime::SDFSpriteReference(), nullptr));
  // The best chest is left for last. Once the other eight are open, there is no closed chest left
  // to swap contents with, so it has to open with its own 500.
  for (Chest* chest : k.room.chests)
    if (chest != best) k.room.Click(chest->Index());
  Room::Settle();
  ASSERT_EQ(k.room.controller->BestRewardChest(), best) << "no other closed chest took it";
  k.room.Click(best->Index());
  Room::Settle();
  EXPECT_EQ(k.room.Money(), 10 * 8 + 500);
  // Nine of the twenty keys are spent, which leaves 11.
  EXPECT_EQ(k.Keys(), 11);
  EXPECT_FALSE(k.adsPanel->activeSelf()) << "keys left: neither the offer";
  EXPECT_FALSE(k.continueButton->gameObject()->activeSelf()) << "nor continue";
}

TEST_F(ChestsKeys, TheRoomOpensOnlyWithMoreThanTwoKeysOnAnActiveLevelAndReadableParameters) {
  struct Case {
    const char* name;
    int keys;
    const char* params;
    int level;
    bool open;
    bool malformed = false;
  };
  // Each refused case breaks one condition. Level 4 lies before start level 6, and level 3 does
  // not fall on a step of 2 counted from 0. The malformed flag is compared both ways, so a refusal
  // for keys or level must not log the read error.
  for (const Case& c : {Case{"three keys", 3, "0;1;5", 4, true}, Case{"two keys", 2, "0;1;5", 4, false},
                        Case{"before the start level", 3, "6;1;5", 4, false},
                        Case{"off the level step", 3, "0;2;5", 3, false},
                        Case{"malformed text", 3, "zero;one", 4, false, true},
                        Case{"empty text", 3, "", 4, false, true}}) {
    // Each case builds a whole SDK and room, so static state of the case before is cleared first.
    // The log capture starts before the room, as the error is written while the room is being set
    // up.
    Engine::Statics::ResetAll();
    Engine::LogCapture log;
    KeysRoom k(c.keys, c.params, c.level);
    EXPECT_EQ(k.room.root->activeSelf(), c.open) << c.name;
    EXPECT_EQ(log.Contains("cannot be read", Engine::LogLevel::Error), c.malformed) << c.name;
  }
}

TEST_F(ChestsKeys, FreeTriesOfTheParametersGoToTheOffer) {
  KeysRoom k(3, "0;1;4");
  EXPECT_EQ(k.offer->RewardButton()->MaxFreeClicksCount(), 4);
  // Changing the text after the room woke must reach the offer too, so the gate has to follow the
  // property and not just read it once.
  MetaTests::Bound<MVVM::Property<std::string>>(k.params).SetValue("0;1;1");
  EXPECT_EQ(k.offer->RewardButton()->MaxFreeClicksCount(), 1);
}

TEST_F(ChestsKeys, KeysPerRefillFollowTheStepsAndAnEmptyListGivesNone) {
  struct Case {
    std::vector<int> steps;
    int sets;
    int keys;
  };
  // Past the end of the list the last step keeps applying: {2, 5} gives 5 for set 2 and still 5
  // for set 7. An empty list gives 0 for any set.
  for (const Case& c : {Case{{3, 3}, 1, 3}, Case{{2, 5}, 2, 5}, Case{{2, 5}, 7, 5}, Case{{}, 1, 0}, Case{{}, 3, 0}}) {
    Engine::Statics::ResetAll();
    KeysRoom k(3, "0;1;5", 4, c.steps);
    // Waking the room already counts as set 1, so the loop makes one call fewer than c.sets: six
    // calls for set 7, none for set 1.
    for (int i = 1; i < c.sets; ++i) k.keys->InitKeys();
    EXPECT_EQ(k.keys->GetAdKeysNumber(), c.keys) << c.sets;
  }
}

TEST_F(ChestsKeys, AnOfferTakenBeforeItWasMadeGivesNothing) {
  KeysRoom k;
  // Calls the handler directly, since the offer's panel is still hidden while keys remain. Neither
  // the keys nor the set count may move.
  k.offer->OnClicked();
  EXPECT_EQ(k.Keys(), 3);
  EXPECT_EQ(k.keys->KeySets(), 1);
}

}  // namespace
