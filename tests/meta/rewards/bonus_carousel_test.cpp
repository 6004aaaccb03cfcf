// The bonus carousel's dates and timer on a fake local clock: the JSON date
// and span texts, the countdown label, the resolver's waits, rewarded
// shortening and the refresh after clearing, the badge and the menu point.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/clock.hpp"
#include "engine/content.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/rewards/bonus_carousel.hpp"
#include "meta/rewards/date_time_label.hpp"
#include "meta/rewards/json_date_time_extensions.hpp"
#include "meta/ui/no_thanks_button.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::Rewards;
namespace chrono = std::chrono;
using Json = JsonDateTimeExtensions;

// The result is a sum of a calendar day and durations, so nothing checks the hour, minute or
// second: an hour of 24 would roll over to the next day instead of failing. Tests that need an
// impossible time have to write it as text.
DateTime At(int year, unsigned month, unsigned day, int hour, int minute = 0, int second = 0) {
  return DateTime{chrono::local_days{chrono::year{year} / chrono::month{month} / chrono::day{day}}} +
         chrono::hours(hour) + chrono::minutes(minute) + chrono::seconds(second);
}

TEST(JsonDateTime, DatesAndSpansRoundTripThroughTheirTexts) {
  const DateTime date = At(2025, 3, 7, 14, 5, 9);
  EXPECT_EQ(Json::FormatDate(date), "03/07/2025 14:05:09");
  // The extra 900 ms are dropped, not rounded up to 14:05:10.
  EXPECT_EQ(Json::FormatDate(date + chrono::milliseconds(900)), "03/07/2025 14:05:09") << "whole seconds";
  nlohmann::json jdata = nlohmann::json::object();
  Json::SetToJData(jdata, "date", date);
  // 26 hours become one day and two hours, so the day part moves in front of a dot: "1.02:03:04".
  // A span under a day has no day part, as the negative one shows.
  Json::SetToJData(jdata, "span", TimeSpan(chrono::hours(26) + chrono::minutes(3) + chrono::seconds(4)));
  Json::SetToJData(jdata, "negative", TimeSpan(-chrono::minutes(90)));
  EXPECT_EQ(jdata["span"], "1.02:03:04");
  EXPECT_EQ(jdata["negative"], "-01:30:00");
  // Dumping and parsing again makes the values below come from plain JSON text, as they would
  // after a save and a load.
  const nlohmann::json read = nlohmann::json::parse(jdata.dump());
  DateTime back;
  ASSERT_TRUE(Json::TryGetDateFromJData(&read, "date", back));
  EXPECT_EQ(back, date);
  EXPECT_EQ(Json::SafeGetSpanFromJData(&read, "span"), chrono::hours(26) + chrono::minutes(3) + chrono::seconds(4));
  EXPECT_EQ(Json::SafeGetSpanFromJData(&read, "negative"), -chrono::minutes(90));
  EXPECT_EQ(Json::ParseSpan("00:00:01.5"), TimeSpan(chrono::milliseconds(1500)));
  // The fraction is written with seven digits, in units of 100 ns: half a second is 5000000 of
  // them. Reading also accepts the short form ".5".
  EXPECT_EQ(Json::FormatSpan(chrono::milliseconds(1500)), "00:00:01.5000000");
  // Reading is more lenient than writing: FormatDate pads these fields to two digits, while
  // ParseDate takes one digit as well.
  EXPECT_EQ(Json::ParseDate("3/7/2025 4:05:09"), At(2025, 3, 7, 4, 5, 9)) << "short month, day and hour";
}

