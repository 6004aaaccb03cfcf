// The game's analytics manager over the SDK and the stand-ins: level start,
// failure and win with the run's counters, events held until the SDK is
// ready, the run state, screen events waiting for the level manager, menu
// openings, A/B values and the audio-ad events with their revenue.
#include <gtest/gtest.h>

#include "binding/components/menu.hpp"
#include "engine/log.hpp"
#include "integrations/game/analytics_texts.hpp"
#include "gameplay/hero/gun_component.hpp"
#include "platform/odeeo/audio_ads_client.hpp"
#include "tests/integrations/game/analytics_support.hpp"

using namespace GameIntTest;
namespace T = Game::Scripts::Integrations::AnalyticsTexts;

namespace {

// Raises the static shot event that the analytics manager counts. Any living manager hears it,
// which is why tests that build several hubs destroy each one before the next.
void Shots(int count) {
  for (int i = 0; i < count; ++i) Game::Scripts::Runtime::Hero::GunComponent::sShooted.Raise();
}
// The event carries no character and an empty damage result, so the count must rest on the event
// alone.
void Kills(int count) {
  for (int i = 0; i < count; ++i)
    Game::Scripts::Runtime::Characters::DamagableCharacter::sDied.Raise(nullptr, Game::Scripts::Runtime::Characters::DamageResult{});
}

// Complete trace lines for level 5, compared as exact text, so the order of the keys and the
// quotes around level_id matter.
const std::string kStart = R"(ondrix game_start_level {"level_number":5,"level_id":"5"})";
const std::string kWin = R"(ondrix game_complete_level {"level_number":5,"level_id":"5"})";
const std::string kFail = R"(ondrix game_fail_level {"level_number":5,"level_id":"5"})";

}  // namespace

// Events raised before the SDK is ready are held with the values they had when they happened, then
// sent in their original order.
TEST(GameAnalytics, ALevelWonBeforeTheSdkIsReadySendsItsEventsOnceReadyWithTheValuesOfTheWin) {
  Hub hub;
  hub.StartLevel();
  Shots(7);
  Kills(3);
  LevelCompleted();
  // What happens after the win does not change what it reports.
  Shots(4);
  Kills(2);
  hub.levelNumber->SetValue(6);
  Frames(2);
  EXPECT_TRUE(Trace().empty()) << "nothing leaves before the SDK is ready";

  // Taken before the SDK starts, so the trace also holds whatever the start itself writes. The
  // filter below keeps just the level lines.
  const std::size_t mark = Mark();
  StartSdk();
  Frames(1);
  std::vector<std::string> sent;
  for (const std::string& line : Trace(mark))
    if (line.rfind("ondrix game_", 0) == 0 || line.rfind("ga ", 0) == 0 || line.rfind("appsflyer level", 0) == 0)
      sent.push_back(line);
  // Seven shots and three kills were counted at the win, and 7 / 2 rounds down to 3. Values read
  // at sending time would give 11 shots, 5 kills and level 6 instead.
  EXPECT_EQ(sent, (std::vector<std::string>{kStart, "ga Start Level_5", kWin, R"(appsflyer level_achieved {"level":"5"})",
                                            "ga Complete Level_5",
                                            R"(ga level_win_stats {"Level":5,"kills":3,"shots":3})"}));
}

// Halving uses whole numbers: 7 gives 3, 1 gives 0 and 10 gives 5. Kills are reported unchanged.
TEST(GameAnalytics, TheWinReportsHalfTheShotsRoundedDownAndTheKills) {
  StartSdk();
  struct Case {
    int shots, kills;
    const char* design;
  };
  for (const Case& c : {Case{7, 3, R"({"Level":5,"kills":3,"shots":3})"}, Case{0, 0, R"({"Level":5,"kills":0,"shots":0})"},
                        Case{1, 5, R"({"Level":5,"kills":5,"shots":0})"}, Case{10, 1, R"({"Level":5,"kills":1,"shots":5})"}}) {
    Hub hub;
    LevelLoaded();
    hub.StartLevel();
    Shots(c.shots);
    Kills(c.kills);
    const std::size_t mark = Mark();
    LevelCompleted();
    const auto sent = Trace(mark);
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // sent.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), std::string("ga level_win_stats ") + c.design) << c.shots << " shots, " << c.kills << " kills";
    // The old manager has to go before the next case, or it would count the next shots and send
    // lines of its own. The frame gives the destruction time to take effect.
    Engine::Destroy(hub.hub->gameObject());
    Frames(1);
  }
}

