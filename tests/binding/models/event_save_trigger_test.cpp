/*
 * Checks that raising an event member makes the save system write its file while the system is set
 * up, and that raising it after Destory writes nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "binding/models/event_save_trigger.hpp"
#include "engine/application.hpp"
#include "framework/saving/save_system.hpp"
#include "model_helpers.hpp"

using namespace ModelTests;

namespace {

TEST(EventSaveTriggerTest, RaisingTheEventSavesEverything) {
  auto event = Member<Runtime::VoidEvent>("level-done");
  auto* model = Model("events", {event});
  auto trigger = std::make_shared<Runtime::EventSaveTrigger>();
  trigger->_event.SetReference(event);
  EXPECT_TRUE(trigger->_event.HasReference());
  (void)model;

  auto* system = Engine::Asset::CreateInstance<Tarnwick::Saving::Runtime::SaveSystem>();
  // Init has to get past a null trigger and one whose event has no reference, and still subscribe
  // the first.
  system->_saveTriggers = {trigger, nullptr, std::make_shared<Runtime::EventSaveTrigger>()};
  system->Init();
  const auto file = std::filesystem::path(Engine::Application::persistentDataPath()) / "saves/save/STATIC_CONTAINER.save";
  EXPECT_FALSE(std::filesystem::exists(file)) << "start-up saves nothing";
  event->Invoke();
  EXPECT_TRUE(std::filesystem::exists(file));
  // Without this the file from the first save would still be there, and the last check could not
  // detect a second one.
  std::filesystem::remove(file);
  system->Destory();
  event->Invoke();
  EXPECT_FALSE(std::filesystem::exists(file)) << "unsubscribed on Destory";
}

}  // namespace