TEST(JsonDateTime, UnreadableValuesCountAsAbsent) {
  // Several entries have the right shape and fail on their value: 30 February does not exist, hour
  // 24 is past 23, and a span of 25 hours has to be written with a day part. "tail" is a good date
  // followed by one extra character.
  const nlohmann::json jdata = {{"text", "soon"},       {"number", 5},
                                {"feb30", "02/30/2025 10:00:00"}, {"hour", "03/07/2025 24:00:00"},
                                {"tail", "03/07/2025 10:00:00x"}, {"span", "25:00:00"},
                                {"spanText", "1.2.3"}};
  for (const char* key : {"text", "number", "feb30", "hour", "tail", "missing"}) {
    // The output starts at a non-zero date, so the check below proves that a failed read
    // overwrites it with kZeroDate instead of leaving the old value.
    DateTime date = At(2000, 1, 1, 0);
    EXPECT_FALSE(Json::TryGetDateFromJData(&jdata, key, date)) << key;
    EXPECT_EQ(date, kZeroDate) << key;
  }
  for (const char* key : {"span", "spanText", "number", "missing"}) {
    TimeSpan span = chrono::seconds(3);
    EXPECT_FALSE(Json::TryGetSpanFromJData(&jdata, key, span)) << key;
    EXPECT_EQ(span, TimeSpan::zero()) << key;
  }
  // A null pointer and a JSON value that is not an object are both accepted and read as zero, so
  // callers need no check of their own.
  EXPECT_EQ(Json::SafeGetDateFromJData(nullptr, "date"), kZeroDate);
  const nlohmann::json notAnObject = nlohmann::json::array();
  EXPECT_EQ(Json::SafeGetSpanFromJData(&notAnObject, "span"), TimeSpan::zero());
}

class CountdownLabel : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* object = Engine::SceneObject::Create("Label");
    text = object->AddComponent<Engine::UI::Text>();
    label = object->AddComponent<DateTimeLabel>();
    label->_label = text;
    label->_format = "{hours} hours, {minutes} minutes, {seconds} seconds";
  }
  Engine::UI::Text* text = nullptr;
  DateTimeLabel* label = nullptr;
};

TEST_F(CountdownLabel, ShowsTotalHoursAndClampsANegativeCompensatedSpanToZero) {
  EXPECT_FALSE(label->AnyEntered());
  // Hours are the total of the span and do not wrap into days, so a full day shows as 24 and not
  // as 0.
  label->UpdateLabel(chrono::hours(24));
  EXPECT_EQ(text->text(), "24 hours, 0 minutes, 0 seconds");
  // The 700 ms are cut off: 3.7 seconds show as 3.
  label->UpdateLabel(chrono::hours(49) + chrono::minutes(2) + chrono::seconds(3) + chrono::milliseconds(700));
  EXPECT_EQ(text->text(), "49 hours, 2 minutes, 3 seconds");
  // Three minutes with a compensation of -5 make -2 minutes, which the label shows as zero. A
  // compensation built from a number alone is already enabled.
  label->_minutesCompensation = DateTimeLabel::Compensation{-5};
  label->UpdateLabel(chrono::minutes(3));
  EXPECT_EQ(text->text(), "0 hours, 0 minutes, 0 seconds");
  EXPECT_TRUE(label->AnyEntered());
  // The label remembers the span as it was passed in, neither compensated (-2 minutes) nor clamped
  // (0).
  EXPECT_EQ(label->LastSpanEntered(), TimeSpan(chrono::minutes(3)));
  // The -5 stays stored but no longer counts. If it did, 3 minutes - 5 minutes + 30 seconds would
  // be negative and show as zero again.
  label->_minutesCompensation.Enabled = false;
  label->_secondsCompensation = DateTimeLabel::Compensation{30};
  label->UpdateLabel(chrono::minutes(3));
  EXPECT_EQ(text->text(), "0 hours, 3 minutes, 30 seconds");
}

