#pragma once
// The phone's local-notification service: a permission request whose status
// is polled, cancelling every scheduled notification of the game, channel
// registration, and sending a notification with its fire time and an
// optional repeat interval.
//
// The stand-in keeps what it would show and when (Scheduled()) and records
// every call. Answers: platform/notifications.json
//   { "permission": "Allowed",      // or "Denied"
//     "answerAfterFrames": 1 }      // frames the request stays pending
// A notification sent on a channel that was never registered is refused
// (logged, id -1), as the phone would drop it.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/local_date_time.hpp"

namespace Platform::Notifications {

inline constexpr std::string_view ClientName = "LocalNotifications";

enum class PermissionStatus { RequestPending, Allowed, Denied };
std::string_view ToString(PermissionStatus status);

class IPermissionRequest {
 public:
  virtual ~IPermissionRequest() = default;
  virtual PermissionStatus Status() const = 0;
};

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // default importance
};

struct Notification {
  std::string title;
  std::string text;
  // Local wall-clock time it fires at.
  Engine::LocalDateTime fireTime;
  std::optional<std::chrono::seconds> repeatInterval;
};

struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  Notification notification;
};

class ILocalNotifications {
 public:
  virtual ~ILocalNotifications() = default;
  virtual std::shared_ptr<IPermissionRequest> RequestPermission() = 0;
  virtual void CancelAllScheduledNotifications() = 0;
  virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
  // The notification's id, or -1 when it was refused.
  virtual int SendNotification(const Notification& notification, std::string_view channelId) = 0;
  // What is scheduled now, in sending order.
  virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

// The platform's client; none when it has no local notifications.
std::shared_ptr<ILocalNotifications> Client();

}  // namespace Platform::Notifications
