/*
 * Picks the texts of the daily notification and hands them to the phone's notification service.
 * NotificationsStorage resolves an entry into a translated title and body, and
 * NotificationScheduler turns a finished construct into a service call. The two do not call each
 * other: the caller copies the texts and the time into a NotificationConstruct and runs Schedule
 * as a routine. Schedule makes its checks before it touches the service, so a rejected construct
 * leaves earlier notifications as they were.
 */
#include "meta/notifications/notifications.hpp"

#include <algorithm>

#include "engine/local_date_time.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "platform/localization/localization.hpp"
#include "platform/notifications/local_notifications.hpp"

namespace Game::Scripts::Runtime::Notifications {

ENGINE_REGISTER(NotificationData, "Game.Scripts.Runtime.Notifications.NotificationData", "Game.Scripts.Runtime",
                .Field("Title", &NotificationData::Title)
                .Field("Body", &NotificationData::Body))
ENGINE_REGISTER(NotificationsStorage, "Game.Scripts.Runtime.Notifications.NotificationsStorage", "Game.Scripts.Runtime",
                .Field("Hour", &NotificationsStorage::Hour)
                .Field("Minute", &NotificationsStorage::Minute)
                .Field("_notificationsData", &NotificationsStorage::_notificationsData))
ENGINE_REGISTER(NotificationScheduler, "Game.Scripts.Runtime.Notifications.NotificationScheduler",
                "Game.Scripts.Runtime", )

namespace Service = Platform::Notifications;
using Platform::Localization::LocalizationManager;

std::optional<std::pair<std::string, std::string>> NotificationsStorage::GetNotificationData(
    std::optional<int> index) const {
  // The early return for an empty list also protects the clamp below, whose upper bound would be
  // -1, less than its lower bound.
  const int count = NotificationsAmount();
  if (count == 0) {
    Engine::Debug::LogError("NotificationsStorage: no notification texts; nothing to schedule", this);
    return {};
  }
  // With 3 entries, index 7 gives entry 2 and index -1 gives entry 0. The random draw has to stay
  // below count, because the list is then indexed without a check.
  const int at = index ? std::clamp(*index, 0, count - 1) : Engine::Random::Shared().Range(0, count);
  const NotificationData& data = _notificationsData[static_cast<std::size_t>(at)];
  return std::make_pair(Translate(data.Title), Translate(data.Body));
}

// Title and body are looked up separately, so one may appear translated while the other shows its
// term.
std::string NotificationsStorage::Translate(const std::string& term) const {
  std::string text;
  if (LocalizationManager::TryGetTranslation(term, text)) return text;
  // A missing translation would send an empty notification; the term reads better.
  Engine::Debug::LogWarning("NotificationsStorage: no translation of \"" + term + "\"", this);
  return term;
}

// The construct is taken by value because the routine outlives the call: a reference could dangle
// after the first co_await.
Engine::Routine NotificationScheduler::Schedule(NotificationConstruct construct, bool pushNow) {
  if (construct.Title.empty() && construct.Body.empty()) {
    Engine::Debug::LogError("NotificationScheduler: the notification has no text; nothing is scheduled");
    co_return;
  }
  if (construct.Hour < 0 || construct.Hour > 23 || construct.Minute < 0 || construct.Minute > 59) {
    Engine::Debug::LogErrorFormat("NotificationScheduler: {:02}:{:02} is no time of day; nothing is scheduled",
                                  construct.Hour, construct.Minute);
    co_return;
  }
  std::shared_ptr<Service::ILocalNotifications> client = Service::Client();
  if (!client) {
    Engine::Debug::LogWarning("NotificationScheduler: this platform has no local notifications");
    co_return;
  }

  // The answer is not examined: without permission the phone drops the notification itself.
  std::shared_ptr<Service::IPermissionRequest> request = client->RequestPermission();
  while (request->Status() == Service::PermissionStatus::RequestPending) co_await Engine::NextFrame{};

  // Placed after the permission wait and before the send, so repeated calls do not pile up daily
  // notifications. It runs for pushNow too, so an immediate notification also removes a scheduled
  // daily one.
  client->CancelAllScheduledNotifications();
  co_await Engine::NextFrame{};

  client->RegisterNotificationChannel({ChannelId, ChannelName, ChannelDescription, 3});
  co_await Engine::NextFrame{};

  Service::Notification notification;
  notification.title = construct.Title;
  notification.text = construct.Body;
  // Read after all the waiting above, so a slow answer to the permission request cannot make the
  // time stale.
  const Engine::LocalDateTime now = Engine::LocalDateTime::Now();
  if (pushNow) {
    notification.fireTime = now;
  } else {
    Engine::LocalDateTime fire = now.Date().AddSeconds(construct.Hour * 3600 + construct.Minute * 60);
    // For 18:30 the offset is 66600 seconds from midnight. At 18:31 the first firing moves to
    // tomorrow; at exactly 18:30:00 it stays today, since the comparison is strict.
    if (now > fire) fire = fire.AddDays(1);
    notification.fireTime = fire;
    notification.repeatInterval = std::chrono::seconds(Engine::LocalDateTime::SecondsPerDay);
  }
  client->SendNotification(notification, ChannelId);
  co_await Engine::NextFrame{};
}

}  // namespace Game::Scripts::Runtime::Notifications