// The bundled carousel model, a resolver over it and a fake local clock
// (offset 0) that moves with the frames.
class Carousel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the variable the content folder is looked up under the working directory, so the
    // tests then have to be started from the source root.
    const char* source = std::getenv("TW_SOURCE_DIR");
    Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
    model = Engine::Content::Load<MVVM::DataModel>("models/bonus_carousel");
    ASSERT_NE(model, nullptr);
    model->SetDefaultState();  // as a first start loads it
    carousel.SetModel(model);
    levels = NewModel();
    // Level 5 is above MakeResolver's default start level of 3, so the carousel is on unless a
    // test lowers the level.
    level = AddMember<Members::IntProperty>(*levels, "level");
    level->SetValue(5);
    Engine::LocalClock::SetUtcOffset([](Engine::LocalClock::TimePoint) { return 0L; });
    // The source reads the field at each call, so a test moves the clock just by changing now. The
    // zero offset above keeps the dates independent of the machine's time zone.
    Engine::LocalClock::SetSource([this] { return now; });
    now = Engine::LocalClock::TimePoint{} + chrono::duration_cast<Engine::LocalClock::TimePoint::duration>(
                                                At(2025, 3, 7, 10).time_since_epoch());
  }

  // The object is inactive while the fields are filled, so the resolver first becomes active with
  // its model, start level and level counter in place. Tests that check the start-up behaviour
  // must set the JSON text, the cleared flag and the level before this call.
  BonusCarouselResolver* MakeResolver(int startLevel = 3) {
    auto* object = Engine::SceneObject::Create("Resolver");
    object->SetActive(false);
    resolver = object->AddComponent<BonusCarouselResolver>();
    resolver->_bonusCarouselModel.SetModel(model);
    resolver->_startFromLevel = MVVM::ValueProvider<int>(startLevel);
    resolver->_levelCounter = Bound<MVVM::Property<int>>(level);
    object->SetActive(true);
    Frames(1, 0.f);  // its first frame
    return resolver;
  }
  // Moves the clock and the frames on together.
  void Advance(float seconds) {
    // The clock moves before the frame runs, so whatever updates in that frame already sees the
    // new time.
    now += chrono::duration_cast<Engine::LocalClock::TimePoint::duration>(chrono::duration<double>(seconds));
    Frames(1, seconds);
  }

  MVVM::DataModel* model = nullptr;
  Tarnwick::MVVM::Runtime::BonusCarouselInterface carousel;
  MVVM::DataModel* levels = nullptr;
  std::shared_ptr<Members::IntProperty> level;
  BonusCarouselResolver* resolver = nullptr;
  // Local time as the resolver sees it; SetUp starts it at 10:00 on 7 March 2025.
  Engine::LocalClock::TimePoint now;
};

TEST_F(Carousel, TheFirstRunOffersTheFirstReward) {
  carousel.JData().SetValue("");
  MakeResolver();
  EXPECT_TRUE(carousel.BonusCarouselAvailable().Value());
  EXPECT_TRUE(carousel.RewardAvailable().Value());
  EXPECT_TRUE(resolver->IsEmptyReportingTime());
  EXPECT_EQ(carousel.JData().Value(), "") << "an empty text is left as it is";
}

TEST_F(Carousel, AClaimAtTenMakesTheNextRewardAvailableAtTenTheNextDay) {
  MakeResolver();
  resolver->AnyRewardClaimed(true, true);
  EXPECT_EQ(carousel.ClaimNumber().Value(), 2);
  EXPECT_FALSE(carousel.RewardAvailable().Value());
  TimeSpan left;
  ASSERT_TRUE(resolver->TryGetNextRewardSpan(left));
  EXPECT_EQ(left, TimeSpan(chrono::hours(24)));
  // The stored date is the moment of the claim, not the moment the next reward is due; the 24
  // hours are added when the remaining span is worked out.
  EXPECT_EQ(nlohmann::json::parse(carousel.JData().Value())[std::string(BonusCarouselResolver::kRewardDateKey)],
            "03/07/2025 10:00:00");

  // 86399 seconds are one day less one second, so the clock now stands at 09:59:59 on 8 March.
  Advance(86399.f);
  EXPECT_FALSE(carousel.RewardAvailable().Value()) << "a second before ten";
  Advance(1.f);
  EXPECT_FALSE(carousel.RewardAvailable().Value()) << "the wait ends half a second after ten";
  Advance(0.5f);
  EXPECT_TRUE(carousel.RewardAvailable().Value());
  // Once the reward is available there is no remaining span, and the call reports that by
  // returning false.
  EXPECT_FALSE(resolver->TryGetNextRewardSpan(left));
}

