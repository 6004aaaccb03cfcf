// The daily notification is scheduled once, after the publisher SDK started.
#include <gtest/gtest.h>

#include "engine/player.hpp"
#include "integrations/game/notifications/native_notifications_controller.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/notifications/local_notifications.hpp"
#include "platform/services/call_record.hpp"

namespace {

using namespace Game::Scripts::Runtime::Notifications;
using Platform::Services::CallRecord;

void Frames(int count) { Engine::Player::Current().RunFrames(count); }

// A scheduler and a controller on one inactive object, so a test can decide whether the SDK starts
// before or after the controller does.
class Controller : public ::testing::Test {
 protected:
  void SetUp() override {
    storage = Engine::Asset::CreateInstance<NotificationsStorage>();
    storage->Hour = 19;
    storage->Minute = 30;
    // With a single entry the choice of text is fixed, which lets a test check the title.
    storage->_notificationsData = {{"Only title", "Only body"}};
    auto* object = Engine::SceneObject::Create("Notifications");
    object->SetActive(false);
    scheduler = object->AddComponent<NotificationScheduler>();
    controller = object->AddComponent<NativeNotificationsController>();
    controller->_notificationsStorage = storage;
    controller->_androidNotificationsController = scheduler;
  }
  // Counts every notification sent, including those cancelled later. The client's Scheduled list,
  // in contrast, holds what is still pending.
  static std::size_t Sent() {
    return CallRecord::Count(Platform::Notifications::ClientName, "SendNotification");
  }

  NotificationsStorage* storage = nullptr;
  NotificationScheduler* scheduler = nullptr;
  NativeNotificationsController* controller = nullptr;
};

TEST_F(Controller, AnSdkStartingAfterTheFirstFrameSchedulesOnceWhenItReports) {
  controller->gameObject()->SetActive(true);
  Frames(5);
  EXPECT_FALSE(controller->Scheduled());
  EXPECT_EQ(Sent(), 0u);
  // Starting the SDK takes some frames, so the tests run ten before relying on it.
  VelmoraSDK::Velmora::Initialize();
  Frames(10);
  ASSERT_TRUE(VelmoraSDK::Velmora::IsInitialized());
  EXPECT_TRUE(controller->Scheduled());
  EXPECT_EQ(Sent(), 1u);
  // Calls the handler a second time, as a repeated report from the SDK would, and expects no
  // further notification.
  controller->OnVelmoraInitialized();
  Frames(6);
  EXPECT_EQ(Sent(), 1u) << "once per run";
  const auto scheduled = Platform::Notifications::Client()->Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].notification.title, "Only title") << "one entry: every notification uses it";
  EXPECT_EQ(scheduled[0].notification.fireTime.Hour(), 19);
}

TEST_F(Controller, AnSdkAlreadyStartedSchedulesOnTheFirstFrameAndADebugPushReplacesIt) {
  // The SDK is up before the controller is activated, so its report has already passed and the
  // controller has to check the state for itself.
  VelmoraSDK::Velmora::Initialize();
  Frames(10);
  controller->gameObject()->SetActive(true);
  Frames(6);
  EXPECT_EQ(Sent(), 1u);
  controller->DebugPush(5);
  Frames(6);
  const auto scheduled = Platform::Notifications::Client()->Scheduled();
  ASSERT_EQ(scheduled.size(), 1u) << "the push cancelled the daily one";
  // The daily notification repeats and a push does not, so the missing interval shows which of the
  // two is pending.
  EXPECT_FALSE(scheduled[0].notification.repeatInterval);
}

TEST_F(Controller, NoTextsScheduleNothing) {
  storage->_notificationsData.clear();
  VelmoraSDK::Velmora::Initialize();
  Frames(10);
  controller->gameObject()->SetActive(true);
  Frames(6);
  // No method is named, so calls of every kind to the client are counted: without texts the
  // controller must not touch it at all.
  EXPECT_EQ(CallRecord::Calls(Platform::Notifications::ClientName).size(), 0u);
}

}  // namespace
