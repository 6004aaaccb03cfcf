#pragma once
// Schedules the daily local notification once the publisher SDK has
// started, with a text pair picked at random; the debug content pushes any
// entry at once.

#include <string>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "meta/notifications/notifications.hpp"

namespace Game::Scripts::Runtime::Notifications {

class NativeNotificationsController : public Engine::Component {
  ENGINE_OBJECT(NativeNotificationsController, Engine::Component)
 public:
  NativeNotificationsController() = default;

  // Only the first time: schedules the daily notification.
  void OnVelmoraInitialized();
  // The entry at the index (clamped), fired at once.
  void DebugPush(int index);

  bool Scheduled() const { return scheduled_; }
  const std::string& Title() const { return title_; }
  const std::string& Body() const { return body_; }

  void Start() override;
  void OnDestroy() override;

  // Authored.
  Engine::Ref<NotificationsStorage> _notificationsStorage;
  Engine::Ref<NotificationScheduler> _androidNotificationsController;
  // The other phone platform's scheduler; this build never calls it.
  Engine::Ref<Engine::Component> _iosNotificationsController;

 private:
  void Run(std::optional<int> index, bool pushNow);

  std::string title_;
  std::string body_;
  bool scheduled_ = false;
  Engine::EventToken initializedToken_;
  bool subscribed_ = false;
};

}  // namespace Game::Scripts::Runtime::Notifications
