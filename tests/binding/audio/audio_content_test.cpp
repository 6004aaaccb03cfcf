/*
 * Writes a small audio project as JSON, boots the player on it and plays one sound, to show that a
 * manager, its events and its channel switch can come from content alone. The settings asset names
 * the manager, which in turn names the mixer, the group, the data model and the switch's property.
 * After the first frame the test looks the same assets up by path, invokes the event found in the
 * model, then cancels the sound through its authored canceller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "binding/models/members.hpp"
#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "binding/audio/audio_manager.hpp"

using namespace Tarnwick::Core::Runtime::Audio;
namespace MVVM = Tarnwick::MVVM::Runtime;

namespace {

// Assets refer to each other by path without the .json ending, while a member inside a model is
// referred to by its GUID.
TEST(AudioContent, AManagerAndItsEventsAreAuthoredInContent) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(Engine::Application::persistentDataPath()) / "content";
  fs::create_directories(dir / "audio");
  // The stream is a temporary, so each file is flushed and closed by the end of its statement,
  // before the project is loaded. It cannot make folders, hence create_directories first.
  const auto write = [&](const char* file, const char* text) { std::ofstream(dir / file) << text; };
  // Only the settings asset is listed; the others are reached through references that start from
  // it.
  write("project.json", R"({"scenes": [], "assets": ["audio/subsystems"]})");
  write("audio/subsystems.json", R"({"type": "Tarnwick.Common.Runtime.SubSystemsProjectSettings",
       "fields": {"_subSystems": [{"asset": "audio/manager"}]}})");
  write("audio/mixer.json", R"({"type": "Engine.AudioMixer",
       "fields": {"exposedParameters": [{"name": "MusicVolume", "value": 0}]}})");
  write("audio/sfx.json", R"({"type": "Engine.AudioMixerGroup", "name": "Sfx", "fields": {"mixer": {"asset": "audio/mixer"}}})");
  write("audio/hit.json", R"({"type": "Engine.AudioClip", "fields": {"length": 0.5}})");
  write("audio/stop_all.json", R"({"type": "Tarnwick.Core.Runtime.Audio.AudioCancellerObject"})");
  // Both ends of the volume range are 0.5, so the drawn volume is exact and can be compared below.
  write("audio/sounds.json", R"({"type": "Tarnwick.MVVM.Runtime.DataModel", "name": "Sounds",
       "fields": {"_members": [
         {"type": "Tarnwick.Core.Runtime.Audio.AudioEvent",
          "fields": {"name": "Hit", "_guid": {"_guid": "0f8f2a52-46c4-4bb9-9f1b-0c1f2d9a7a10"},
                     "Preset": {"_clips": [{"asset": "audio/hit"}], "_volume": [0.5, 0.5],
                                "_mixerGroup": {"asset": "audio/sfx"},
                                "_overrideSourceSettings": {"Enabled": false, "Value": null},
                                "_cancellers": [{"asset": "audio/stop_all"}]}}},
         {"type": "Tarnwick.MVVM.Runtime.Members.BoolProperty",
          "fields": {"name": "MusicOn", "_guid": {"_guid": "2b0f7f11-7d0c-4d2e-8f57-7e4b3c1b9d20"}, "_value": true}}]}})");
  // The switch's member GUID must equal that of MusicOn above. MusicOn is true, which selects the
  // second end of the range [-80, 0], so MusicVolume becomes 0.
  write("audio/manager.json", R"({"type": "Tarnwick.Core.Runtime.Audio.AudioManager", "name": "AudioManager",
       "fields": {"_mixer": {"asset": "audio/mixer"}, "_groups": [{"asset": "audio/sfx"}],
                  "_dataModelsWithEvents": [{"asset": "audio/sounds"}],
                  "_settings": [{"channelEnabled": {"_mode": "Property", "_property": {"_property":
                                   {"model": {"asset": "audio/sounds"}, "member": "2b0f7f11-7d0c-4d2e-8f57-7e4b3c1b9d20"}}},
                                 "parameter": "MusicVolume", "range": [-80, 0]}]}})");

  Engine::Player::Current().Boot([&] { Engine::Content::LoadProject(dir); });
  Engine::Player::Current().RunFrame();

  auto* manager = Engine::Content::Load<AudioManager>("audio/manager");
  auto* mixer = Engine::Content::Load<Engine::AudioMixer>("audio/mixer");
  // Starts at 1 so that the 0 expected below has to come from the mixer.
  float music = 1.f;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
  EXPECT_EQ(music, 0.f) << "the bound switch is on";

  auto* sounds = Engine::Content::Load<MVVM::DataModel>("audio/sounds");
  std::shared_ptr<AudioEvent> hit;
  // The model mixes member kinds; the cast gives null for the BoolProperty and leaves the event.
  for (const auto& member : *sounds)
    if (auto event = std::dynamic_pointer_cast<AudioEvent>(member)) hit = event;
  ASSERT_NE(hit, nullptr);
  hit->Invoke();
  Engine::AudioSource* source = AudioManager::LastAudioSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->volume, 0.5f);
  EXPECT_EQ(source->clip.Get(), Engine::Content::Load<Engine::AudioClip>("audio/hit"));

  // Cancelling only marks the canceller; the next frame stops the source and moves it to the free
  // list, which then holds one.
  Engine::Content::Load<AudioCancellerObject>("audio/stop_all")->Cancel();
  Engine::Player::Current().RunFrame();
  EXPECT_FALSE(source->isPlaying()) << "stopped by its authored canceller";
  EXPECT_EQ(manager->PoolOf(Engine::Content::Load<Engine::AudioMixerGroup>("audio/sfx"))->innerPool().size(), 1u);
}

}  // namespace