// One reload raises three lines to two services, and their order is part of the check. The log
// capture starts before the reload so that both console lines fall into it.
TEST(GameAnalytics, AReloadSendsTheRestartThenTheFailedCompletionThenTheFailedProgression) {
  StartSdk();
  Hub hub;
  hub.StartLevel();
  const std::size_t mark = Mark();
  Engine::LogCapture log;
  LevelReloaded();
  EXPECT_EQ(Trace(mark), (std::vector<std::string>{R"(ga level_restart {"Level":5})", kFail, "ga Fail Level_5"}));
  EXPECT_TRUE(log.Contains(std::string(T::LevelRestartLine) + "5"));
  EXPECT_TRUE(log.Contains(std::string(T::LevelFailedLine) + "5"));
}

// A refused start must leave the run as it was: one error, no event, and counters that are not
// reset. Only a level load makes the next start valid.
TEST(GameAnalytics, ASecondStartWithoutASceneLoadIsRefusedAndKeepsTheCounters) {
  StartSdk();
  Hub hub;
  hub.StartLevel();
  Shots(3);
  Kills(1);
  const std::size_t mark = Mark();
  Engine::LogCapture log;
  hub.StartLevel();
  EXPECT_TRUE(log.Contains(std::string(T::StartInsideRunError), Engine::LogLevel::Error));
  EXPECT_TRUE(Trace(mark).empty());
  // ShotsCount holds the raw number of shots; the halving belongs to the win report.
  EXPECT_EQ(hub.Analytics().ShotsCount(), 3);
  EXPECT_EQ(hub.Analytics().KillsCount(), 1);

  // A run stays in progress after its end until the next level scene loads.
  LevelCompleted();
  hub.StartLevel();
  // The capture spans both refused starts, so the second error brings the count to two.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
  LevelLoaded();
  EXPECT_FALSE(hub.Analytics().IsLevelStarted());
  const std::size_t again = Mark();
  hub.StartLevel();
  EXPECT_EQ(Trace(again), (std::vector<std::string>{kStart, "ga Start Level_5"}));
  // The accepted start clears the three shots left from the previous run.
  EXPECT_EQ(hub.Analytics().ShotsCount(), 0);
}

// A win or a reload without a started level has no run to report on, so each logs its own error
// text and sends nothing.
TEST(GameAnalytics, AnEndOutsideARunIsAnErrorAndSendsNothing) {
  StartSdk();
  struct Case {
    // A plain function pointer lets both events pass through the same steps.
    void (*happen)();
    std::string_view error;
  };
  for (const Case& c : {Case{&LevelCompleted, T::WinOutsideRunError}, Case{&LevelReloaded, T::FailOutsideRunError}}) {
    Hub hub;
    const std::size_t mark = Mark();
    Engine::LogCapture log;
    c.happen();
    EXPECT_TRUE(log.Contains(std::string(c.error), Engine::LogLevel::Error));
    EXPECT_TRUE(Trace(mark).empty());
    Engine::Destroy(hub.hub->gameObject());
    Frames(1);
  }
}

// A screen that carries the level number cannot be sent until a level manager exists. "win" and
// "store" therefore wait, while "settings", which needs no number, overtakes them.
TEST(GameAnalytics, ScreenEventsWaitForTheLevelManagerAndKeepTheirOrder) {
  StartSdk();
  Hub hub;
  const std::size_t mark = Mark();
  hub.Analytics().MenuShown("win", true);
  hub.Analytics().MenuShown("settings", false);
  hub.Analytics().MenuShown("store", true);
  Frames(2);
  EXPECT_EQ(Trace(mark), (std::vector<std::string>{R"(ondrix screen_show {"screen":"settings"})"}))
      << "a screen without the level number goes at once";
  // From here the number 4 is available, and one frame later the held screens go out, "win" still
  // ahead of "store".
  LevelManager levels(0, 4);
  Frames(1);
  EXPECT_EQ(Trace(mark), (std::vector<std::string>{R"(ondrix screen_show {"screen":"settings"})",
                                                   R"(ondrix screen_show {"screen":"win","level_number":4})",
                                                   R"(ondrix screen_show {"screen":"store","level_number":4})"}));
}

