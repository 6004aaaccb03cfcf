#pragma once
// The game's analytics service: level start, failure and win with the run's
// shot and kill counters go to the SDK's common game events and to
// GameAnalytics progression and design events (a won level also to the
// attribution service); opened menus send screen events; the audio-ad life
// and its revenue go to Ondrix, the attribution client and Firebase; A/B
// values go to Ondrix. Nothing leaves before the SDK has started: until then
// each event's values are held, in order, and sent once it is ready.
//
// MenuLogReceiver, on a menu, reports the menu's opening as a screen.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "integrations/analytics/event_value.hpp"
#include "integrations/game/integration_manager.hpp"
#include "platform/odeeo/audio_ads_client.hpp"

namespace Tarnwick::SceneManagement::Runtime {
class WorldGraphManager;
class SceneHandle;
}  // namespace Tarnwick::SceneManagement::Runtime

namespace Game::Scripts::Integrations {

class OdeeoAudioIntegrator;

class AnalyticsManager final : public IntegrationService {
  ENGINE_OBJECT(AnalyticsManager, IntegrationService)
 public:
  using EventProperties = VelmoraSDK::Module::Analytics::EventProperties;

  // Authored: the game-events model's level-started event, and the current level number.
  Tarnwick::MVVM::Runtime::Event<> _levelStarted;
  Tarnwick::MVVM::Runtime::Property<int> _currentLevelNumber;

  void Init(IntegrationManager& root) override;
  // One Ondrix A/B-properties call with the values (remote key -> value).
  void SendABValues(const EventProperties& values);
  // A screen event; with the level number it waits until a level manager exists.
  void MenuShown(std::string_view menuName, bool sendLevelNumber);
  // Runs the action once the SDK has started: at once when it has and
  // nothing is held, else after what is held, in order.
  void WaitForVelmora(std::function<void()> action);

  bool IsSdkReady() const { return _isSdkReady; }
  bool IsLevelStarted() const { return _isLevelStarted; }
  int ShotsCount() const { return _shotsCount; }
  int KillsCount() const { return _killsCount; }
  int AudioAdCounter() const { return _audioAdCounter; }
  // "Level_7".
  static std::string ProgressionName(int level);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct ScreenLog {
    std::string name;
    bool sendLevelNumber = false;
  };
  struct UnitSubscription {
    std::string id;
    std::vector<Engine::EventToken> tokens;
  };

  void OnVelmoraInitialized();
  void OnLevelStarted();
  void OnLevelLoaded(Tarnwick::SceneManagement::Runtime::WorldGraphManager* manager,
                     Tarnwick::SceneManagement::Runtime::SceneHandle* handle, Engine::Scene scene);
  void OnShot();
  void OnKill();
  void OnCharacterDied(Runtime::Characters::DamagableCharacter*, const Runtime::Characters::DamageResult&) { OnKill(); }
  void OnBeforeLevelCompletion(Tarnwick::SceneManagement::Runtime::WorldGraphManager* manager,
                               Tarnwick::SceneManagement::Runtime::SceneHandle* handle, Engine::Scene scene);
  void OnBeforeLevelReload(Tarnwick::SceneManagement::Runtime::WorldGraphManager* manager,
                           Tarnwick::SceneManagement::Runtime::SceneHandle* handle, Engine::Scene scene);
  void LevelStart();
  void LevelFailed(bool isRestart);
  void LevelWin();
  void NotifySingleLevelAchieved(int level);
  int CurrentLevelNumber() const;
  void ReportScreen(const ScreenLog& log);
  Engine::Routine SendWhenSdkReady();
  Engine::Routine SendWhenLevelManagerExists();
  void ResumeWaits();

  // Audio ads.
  void SubscribeAudioEvents();
  void OnAdInitialized(const std::string& adUnitId);
  std::string interstitialPlacement() const;
  void SendOndrix(std::string_view eventName, EventProperties properties);
  EventProperties AudioProperties() const;
  EventProperties AudioShowProperties() const;
  void OnAudioImpression(const Platform::Odeeo::ImpressionData& data);

  bool _isSdkReady = false;
  bool _isLevelStarted = false;
  std::string _levelName;
  int _shotsCount = 0;
  int _killsCount = 0;
  std::deque<ScreenLog> _pendingScreenLogs;
  std::deque<std::function<void()>> _heldEvents;
  Engine::RoutineHandle _sdkWait, _levelManagerWait;
  Engine::Ref<OdeeoAudioIntegrator> _audioIntegrator;
  std::shared_ptr<Platform::Odeeo::IAudioAdsClient> _audioClient;
  Engine::EventToken _audioSuccessToken, _audioFailureToken, _startToken, _adInitializedToken, _tryShowToken;
  std::vector<UnitSubscription> _unitSubscriptions;
  int _audioAdCounter = 1;
  bool _listening = false;
  bool _waitingForSdk = false;
};

class MenuLogReceiver final : public Engine::Component {
  ENGINE_OBJECT(MenuLogReceiver, Engine::Component)
 public:
  // Authored: the screen name (empty: no event) and whether the level number goes with it.
  std::string _name;
  bool _isLogLevelNumber = false;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnOpened();
  void OnClosed();

  Engine::Ref<AnalyticsManager> _analyticsManager;
  Engine::RoutineHandle _pending;
};

}  // namespace Game::Scripts::Integrations
