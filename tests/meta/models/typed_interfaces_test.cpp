// The typed interfaces against the authored models they are generated for:
// every hash in every table resolves, to a member of the interface's kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "meta/models/bonus_carousel_interface.hpp"
#include "meta/models/building_model_interface.hpp"
#include "meta/models/building_piggy_bank_model_interface.hpp"
#include "meta/models/game_events_interface.hpp"
#include "meta/models/player_persistent_data_interface.hpp"
#include "meta/models/rolling_offer_model_interface.hpp"
#include "meta/models/scene_manager_model_interface.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;

// Points the content loader at the source tree before each test, so the models checked are the
// authored ones. Load hands them out as raw pointers, which these tests never free.
class BundledModels : public ::testing::Test {
 protected:
  void SetUp() override {
    // getenv gives null when the variable is unset; the path then falls back to ".", which works
    // when the tests are started from the directory that holds content.
    const char* source = std::getenv("TW_SOURCE_DIR");
    Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
  }
  static MVVM::DataModel* Load(const char* path) { return Engine::Content::Load<MVVM::DataModel>(path); }

  // Every table entry names a member of the model by its hash, no two
  // members of the model share a hash, and the member carries the name the
  // interface gives it (or the authored one the interface renames).
  template <typename I>
  static void ExpectTableResolves(MVVM::DataModel& model, const std::map<std::string, std::string>& renamed = {}) {
    // The helper runs for seven models, so the trace adds the model's name to failures that would
    // otherwise all point at the same lines.
    SCOPED_TRACE(model.name());
    EXPECT_EQ(model.GUID(), I::kSourceGUID);
    // With two members on one hash, a successful lookup below would not prove that it found the
    // intended member.
    EXPECT_EQ(model.MembersCache().HashCollisionsCount(), 0);
    for (const MVVM::ModelMember& entry : I::kMembers) {
      std::shared_ptr<MVVM::DataModelMember> member;
      // An ASSERT because member is dereferenced below. It leaves this helper at the first entry
      // that is missing, while the calling test goes on with its next statement.
      ASSERT_TRUE(model.MembersCache().TryGetMember(entry.guidHash, member)) << entry.name;
      const std::string name(entry.name);
      // Keys are the interface's names, values the authored ones: the entry NextSceneGUID must
      // resolve to a member called NextLevelGUID. An entry without a rename must match its own
      // name.
      const auto rename = renamed.find(name);
      EXPECT_EQ(member->name(), rename == renamed.end() ? name : rename->second);
    }
  }
};

// Reads each typed reference, which fails for an unbound one or for a
// member of another value type.
template <typename T>
void Touch(MVVM::Property<T>& property) {
  // Ends this call before Value() is read through an unbound reference.
  ASSERT_TRUE(property.HasReference());
  (void)property.Value();
}
void Touch(MVVM::Event<>& event) {
  ASSERT_TRUE(event.HasReference());
  (void)event.Invoked();
}
// This overload checks the event through Invoked() alone, with no separate test for a bound
// reference.
void Touch(MVVM::IReadOnlyEvent<>& event) { (void)event.Invoked(); }
// The parameters are lvalue references, so the accessors have to return references to what the
// interface holds; a plain temporary would not compile. The comma fold visits the arguments from
// left to right and overload resolution picks the Touch for each kind. An ASSERT that fails in one
// Touch ends that call, not the fold.
template <typename... R>
void TouchAll(R&... references) {
  (Touch(references), ...);
}

