/*
 * Registers SDK modules, builds a small tree of service objects wired to properties the test
 * holds, and turns recorded outside calls into text lines. A test acts on the game side through
 * the static level events and Hub's levelStarted, and reads the result from CallRecord. The
 * service locator, the current WorldGraphManager and the call record are shared by the whole
 * process, not owned by these helpers. Taking Mark() before an action and passing it to Trace()
 * after leaves only the calls that action caused.
 */
#pragma once
// Shared setup of the game-analytics, audio-ad and A/B tests: the SDK started
// with its analytics adapters over the stand-ins, a hub holding the game's
// analytics manager (and, when asked, an ads manager with the audio-ad
// integrator), a level manager whose counts the test sets, and the outside
// calls the tests compare, read from the record as short lines.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binding/models/members.hpp"
#include "engine/player.hpp"
#include "framework/core/value_source.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/analytics/analytics_manager.hpp"
#include "integrations/appsflyer/appsflyer_module.hpp"
#include "integrations/firebase/firebase_analytics.hpp"
#include "integrations/game/ads_manager.hpp"
#include "integrations/game/analytics_manager.hpp"
#include "integrations/game/integration_manager.hpp"
#include "integrations/game/odeeo_audio_integrator.hpp"
#include "integrations/gameanalytics/gameanalytics_module.hpp"
#include "integrations/ondrix/ondrix_module.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/ondrix/ondrix_plugin.hpp"
#include "platform/services/call_record.hpp"

namespace GameIntTest {

using namespace Game::Scripts::Integrations;
namespace Members = Tarnwick::MVVM::Runtime::Members;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using Platform::Services::CallRecord;

inline void Frames(int count) { Engine::Player::Current().RunFrames(count); }

// The SDK with the analytics, Ondrix, attribution, Firebase and GameAnalytics modules.
inline void StartSdk() {
  namespace M = VelmoraSDK::Module;
  // The installers go into the locator before Initialize, which works with what was added by then;
  // the frames after it give start-up work that waits for a later frame time to run.
  auto& locator = VelmoraSDK::Velmora::ServiceLocator();
  locator.AddInstaller(std::make_shared<M::Analytics::AnalyticsModuleInstaller>());
  locator.AddInstaller(std::make_shared<M::Ondrix::OndrixInstaller>());
  locator.AddInstaller(std::make_shared<M::AppsFlyer::AppsFlyerInstaller>());
  locator.AddInstaller(std::make_shared<M::Firebase::FirebaseInstaller>());
  locator.AddInstaller(std::make_shared<M::GameAnalytics::GameAnalyticsInstaller>());
  VelmoraSDK::Velmora::Initialize();
  Frames(5);
}

// The level events, the A/B values and the audio-ad events the game sent,
// as "<service> <event> <properties>", from call number `from` on.
inline std::vector<std::string> Trace(std::size_t from = 0) {
  const std::string ondrix(Platform::Ondrix::PluginClass);
  std::vector<std::string> out;
  const auto calls = CallRecord::Calls();
  // The index runs over the whole record, not over the lines produced. With from = 12 and three
  // calls added since, it visits 12, 13 and 14; a `from` at or past the end gives an empty list.
  for (std::size_t i = from; i < calls.size(); ++i) {
    const auto& c = calls[i];
    const auto& a = c.args;
    // The event name is required, while missing properties fall back to an empty string, so such a
    // line ends in a space after the event name. Expected strings must keep that space.
    if (c.client == ondrix && (c.method == "logEvent" || c.method == "setAbProperties"))
      out.push_back((c.method == "logEvent" ? "ondrix " : "ondrix-ab ") + a["event"].get<std::string>() + " " +
                    a.value("properties", std::string()));
    else if (c.client == "AppsFlyer" && c.method == "sendEvent")
      out.push_back("appsflyer " + a["eventName"].get<std::string>() + " " + a["eventValues"].dump());
    else if (c.client == "AppsFlyer" && c.method == "logAdRevenue")
      out.push_back("appsflyer-revenue " + a.dump());
    else if (c.client == "GameAnalytics" && c.method == "newProgressionEvent")
      out.push_back("ga " + a["status"].get<std::string>() + " " + a["progression"].get<std::string>());
    else if (c.client == "GameAnalytics" && c.method == "newDesignEvent")
      out.push_back("ga " + a["eventName"].get<std::string>() + " " + a["fields"].dump());
    else if (c.client == "FirebaseAnalytics" && c.method == "logEvent")
      out.push_back("firebase " + a["name"].get<std::string>() + " " + a.value("parameters", nlohmann::ordered_json()).dump());
  }
  // Calls that match no branch leave no line, so a position in this list is not a call number. The
  // order of the calls is kept across services.
  return out;
}
inline std::size_t Mark() { return CallRecord::Calls().size(); }

// A level manager whose completed-levels count and level number the test sets.
struct LevelManager {
  // The same object is handed to the manager below, so a test can write completed->_value later,
  // without building a new manager. The level number works alike.
  std::shared_ptr<Tarnwick::SceneManagement::Runtime::ConstantValueSource<std::int32_t>> completed =
      std::make_shared<Tarnwick::SceneManagement::Runtime::ConstantValueSource<std::int32_t>>(0);
  std::shared_ptr<Tarnwick::SceneManagement::Runtime::ConstantValueSource<std::int32_t>> current =
      std::make_shared<Tarnwick::SceneManagement::Runtime::ConstantValueSource<std::int32_t>>(0);
  // A plain pointer to the created asset. No destructor here destroys it or resets the current
  // manager, so it stays current after this struct is gone.
  WorldGraphManager* manager = nullptr;

