/*
 * Waits for the publisher SDK, then starts a coroutine that schedules one notification with a text
 * from the storage. Start either goes ahead at once or leaves a callback on the initialisation
 * event; both ways lead to OnVelmoraInitialized, which lets only the first call through. Run
 * serves both this path and DebugPush, and keeps the chosen text for the getters.
 */
#include "integrations/game/notifications/native_notifications_controller.hpp"

#include "engine/log.hpp"
#include "integrations/sdk/velmora.hpp"

namespace Game::Scripts::Runtime::Notifications {

ENGINE_REGISTER(NativeNotificationsController, "Game.Scripts.Runtime.Notifications.NativeNotificationsController",
                "Game.Scripts.Runtime",
                .Field("_notificationsStorage", &NativeNotificationsController::_notificationsStorage)
                .Field("_androidNotificationsController", &NativeNotificationsController::_androidNotificationsController)
                .Field("_iosNotificationsController", &NativeNotificationsController::_iosNotificationsController))

using VelmoraSDK::Velmora;

void NativeNotificationsController::Start() {
  if (Velmora::IsInitialized()) {
    OnVelmoraInitialized();
    return;
  }
  Engine::Ref<NativeNotificationsController> self = this;
  // The callback holds a reference, so a call that comes after the controller is gone does
  // nothing.
  initializedToken_ = Velmora::OnInitialized().Add([self] {
    if (NativeNotificationsController* controller = self.Get()) controller->OnVelmoraInitialized();
  });
  subscribed_ = true;
}

void NativeNotificationsController::OnDestroy() {
  if (subscribed_) Velmora::OnInitialized().Remove(initializedToken_);
  subscribed_ = false;
}

void NativeNotificationsController::OnVelmoraInitialized() {
  if (scheduled_) return;
  // Set before Run, so the one attempt counts as made even if Run stops early for want of a
  // storage, a text or a scheduler.
  scheduled_ = true;
  Run({}, false);
}

void NativeNotificationsController::DebugPush(int index) { Run(index, true); }

void NativeNotificationsController::Run(std::optional<int> index, bool pushNow) {
  const NotificationsStorage* storage = _notificationsStorage.Get();
  if (!storage) {
    Engine::Debug::LogError("NativeNotificationsController: no notifications storage; nothing is scheduled", this);
    return;
  }
  auto texts = storage->GetNotificationData(index);
  if (!texts) return;
  title_ = texts->first;
  body_ = texts->second;
  // Schedule is called on the class, so this reference only decides whether scheduling takes
  // place. The title and body are already stored by then and can be read either way.
  if (!_androidNotificationsController.Get()) {
    Engine::Debug::LogError("NativeNotificationsController: no scheduler; nothing is scheduled", this);
    return;
  }
  StartCoroutine(NotificationScheduler::Schedule({title_, body_, storage->Hour, storage->Minute}, pushNow));
}

}  // namespace Game::Scripts::Runtime::Notifications