TEST_F(Carousel, RewardedTimeShortensTheWaitWithoutMovingTheRewardDate) {
  MakeResolver();
  resolver->AnyRewardClaimed(true, true);
  const DateTime claimed = resolver->RewardDate();
  Advance(3600.f);
  // This call must leave the stored date alone. If it restarted the wait at 11:00, the span below
  // would be 22 hours and not 21.
  resolver->AnyRewardClaimed(false, false);
  resolver->AddBonusSpan(7200);
  EXPECT_EQ(resolver->RewardDate(), claimed);
  TimeSpan left;
  ASSERT_TRUE(resolver->TryGetNextRewardSpan(left));
  // 24 hours from the claim, less the hour that has passed and the two hours of bonus, leave 21.
  EXPECT_EQ(left, TimeSpan(chrono::hours(21)));
  EXPECT_EQ(nlohmann::json::parse(carousel.JData().Value())[std::string(BonusCarouselResolver::kBonusSpanKey)],
            "02:00:00");
  // 21 hours are left and 24 more are taken off. The reward opens inside the call, with no frame
  // in between.
  resolver->AddBonusSpan(86400);
  EXPECT_TRUE(carousel.RewardAvailable().Value()) << "more bonus than time left: at once";
}

TEST_F(Carousel, AClearedCarouselHidesAndRefreshesADayLaterWithGrownRewards) {
  MakeResolver();
  // The claim matters for the end of the test: the refresh raises the correction multiplier after
  // a claim, and the next test shows it staying at 0 without one.
  resolver->AnyRewardClaimed(true, true);
  // Any number other than the default 1 would do; it makes the reset after the refresh visible.
  carousel.ClaimNumber().SetValue(8);
  // The resolver reacts to the flag itself: the carousel hides and the cleared date is stored
  // before any frame or explicit update.
  carousel.ClearedRewards().SetValue(true);
  EXPECT_FALSE(carousel.BonusCarouselAvailable().Value());
  EXPECT_EQ(resolver->ClearedDate(), At(2025, 3, 7, 10));
  Advance(86399.f);
  resolver->UpdateAvailable();
  EXPECT_FALSE(carousel.BonusCarouselAvailable().Value());
  // Exactly 24 hours after clearing is enough for the refresh, one second less is not. Here
  // UpdateAvailable is called by hand, so the half second of the reward wait plays no part.
  Advance(1.f);
  resolver->UpdateAvailable();
  EXPECT_TRUE(carousel.BonusCarouselAvailable().Value());
  EXPECT_FALSE(carousel.ClearedRewards().Value());
  EXPECT_EQ(carousel.ClaimNumber().Value(), 1) << "back to the model's default";
  EXPECT_EQ(carousel.CorrectionMultiplierNumber().Value(), 1);
  EXPECT_TRUE(carousel.RewardAvailable().Value());
  EXPECT_EQ(carousel.JData().Value(), "{}");
}

TEST_F(Carousel, ARefreshWithoutAnyClaimDoesNotGrowTheRewards) {
  // The cleared date lies six days back, so the refresh is already due when the resolver starts.
  // The text holds no reward date, which stands for a carousel that was never claimed.
  carousel.JData().SetValue(R"({"ClearedDate":"03/01/2025 09:00:00"})");
  carousel.ClearedRewards().SetValue(true);
  MakeResolver();
  EXPECT_EQ(carousel.CorrectionMultiplierNumber().Value(), 0);
  EXPECT_TRUE(carousel.BonusCarouselAvailable().Value());
}

TEST_F(Carousel, ADamagedTextIsReplacedAndALowLevelKeepsTheCarouselOff) {
  carousel.JData().SetValue("{not json");
  level->SetValue(2);
  MakeResolver();
  // Text that cannot be parsed is replaced by an empty object, unlike the empty text of a first
  // run, which stays as it is.
  EXPECT_EQ(carousel.JData().Value(), "{}");
  EXPECT_FALSE(carousel.BonusCarouselAvailable().Value());
  // The start level itself is enough: 3 against 3 switches the carousel on.
  level->SetValue(3);
  resolver->UpdateAvailable();
  EXPECT_TRUE(carousel.BonusCarouselAvailable().Value());
}

