// The daily notification's schedule over a fixed local clock, and what the
// phone's service is told, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/local_date_time.hpp"
#include "meta/notifications/notifications.hpp"
#include "platform/notifications/local_notifications.hpp"
#include "platform/services/call_record.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::Notifications;
using Engine::LocalDateTime;
using Platform::Services::CallRecord;

// Runs the scheduler's coroutine on a scene object, with the clock under the test's control, and
// reads the results back from the notification client and its call record.
class Scheduling : public ::testing::Test {
 protected:
  void SetUp() override {
    // A zero offset makes local and UTC time equal, so the expected texts do not depend on the
    // time zone of the machine.
    Engine::LocalClock::SetUtcOffset([](Engine::LocalClock::TimePoint) { return 0L; });
    host = Engine::SceneObject::Create("Notifications")->AddComponent<NotificationScheduler>();
  }
  void SetNow(int year, int month, int day, int hour, int minute, int second = 0) {
    // FromCivil's result is dereferenced directly, so the arguments must form a real date and
    // time.
    const auto now = LocalDateTime::FromCivil(year, month, day, hour, minute, second)->ToTimePoint();
    // The source is called after SetNow has returned, hence the capture by value. Time stands
    // still until the next SetNow, even while frames run.
    Engine::LocalClock::SetSource([now] { return now; });
  }
  void Run(NotificationConstruct construct, bool pushNow = false) {
    // The coroutine needs a live component to run on, and the frames that follow carry it through
    // its later steps. Without them only the permission request would have been made.
    host->StartCoroutine(NotificationScheduler::Schedule(std::move(construct), pushNow));
    Frames(6);
  }
  static std::vector<Platform::Notifications::ScheduledNotification> Scheduled() {
    return Platform::Notifications::Client()->Scheduled();
  }
  static std::vector<std::string> Methods() {
    std::vector<std::string> out;
    for (const auto& call : CallRecord::Calls(Platform::Notifications::ClientName)) out.push_back(call.method);
    return out;
  }

  NotificationScheduler* host = nullptr;
};

TEST_F(Scheduling, TheDailyNotificationFiresAtTheNextSetTimeAndRepeatsEveryDay) {
  struct Case {
    const char* name;
    int day, hour, minute, second;
    bool pushNow;
    const char* fires;
  };
  // The comparison goes down to the second. At 19:30:00 the set time still counts as today's,
  // while at 19:30:20 it has passed and the next one is a day later. From 23:59 on 31 December the
  // day, month and year all roll over, giving 01/01/2027.
  const Case cases[] = {
      {"before the time", 30, 18, 0, 0, false, "12/30/2026 19:30:00"},
      {"after the time", 30, 20, 0, 0, false, "12/31/2026 19:30:00"},
      {"at the minute itself", 30, 19, 30, 0, false, "12/30/2026 19:30:00"},
      {"later within the minute", 30, 19, 30, 20, false, "12/31/2026 19:30:00"},
      {"past it on the year's last day", 31, 23, 59, 0, false, "01/01/2027 19:30:00"},
      {"pushed now", 30, 18, 0, 5, true, "12/30/2026 18:00:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetNow(2026, 12, c.day, c.hour, c.minute, c.second);
    Run({"Come back", "Enemies are waiting", 19, 30}, c.pushNow);
    const auto scheduled = Scheduled();
    // The cases share one client, so a second entry here would be one left over from the case
    // before. The ASSERT also guards the index below.
    ASSERT_EQ(scheduled.size(), 1u) << "each scheduling cancels the one before";
    const auto& n = scheduled[0].notification;
    EXPECT_EQ(n.fireTime.ToText(), c.fires);
    EXPECT_EQ(n.title, "Come back");
    EXPECT_EQ(n.text, "Enemies are waiting");
    EXPECT_EQ(scheduled[0].channelId, NotificationScheduler::ChannelId);
    // A pushed notification fires at the current time, 18:00:05 in its case, and has no repeat.
    // The daily one repeats after 86400 seconds, which is 24 * 60 * 60.
    if (c.pushNow)
      EXPECT_FALSE(n.repeatInterval);
    else
      EXPECT_EQ(n.repeatInterval, std::chrono::seconds(86400));
  }
}

TEST_F(Scheduling, PermissionCancelChannelAndSendComeInOrderOnLaterFrames) {
  SetNow(2026, 12, 30, 9, 0);
  host->StartCoroutine(NotificationScheduler::Schedule({"T", "B", 19, 30}, false));
  // No frame has run yet: starting the coroutine executes it up to its first wait, so the
  // permission request is recorded at once.
  EXPECT_EQ(Methods(), (std::vector<std::string>{"RequestPermission"}));
  Frames(6);
  // Cancelling has to come before sending, or it would remove the new notification too. The
  // channel has to be registered before the send, because a notification on an unknown channel is
  // dropped.
  EXPECT_EQ(Methods(), (std::vector<std::string>{"RequestPermission", "CancelAllScheduledNotifications",
                                                 "RegisterNotificationChannel", "SendNotification"}));
  const auto channel = CallRecord::Calls(Platform::Notifications::ClientName, "RegisterNotificationChannel")[0].args;
  EXPECT_EQ(channel["id"], NotificationScheduler::ChannelId);
  EXPECT_EQ(channel["importance"], 3);
}

TEST_F(Scheduling, NoTextOrATimeOutOfTheDaySchedulesNothing) {
  SetNow(2026, 12, 30, 9, 0);
  // The first entry has a valid time but neither title nor body. The others have text and step
  // just outside the day: hours run from 0 to 23 and minutes from 0 to 59, so 24:00 is refused,
  // not read as midnight.
  const NotificationConstruct bad[] = {
      {"", "", 19, 30}, {"T", "B", 24, 0}, {"T", "B", -1, 0}, {"T", "B", 19, 60}, {"T", "B", 19, -5},
  };
  for (const NotificationConstruct& construct : bad) {
    // Packs the time into one number for the failure text: 24:00 shows as 2400 and 19:60 as 1960.
    SCOPED_TRACE(construct.Hour * 100 + construct.Minute);
    Run(construct);
  }
  // The refusal comes before the first call to the service, so the user is not even asked for
  // permission.
  EXPECT_TRUE(Methods().empty());
}

TEST(NotificationTexts, AnIndexIsClampedIntoTheListAndAnEmptyListGivesNothing) {
  auto* storage = Engine::Asset::CreateInstance<NotificationsStorage>();
  // The list is still empty, so both the call without an index and the one with index 0 must give
  // an empty result.
  EXPECT_FALSE(storage->GetNotificationData());
  EXPECT_FALSE(storage->GetNotificationData(0));
  storage->_notificationsData = {{"first title", "first body"}, {"second title", "second body"}};
  // With two entries the valid indices are 0 and 1: -3 is raised to 0 and 7 is lowered to 1.
  EXPECT_EQ(storage->GetNotificationData(-3)->first, "first title");
  EXPECT_EQ(storage->GetNotificationData(7)->second, "second body");
  // Without an index the storage chooses the entry itself. Repeating the call gives a choice
  // outside the list more chances to show up.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(storage->GetNotificationData());
}

TEST(NotificationService, ANotificationOnAnUnregisteredChannelIsDropped) {
  auto client = Platform::Notifications::Client();
  // The refusal is reported as the id -1, and nothing is added to the scheduled list.
  EXPECT_EQ(client->SendNotification({"T", "B", LocalDateTime(), {}}, "nowhere"), -1);
  EXPECT_TRUE(client->Scheduled().empty());
}

}  // namespace