// The report is put off by one frame after opening, so a menu that is opened and closed straight
// away leaves no trace.
TEST(GameAnalytics, AMenuReportsItsScreenAFrameAfterOpeningUnlessClosedWithinIt) {
  StartSdk();
  LevelManager levels(0, 2);
  Hub hub;
  Engine::SceneObject* object = Engine::SceneObject::Create("WinMenu");
  object->SetActive(false);
  auto* menu = object->AddComponent<Tarnwick::Components::Runtime::Menu>();
  auto* receiver = object->AddComponent<MenuLogReceiver>();
  // The receiver's fields are filled in before the menu is opened, because they decide the screen
  // name and whether the level number is added.
  receiver->_name = "win";
  receiver->_isLogLevelNumber = true;
  menu->Init(nullptr);

  const std::size_t mark = Mark();
  menu->Open();
  EXPECT_TRUE(Trace(mark).empty());
  Frames(1);
  EXPECT_EQ(Trace(mark), (std::vector<std::string>{R"(ondrix screen_show {"screen":"win","level_number":2})"}));

  menu->Close();
  const std::size_t again = Mark();
  menu->Open();
  menu->Close();
  // Two frames reach past the one-frame delay, so a report that was merely late would still be
  // caught.
  Frames(2);
  EXPECT_TRUE(Trace(again).empty()) << "closed within its first frame";
}

// Both values travel in one line and keep their types: the parameter text stays quoted and the
// switch is a bare true.
TEST(GameAnalytics, ABValuesGoToOndrixAsOneCall) {
  StartSdk();
  Hub hub;
  const std::size_t mark = Mark();
  hub.Analytics().SendABValues({{"inter_params", "1;30;*"}, {"bg_buildings", true}});
  EXPECT_EQ(Trace(mark), (std::vector<std::string>{R"(ondrix-ab ab_test {"inter_params":"1;30;*","bg_buildings":true})"}));
}

namespace {

// Starts a hub with audio ads and records from just before the SDK starts. Members are built in
// the order they are declared, so the hub exists before the constructor body starts the SDK and
// can hear the first audio events.
struct AudioRun {
  std::size_t mark = 0;
  Hub hub{Hub::Options{.withAudio = true}};
  std::shared_ptr<Platform::Odeeo::AudioAdsStandIn> client = Platform::Odeeo::AudioAdsControl();

  AudioRun() {
    // Switched off before the SDK starts, so that ads move on only when a test calls the client.
    client->SetAutoPlay(false);
    mark = Mark();
    StartSdk();
    Frames(2);
  }
  // Reads the trace again from the same mark on each call, so the result keeps growing. Tests note
  // its size first and compare what was added after it.
  std::vector<std::string> Audio() const {
    std::vector<std::string> out;
    for (const std::string& line : Trace(mark))
      if (line.find("audio_ad") != std::string::npos || line.rfind("firebase ad_", 0) == 0 ||
          line.rfind("firebase custom_ad", 0) == 0 || line.rfind("appsflyer-revenue", 0) == 0)
        out.push_back(line);
    return out;
  }
};

}  // namespace

