#pragma once
// The game's daily local notification: the texts and the local time it
// fires at (NotificationsStorage), and the one component through which every
// call to the phone's notification service goes (NotificationScheduler).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"

namespace Game::Scripts::Runtime::Notifications {

// Localisation terms of one notification.
struct NotificationData {
  ENGINE_TYPE(NotificationData)
 public:
  std::string Title;
  std::string Body;
};

class NotificationsStorage : public Engine::Asset {
  ENGINE_OBJECT(NotificationsStorage, Engine::Asset)
 public:
  NotificationsStorage() = default;

  int NotificationsAmount() const { return static_cast<int>(_notificationsData.size()); }
  // The translated (title, body) of the entry at the index clamped into the
  // list, or of one chosen at random without an index. Nothing (logged) for
  // an empty list. Right-to-left texts are prepared for display.
  std::optional<std::pair<std::string, std::string>> GetNotificationData(std::optional<int> index = {}) const;

  // Authored: the local time of the daily notification, and the texts.
  int Hour = 0;
  int Minute = 0;
  std::vector<NotificationData> _notificationsData;

 private:
  // A term without a translation reads as itself.
  std::string Translate(const std::string& term) const;
};

struct NotificationConstruct {
  std::string Title;
  std::string Body;
  int Hour = 0;
  int Minute = 0;
};

class NotificationScheduler : public Engine::Component {
  ENGINE_OBJECT(NotificationScheduler, Engine::Component)
 public:
  static constexpr const char* ChannelId = "daily_notifications";
  static constexpr const char* ChannelName = "Daily reminders";
  static constexpr const char* ChannelDescription = "A daily reminder to come back to the game";

  NotificationScheduler() = default;

  // Run as a routine of the caller: asks for permission and waits for the
  // answer (whatever it is), cancels what was scheduled, registers the
  // channel, then sends the notification. With pushNow it fires at once and
  // does not repeat; otherwise it fires today at Hour:Minute local time, or
  // tomorrow when that is past, and repeats daily. A construct with no text,
  // or an hour or minute out of range, schedules nothing (logged).
  static Engine::Routine Schedule(NotificationConstruct construct, bool pushNow);
};

}  // namespace Game::Scripts::Runtime::Notifications
