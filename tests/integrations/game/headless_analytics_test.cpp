// The bundled game, headless: a played level reaches every analytics service
// through the game's analytics manager, and the remote values of the
// GameAnalytics stand-in's answers change the A/B model (which switches the
// audio ads on).
#include <gtest/gtest.h>

#include "binding/models/data_model.hpp"
#include "binding/models/data_model_event.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/ondrix/ondrix_plugin.hpp"
#include "platform/services/call_record.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

using Platform::Services::CallRecord;
using Tarnwick::MVVM::Runtime::DataModel;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// Looks a member up by its guid in a loaded model. The result is null when the content is absent
// or is not a DataModel, so callers cast it and assert on the outcome before using it.
std::shared_ptr<Tarnwick::MVVM::Runtime::DataModelMember> Member(std::string_view model, std::string_view guid) {
  auto* asset = dynamic_cast<DataModel*>(Engine::Content::TryLoad(model));
  std::shared_ptr<Tarnwick::MVVM::Runtime::DataModelMember> member;
  if (asset) asset->MembersCache().TryGetMember(guid, member);
  return member;
}

// True once one recorded call carries exactly these arguments. The comparison covers the whole
// JSON value, so an extra argument is a mismatch, and because ordered_json keeps insertion order
// the expected keys must be listed in the recorded order.
bool Called(std::string_view client, std::string_view method, const nlohmann::ordered_json& args) {
  for (const auto& call : CallRecord::Calls(client, method))
    if (call.args == args) return true;
  return false;
}

TEST(HeadlessAnalytics, APlayedLevelReachesEveryAnalyticsServiceAndRemoteValuesTheABModel) {
  TestSupport::BootBundledGame(0);
  auto& player = Engine::Player::Current();
  // Both the SDK and the first level need several frames to come up, in either order. The limit of
  // 600 frames ends the wait if one never does, and the two assertions that follow tell which one
  // it was.
  for (int frame = 0; frame < 600 && !(VelmoraSDK::Velmora::IsInitialized() && WorldGraphManager::Level().Loaded());
       ++frame)
    player.RunFrame();
  ASSERT_TRUE(VelmoraSDK::Velmora::IsInitialized());
  ASSERT_TRUE(WorldGraphManager::Level().Loaded());
  player.RunFrames(3);

  // The cast gives null both for a missing member and for one of another type, so the assertion
  // below covers both cases.
  auto started = std::dynamic_pointer_cast<Tarnwick::MVVM::Runtime::DataModelEvent<>>(
      Member("models/game_events", "da1f72bd-e97c-4c98-827b-d2b0bf56046e"));
  ASSERT_TRUE(started);
  // The start event is invoked directly, in place of the player's first move. The frames after it,
  // and after the completion, let the listeners send their calls before the record is read.
  started->Invoke();
  player.RunFrames(2);
  WorldGraphManager::TryCompleteLevel();
  player.RunFrames(2);

  const std::string ondrix(Platform::Ondrix::PluginClass);
  // The services receive this object as text, so it is compared character by character, spacing
  // and key order included. The first level counts as number 0 while its id ends in 1.
  const std::string properties = R"({"level_number":0,"level_id":"level_1"})";
  EXPECT_TRUE(Called(ondrix, "logEvent",
                     {{"instanceName", nullptr}, {"event", "game_start_level"}, {"properties", properties}}));
  EXPECT_TRUE(Called(ondrix, "logEvent",
                     {{"instanceName", nullptr}, {"event", "game_complete_level"}, {"properties", properties}}));
  EXPECT_TRUE(Called("AppMetrica", "reportEvent", {{"name", "game_start_level"}, {"json", properties}}));
  EXPECT_TRUE(Called("AppMetrica", "reportEvent", {{"name", "game_complete_level"}, {"json", properties}}));
  // The progression name is built from the level number, hence Level_0 here, not the 1 of the
  // level id.
  EXPECT_TRUE(Called("GameAnalytics", "newProgressionEvent", {{"status", "Start"}, {"progression", "Level_0"}}));
  EXPECT_TRUE(Called("GameAnalytics", "newProgressionEvent", {{"status", "Complete"}, {"progression", "Level_0"}}));
  // An exact count, unlike the checks around it: a second design event during this short run would
  // fail the test.
  EXPECT_EQ(CallRecord::Count("GameAnalytics", "newDesignEvent"), 1u);
  EXPECT_TRUE(Called("AppsFlyer", "sendEvent", {{"eventName", "level_achieved"}, {"eventValues", {{"level", "0"}}}}));

  // content/platform/gameanalytics.json serves "0;45;*" for the audio ads' parameters.
  auto params = std::dynamic_pointer_cast<Tarnwick::MVVM::Runtime::DataModelProperty<std::string>>(
      Member("models/ab_tests", "audio_inter_params"));
  ASSERT_TRUE(params);
  EXPECT_EQ(params->Value(), "0;45;*");
  EXPECT_EQ(CallRecord::Count("Odeeo", "initialize"), 1u);
  // The properties hold this one parameter and nothing else; a further one in the text would make
  // the comparison fail.
  EXPECT_TRUE(Called(ondrix, "setAbProperties",
                     {{"instanceName", nullptr}, {"event", "ab_test"}, {"properties", R"({"audio_inter_params":"0;45;*"})"}}));

  TestSupport::QuitBundledGame();
}

}  // namespace