// Follows the audio client from start-up through one complete ad and one failed one. The lines of
// one ad share a number, and the next ad gets the next number.
TEST(GameAnalytics, TheAudioAdLifeGoesToOndrixWithTheCounterOfEachAd) {
  AudioRun run;
  const std::string base = R"({"ad_network":"Odeeo")";
  EXPECT_EQ(run.Audio(), (std::vector<std::string>{
                             "ondrix audio_ad_sdk_init " + base + R"(,"status":"start"})",
                             "ondrix audio_ad_sdk_init_success " + base + "}",
                             "ondrix audio_ad_availability " + base + R"(,"available":true,"ecpm":1.5})",
                         }));
  LevelManager levels(3);
  const std::size_t before = run.Audio().size();
  run.hub.Audio().TryPlayInterstitial("level_end");
  run.client->Show("icon_inter");
  run.client->Click("icon_inter");
  run.client->Close("icon_inter", Platform::Odeeo::CloseReason::UserClose);
  // The first ad is already closed, so this failure belongs to a new ad and is sent as number 2,
  // with no try before it. The error line also keeps the placement "level_end" of the last
  // request.
  run.client->FailShow("icon_inter", Platform::Odeeo::ShowErrorReason::NoInternet, "offline");
  const auto audio = run.Audio();
  // The fields common to the try, show, click and close lines. It has no closing brace, so that
  // the close line can add its reason.
  const std::string show = R"(,"num":1,"placement":"level_end","placement_type":"AudioIconAd")";
  EXPECT_EQ(std::vector<std::string>(audio.begin() + static_cast<long>(before), audio.end()),
            (std::vector<std::string>{
                "ondrix audio_ad_try_show " + base + show + "}",
                "ondrix audio_ad_availability " + base + R"(,"available":false,"ecpm":0})",
                "ondrix audio_ad_show " + base + show + "}",
                "ondrix audio_ad_click " + base + show + "}",
                "ondrix audio_ad_close " + base + show + R"(,"close_reason":"UserClose"})",
                "ondrix audio_ad_show_error " + base +
                    R"(,"num":2,"errcode":"NoInternet","errtext":"offline","placement":"level_end","placement_type":"AudioIconAd"})",
            }));
  EXPECT_EQ(run.hub.Analytics().AudioAdCounter(), 2);
}

// One impression produces four lines, with the revenue records ahead of the Ondrix event. No ad
// was requested beforehand, so the event uses the default placement and number 1.
TEST(GameAnalytics, AnAudioImpressionLogsRevenueToAttributionAndFirebaseBeforeOndrix) {
  AudioRun run;
  const std::size_t before = run.Audio().size();
  run.client->Impression("icon_inter", 0.25, "DE");
  const auto audio = run.Audio();
  // Both Firebase events must carry this same payload. The revenue 0.25 has an exact binary form,
  // so its printed text is stable.
  const std::string firebase =
      R"({"ad_platform":"Odeeo","ad_source":"Odeeo","ad_unit_name":"AudioIconAd","ad_format":"AudioIconAd","currency":"USD","value":0.25})";
  EXPECT_EQ(std::vector<std::string>(audio.begin() + static_cast<long>(before), audio.end()),
            (std::vector<std::string>{
                R"(appsflyer-revenue {"monetizationNetwork":"Odeeo","mediationNetwork":"Custom","currencyIso4217Code":"USD","eventRevenue":0.25,"additionalParameters":{}})",
                "firebase ad_impression " + firebase,
                "firebase custom_ad_impression " + firebase,
                R"(ondrix audio_ad_ilrd {"ad_network":"Odeeo","num":1,"placement":"audio_default","revenue":0.25,"country":"DE","placement_type":"AudioIconAd"})",
            }));
}

TEST(GameAnalytics, ADestroyedManagerNoLongerHearsTheAudioAds) {
  AudioRun run;
  // Destroys just the analytics object; the rest of the hub lives on and keeps handling audio ads.
  Engine::Destroy(run.hub.analytics->gameObject());
  Frames(1);
  // Measured after the destruction, so any line added by the three client calls would have to come
  // from a subscription left behind.
  const std::size_t before = run.Audio().size();
  run.client->Show("icon_inter");
  run.client->Close("icon_inter", Platform::Odeeo::CloseReason::Completed);
  run.client->Impression("icon_inter", 0.1, "US");
  EXPECT_EQ(run.Audio().size(), before);
  // The integrator's entry still follows its unit; nothing of the manager does.
  EXPECT_TRUE(run.client->Callbacks("icon_inter").OnShow.HasSubscribers());
  // OnClick shows that the manager has let go, because the integrator does not listen to it.
  // OnShow could not prove this, as the integrator keeps a handler there.
  EXPECT_FALSE(run.client->Callbacks("icon_inter").OnClick.HasSubscribers());
}