TEST_F(BundledModels, EveryInterfaceBindsEveryMemberOfItsModel) {
  // Capturing starts before the first load, so errors from all seven loads and bindings reach the
  // count at the end.
  Engine::LogCapture log;

  auto* player = Load("models/player");
  ExpectTableResolves<MVVM::PlayerPersistentDataInterface>(*player);
  MVVM::PlayerPersistentDataInterface p(player);
  TouchAll(p.LevelMoney(), p.AllMoney(), p.LevelHammers(), p.LevelKeys(), p.AllKeys(), p.AllHammers(), p.SkipRV(),
           p.Gems());

  auto* progress = Load("models/progress");
  ExpectTableResolves<MVVM::SceneManagerModelInterface>(*progress, {{"NextSceneGUID", "NextLevelGUID"}});
  MVVM::SceneManagerModelInterface s(progress);
  TouchAll(s.NextSceneGUID(), s.CompletedLevelsCount(), s.CurrentLevelNumber(), s.BeforeLevelLoaded(),
           s.AfterLevelLoaded(), s.BeforeLevelCompletion(), s.AfterLevelCompletion());

  auto* events = Load("models/game_events");
  // The table uses underscored names where the authored members have none, so the four pairs map
  // one to the other.
  ExpectTableResolves<MVVM::GameEventsInterface>(*events, {{"_levelStarted", "LevelStarted"},
                                                           {"_playerDied", "PlayerDied"},
                                                           {"_levelFailed", "LevelFailed"},
                                                           {"_saveAll", "SaveAll"}});
  MVVM::GameEventsInterface g(events);
  TouchAll(g.LevelStarted(), g.PlayerDied(), g.LevelFailed(), g.saveAll());

  auto* carousel = Load("models/bonus_carousel");
  ExpectTableResolves<MVVM::BonusCarouselInterface>(*carousel);
  MVVM::BonusCarouselInterface c(carousel);
  TouchAll(c.StartFromLevel(), c.ClaimNumber(), c.CorrectionValue(), c.CorrectionMultiplierNumber(),
           c.BonusCarouselAvailable(), c.JData(), c.ClearedRewards(), c.RewardAvailable());

  auto* building = Load("models/building");
  ExpectTableResolves<MVVM::BuildingModelInterface>(*building);
  MVVM::BuildingModelInterface b(building);
  TouchAll(b.AvailableBuildCount(), b.OpenedBuildsCount(), b.CurrentBuildNumber(), b.MaxEnteredBuild(),
           b.BuildingState(), b.RequestedHouseResources(), b.InvestedHouseResources(), b.LeftHouseResources(),
           b.BuildingProgress(), b.BuildingAttractionPoint(), b.BuildingName(), b.IsCompleteAnimation(),
           b.OnBuilding(), b.OnBuilt(), b.SelectPreviousHouse(), b.SelectNextHouse(), b.OnNewLocationUnlocked(),
           b.AddHammersRewarded(), b.EntryPrice());

  auto* piggy = Load("models/piggy_bank");
  ExpectTableResolves<MVVM::BuildingPiggyBankModelInterface>(*piggy);
  MVVM::BuildingPiggyBankModelInterface k(piggy);
  TouchAll(k.Capacity(), k.CollectedCurrency(), k.Fill(), k.SelectionCapacityReward(), k.ClaimCollectedCurrencies());

  auto* offer = Load("models/rolling_offer");
  ExpectTableResolves<MVVM::RollingOfferModelInterface>(*offer);
  MVVM::RollingOfferModelInterface o(offer);
  TouchAll(o.ClaimNumber(), o.CorrectionMultiplierNumber(), o.CorrectionValue(), o.JData(), o.OpenRollingOffer(),
           o.RollingOfferAvailable(), o.RollingOfferEmpty(), o.IsMenuOpened());

  // A lookup that misses is logged as an error instead of thrown, so this count also catches a
  // miss that the checks above did not touch.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(BundledModels, AnInterfaceOnTheWrongModelLogsEachMissAndStaysUnbound) {
  Engine::LogCapture log;
  // Without a model the constructor has nothing to resolve and stays silent; the failure comes
  // later, as an exception, when an event is invoked.
  MVVM::GameEventsInterface none;
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << "no model, nothing looked up";
  EXPECT_THROW(none.InvokeLevelStart(), Engine::NullReferenceError);

  // The player model has none of the four game events, so each of the four lookups logs its own
  // error and construction still finishes.
  MVVM::GameEventsInterface wrong(Load("models/player"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 4u);
  // The message carries the hash as a decimal number, so the expected text is built from the
  // interface's own table instead of a literal.
  EXPECT_TRUE(log.Contains("<b>DataModelInterface</b>: Can't restore reference to member with guid hash " +
                           std::to_string(MVVM::MemberHash(MVVM::GameEventsInterface::kMembers, "_levelStarted"))));
  EXPECT_FALSE(wrong.saveAll().HasReference());
}

TEST_F(BundledModels, ACopyOwnsItsReferencesAndTheGameEventsRaiseThroughThem) {
  MVVM::GameEventsInterface events(Load("models/game_events"));
  // Copying duplicates the references, not the model they point at.
  MVVM::GameEventsInterface copy = events;
  int started = 0, died = 0, failed = 0;
  // Subscribing and raising are crossed on purpose: started is added through the copy and raised
  // through the original, died the other way round. Both counts reach 1 only if the two interfaces
  // share the model's events.
  copy.LevelStarted().Invoked().Add([&] { ++started; });
  events.PlayerDied().Invoked().Add([&] { ++died; });
  events.LevelFailed().Invoked().Add([&] { ++failed; });
  events.InvokeLevelStart();
  copy.InvokePlayerDeath();
  events.InvokeLevelFail();
  EXPECT_EQ(started, 1) << "both point at the same model";
  EXPECT_EQ(died, 1);
  EXPECT_EQ(failed, 1);

  // Re-pointing resolves the references again, and the player model has no save-all member, so the
  // copy loses its binding. The original would lose it too if the two shared their references.
  copy.SetModel(Load("models/player"));
  EXPECT_FALSE(copy.saveAll().HasReference());
  EXPECT_TRUE(events.saveAll().HasReference()) << "re-pointing the copy leaves the original";
}

}  // namespace
