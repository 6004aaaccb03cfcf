/*
 * Imitates the phone's local notifications in memory: permission requests are answered after a set
 * number of frames, and accepted notifications go into a list. A channel has to be registered
 * before a notification names it, or the notification is dropped. Calls are recorded before they
 * take effect, so a dropped notification leaves an entry too. The permission answer plays no part
 * in sending.
 */
#include "platform/notifications/local_notifications.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Notifications {

std::string_view ToString(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::RequestPending: return "RequestPending";
    case PermissionStatus::Allowed: return "Allowed";
    case PermissionStatus::Denied: return "Denied";
  }
  // Reached only by a value outside the enum, such as one cast from a number.
  return "RequestPending";
}

namespace {

// Pending until its frame comes, then the configured answer.
class PermissionRequest final : public IPermissionRequest {
 public:
  PermissionRequest(std::uint64_t answerFrame, PermissionStatus answer) : answerFrame_(answerFrame), answer_(answer) {}
  // Worked out from the frame counter on each call, so nothing has to update the request. Asked at
  // frame 100 with a delay of 1, it is pending during 100 and answered from 101; a delay of 0
  // answers at once.
  PermissionStatus Status() const override {
    return Engine::Time::frameCount() >= answerFrame_ ? answer_ : PermissionStatus::RequestPending;
  }

 private:
  std::uint64_t answerFrame_;
  PermissionStatus answer_;
};

class LocalNotificationsStandIn final : public ILocalNotifications, Services::StandIn {
 public:
  // Only the exact text "Denied" denies; other texts allow. The delay is held within 0 to 600, so
  // -5 becomes 0 and cannot wrap to a huge number in the unsigned cast of RequestPermission.
  LocalNotificationsStandIn()
      : StandIn(std::string(ClientName), "notifications"),
        answer_(Answer<std::string>({"permission"}, "Allowed") == "Denied" ? PermissionStatus::Denied
                                                                             : PermissionStatus::Allowed),
        answerAfterFrames_(std::clamp(Answer<int>({"answerAfterFrames"}, 1), 0, 600)) {}

  std::shared_ptr<IPermissionRequest> RequestPermission() override {
    Record("RequestPermission");
    return std::make_shared<PermissionRequest>(
        Engine::Time::frameCount() + static_cast<std::uint64_t>(answerAfterFrames_), answer_);
  }

  void CancelAllScheduledNotifications() override {
    // The count is taken before the list is cleared. Channels and the id counter survive a cancel.
    Record("CancelAllScheduledNotifications", {{"cancelled", scheduled_.size()}});
    scheduled_.clear();
  }

  void RegisterNotificationChannel(const NotificationChannel& channel) override {
    Record("RegisterNotificationChannel", {{"id", channel.id},
                                           {"name", channel.name},
                                           {"description", channel.description},
                                           {"importance", channel.importance}});
    // Only the id is kept, and once; registering it again just adds a record.
    if (std::find(channels_.begin(), channels_.end(), channel.id) == channels_.end()) channels_.push_back(channel.id);
  }

  int SendNotification(const Notification& notification, std::string_view channelId) override {
    nlohmann::ordered_json args = {{"title", notification.title},
                                   {"text", notification.text},
                                   {"fireTime", notification.fireTime.ToText()},
                                   {"channel", channelId}};
    // The key is present in each entry, with null for a notification that does not repeat.
    args["repeatSeconds"] = notification.repeatInterval ? nlohmann::ordered_json(notification.repeatInterval->count())
                                                        : nlohmann::ordered_json(nullptr);
    Record("SendNotification", std::move(args));
    if (std::find(channels_.begin(), channels_.end(), channelId) == channels_.end()) {
      Engine::Debug::LogError("Local notifications: channel \"" + std::string(channelId) +
                              "\" is not registered; the notification is dropped");
      // Ids start at 1, so -1 cannot be mistaken for one.
      return -1;
    }
    scheduled_.push_back({nextId_, std::string(channelId), notification});
    // The stored entry and the caller get the same id. Ids are not reused after a cancel: send
    // two, cancel, and the next is 3.
    return nextId_++;
  }

  std::vector<ScheduledNotification> Scheduled() const override { return scheduled_; }

 private:
  PermissionStatus answer_;
  int answerAfterFrames_;
  std::vector<std::string> channels_;
  std::vector<ScheduledNotification> scheduled_;
  int nextId_ = 1;
};

}  // namespace

PLATFORM_STAND_IN(ILocalNotifications, LocalNotificationsStandIn)

std::shared_ptr<ILocalNotifications> Client() { return Services::Clients::Get<ILocalNotifications>(); }

}  // namespace Platform::Notifications