  explicit LevelManager(int completedLevels = 0, int levelNumber = 0) {
    completed->_value = completedLevels;
    current->_value = levelNumber;
    manager = Engine::Asset::CreateInstance<WorldGraphManager>();
    // Keep this order: the two int sources have the same type, so swapping them would still
    // compile and exchange the completed count with the level number.
    manager->_references = {std::make_shared<Tarnwick::SceneManagement::Runtime::ConstantValueSource<std::string>>(""),
                            completed, current};
    WorldGraphManager::SetCurrentManager(manager);
  }
};

// Raises the event by hand with null arguments and an empty Scene: listeners run, but no scene is
// loaded. The two helpers below do the same for their events.
inline void LevelLoaded() { WorldGraphManager::Level().AfterLoad.Raise(nullptr, nullptr, Engine::Scene{}); }
inline void LevelCompleted() { WorldGraphManager::BeforeLevelCompletion().Raise(nullptr, nullptr, Engine::Scene{}); }
inline void LevelReloaded() { WorldGraphManager::BeforeLevelReload().Raise(nullptr, nullptr, Engine::Scene{}); }

// A hub with the analytics manager first and, when asked, the ads manager
// with the audio-ad integrator under it, built inactive and then woken.
struct Hub {
  // These four objects are shared with the components by reference, so a test changes what the
  // services see by changing them here. levelNumber feeds both the hub and the analytics manager.
  std::shared_ptr<Tarnwick::MVVM::Runtime::VoidEvent> levelStarted = std::make_shared<Tarnwick::MVVM::Runtime::VoidEvent>();
  std::shared_ptr<Members::IntProperty> levelNumber = std::make_shared<Members::IntProperty>();
  std::shared_ptr<Members::StringProperty> adParams = std::make_shared<Members::StringProperty>();
  std::shared_ptr<Members::StringProperty> audioParams = std::make_shared<Members::StringProperty>();
  Engine::Ref<IntegrationManager> hub;
  Engine::Ref<AnalyticsManager> analytics;
  // Stays empty, like audio and anchor, unless withAudio is set; anchor also needs withAnchor.
  Engine::Ref<AdsManager> ads;
  Engine::Ref<OdeeoAudioIntegrator> audio;
  Engine::Ref<Platform::Odeeo::IconAnchor> anchor;

  struct Options {
    bool withAudio = false;
    std::string audioParams = "0;30;*";
    bool withAnchor = true;
    // More services under the hub, added before it wakes.
    std::function<void(Engine::SceneObject* root)> addChildren = nullptr;
  };

  Hub() : Hub(Options{}) {}
  explicit Hub(const Options& options) {
    levelNumber->SetValueWithoutNotify(5);
    adParams->SetValueWithoutNotify("3;1;level_end");
    audioParams->SetValueWithoutNotify(options.audioParams);
    Engine::SceneObject* root = Engine::SceneObject::Create("Integrations");
    // Switched off before the first component is added, so that every reference below is in place
    // when the components wake.
    root->SetActive(false);
    hub = root->AddComponent<IntegrationManager>();
    hub->_levelNumber.SetReference(levelNumber);

    Engine::SceneObject* a = Engine::SceneObject::Create("Analytics");
    a->transform()->SetParent(root->transform());
    analytics = a->AddComponent<AnalyticsManager>();
    analytics->_levelStarted.SetReference(levelStarted);
    analytics->_currentLevelNumber.SetReference(levelNumber);

    if (options.withAudio) {
      Engine::SceneObject* adsObject = Engine::SceneObject::Create("Ads");
      adsObject->transform()->SetParent(root->transform());
      ads = adsObject->AddComponent<AdsManager>();
      ads->_rawParams.SetReference(adParams);
      Engine::SceneObject* audioObject = Engine::SceneObject::Create("Audio");
      audioObject->transform()->SetParent(adsObject->transform());
      audio = audioObject->AddComponent<OdeeoAudioIntegrator>();
      audio->_appKey = "audio-app-key-1234";
      audio->_interstitialID = "icon_inter";
      audio->_rawInterParams.SetReference(audioParams);
      if (options.withAnchor) {
        Engine::SceneObject* anchorObject = Engine::SceneObject::Create("IconAnchor");
        // The anchor object gets no parent, so it stands outside the hub and does not depend on
        // the root being active.
        anchor = anchorObject->AddComponent<Platform::Odeeo::IconAnchor>();
        audio->_interAnchorRef.SetDirectReference(anchor.Get());
      }
    }
    // Checked first because calling an empty std::function throws. The callback gets the root
    // while it is still inactive, so its services wake together with the others.
    if (options.addChildren) options.addChildren(root);
    root->SetActive(true);
  }
  AnalyticsManager& Analytics() { return *analytics.Get(); }
  // Only for a hub built with withAudio; otherwise the reference is empty and there is nothing to
  // return.
  OdeeoAudioIntegrator& Audio() { return *audio.Get(); }
  void StartLevel() { levelStarted->Invoke(); }
};

}  // namespace GameIntTest