TEST_F(Carousel, ALevelLoadAndARegainedFocusRecheckTheCarousel) {
  level->SetValue(1);
  MakeResolver();
  ASSERT_FALSE(carousel.BonusCarouselAvailable().Value());
  level->SetValue(3);
  // Changing the level does not update the carousel by itself, as the focus check below also
  // shows. The recheck comes from this event, raised here by hand in place of a real level load.
  Tarnwick::SceneManagement::Runtime::WorldGraphManager::Level().AfterLoad.Raise(nullptr, nullptr, Engine::Scene{});
  EXPECT_TRUE(carousel.BonusCarouselAvailable().Value());
  level->SetValue(2);
  resolver->OnApplicationFocus(false);
  EXPECT_TRUE(carousel.BonusCarouselAvailable().Value()) << "losing focus changes nothing";
  resolver->OnApplicationFocus(true);
  EXPECT_FALSE(carousel.BonusCarouselAvailable().Value());
}

TEST_F(Carousel, AStartLevelOfZeroSwitchesItOff) {
  // Zero is a special value and not a low threshold: the fixture's level 5 would pass a plain
  // comparison with 0.
  MakeResolver(0);
  EXPECT_FALSE(carousel.BonusCarouselAvailable().Value());
}

TEST_F(Carousel, TheBadgeFollowsTheRewardAvailability) {
  MakeResolver();
  auto* object = Engine::SceneObject::Create("Badge");
  auto* group = object->AddComponent<Engine::UI::CanvasGroup>();
  object->AddComponent<Game::Scripts::Runtime::UI::CanvasGroupSwitch>();
  auto* notifier = object->AddComponent<BonusCarouselNotifier>();
  notifier->_bonusCarouselModel.SetModel(model);
  // The notifier was added before it had a model. Switching it off and on runs its enabling again,
  // now with the model set.
  notifier->SetEnabled(false);
  notifier->SetEnabled(true);
  EXPECT_EQ(group->alpha, 1.f);
  // The claim makes the reward unavailable, and the badge follows at once, without a frame.
  resolver->AnyRewardClaimed(true, true);
  EXPECT_EQ(group->alpha, 0.f);
}

TEST(BonusCarouselMenu, OpensOncePerLevelWhileEveryToggleIsOn) {
  MVVM::DataModel* model = NewModel();
  auto toggle = AddMember<Members::BoolProperty>(*model, "toggle");
  auto level = AddMember<Members::IntProperty>(*model, "level");
  auto last = AddMember<Members::IntProperty>(*model, "last");
  toggle->SetValue(true);
  level->SetValue(4);
  // The last shown level differs from the current one, which is what allows the menu to open.
  last->SetValue(3);
  auto* menuObject = Engine::SceneObject::Create("Menu");
  auto* menu = menuObject->AddComponent<Tarnwick::Components::Runtime::Menu>();
  menuObject->SetActive(false);
  auto* point = Engine::SceneObject::Create("Point")->AddComponent<BonusCarouselMenu>();
  point->_menuReference.SetDirectReference(menu);
  point->_availableToggles = {Bound<MVVM::Property<bool>>(toggle)};
  point->_level = Bound<MVVM::Property<int>>(level);
  point->_lastShowLevelNumber = Bound<MVVM::Property<int>>(last);
  point->InitializeSequencePoints();
  EXPECT_TRUE(point->ValidAutoOpenSubMenu());
  toggle->SetValue(false);
  EXPECT_FALSE(point->ValidAutoOpenSubMenu());
  toggle->SetValue(true);
  // Showing the menu copies the current level, 4, into the last shown level. That stored number
  // blocks a second opening on the same level, even with the toggle on again.
  point->ShowSubMenu(nullptr);
  EXPECT_EQ(last->Value(), 4);
  EXPECT_FALSE(point->ValidAutoOpenSubMenu()) << "shown on this level";
}

}  // namespace
