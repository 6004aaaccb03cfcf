// The consent-management stand-in: the thread its answers come on, the form
// the user closes, and the device values it leaves in the native preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/main_thread.hpp"
#include "engine/player.hpp"
#include "platform/consent/consent_client.hpp"
#include "platform/native/app_utility_plugin.hpp"

using namespace Platform::Consent;

namespace {

TEST(ConsentClientStandIn, AnswersComeOnTheMainThreadOnceAsked) {
  auto client = ConsentControl();
  ASSERT_TRUE(client);
  // A default id belongs to no thread, so it stands for "not answered yet" in the checks below.
  std::thread::id answeredOn;
  client->Update({}, [&](std::optional<FormError> error) {
    EXPECT_FALSE(error);
    answeredOn = std::this_thread::get_id();
  });
  EXPECT_NE(answeredOn, std::thread::id()) << "answered before the call returned";
  EXPECT_NE(answeredOn, std::this_thread::get_id()) << "on a thread of the client's own";

  client->RaiseAdEventsOnMainThread(true);
  // Cleared so that the first answer can't satisfy the checks on the second one, which has to wait
  // for a frame to run.
  answeredOn = {};
  client->Update({}, [&](std::optional<FormError>) { answeredOn = std::this_thread::get_id(); });
  EXPECT_EQ(answeredOn, std::thread::id()) << "not yet";
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST(ConsentClientStandIn, TheUsersCloseLeavesTheDeviceValues) {
  const auto folder = std::filesystem::path(Engine::Application::persistentDataPath()) / "answers";
  std::filesystem::create_directories(folder / "platform");
  // The file says NotRequired while the override below says Required, so the later status check
  // shows which of the two wins.
  std::ofstream(folder / "platform" / "consent.json")
      << R"({"status": "NotRequired", "deviceValues": {"IABTCF_TCString": "CP-1"}})";
  Engine::Content::SetFolder(folder);
  OverrideStatus(ConsentStatus::Required);
  auto client = ConsentControl();
  client->RaiseAdEventsOnMainThread(true);
  EXPECT_EQ(client->GetConsentStatus(), ConsentStatus::Unknown) << "unknown until updated";
  EXPECT_FALSE(client->IsConsentFormAvailable());
  // Update takes a null callback too; the status still changes once the frame has run.
  client->Update({}, nullptr);
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(client->GetConsentStatus(), ConsentStatus::Required) << "the command line's status";
  EXPECT_FALSE(client->CloseForm()) << "no form shown";

  int closed = 0;
  client->ShowPrivacyOptionsForm([&](std::optional<FormError> error) {
    EXPECT_FALSE(error);
    ++closed;
  });
  // Asked for while the first form is still open, so this request gets an error in the next frame
  // and the first callback keeps waiting.
  std::optional<FormError> second;
  client->ShowPrivacyOptionsForm([&](std::optional<FormError> error) { second = error; });
  Engine::Player::Current().RunFrame();
  ASSERT_TRUE(second) << "one form at a time";
  // Closing returns true because a form is showing, but its callback is delivered in the next
  // frame. By then the status is Obtained and the device values from the file can be read as
  // native preferences.
  ASSERT_TRUE(client->CloseForm());
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(client->GetConsentStatus(), ConsentStatus::Obtained);
  auto prefs = Platform::Services::Clients::Get<Platform::Native::INativeAppUtility>();
  EXPECT_EQ(prefs->GetPreferenceString("IABTCF_TCString"), "CP-1");
  // Set after `prefs` was fetched, and still found through it: the client reads the current
  // preferences, not a copy taken when it was made.
  Platform::Native::NativePreferences::Set("IABTCF_gdprApplies", 1);
  EXPECT_EQ(prefs->GetPreferenceInt("IABTCF_gdprApplies", -1), 1);
}

}  // namespace
