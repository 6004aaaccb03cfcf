#pragma once
// The audio subsystem: plays the configured audio events through a small
// pool of sources per mixer group, and maps channel switches (booleans,
// usually bound to data-model properties) to mixer parameters.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "binding/models/data_model.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "binding/audio/audio_event.hpp"
#include "binding/audio/audio_source_pool.hpp"
#include "framework/core/subsystems.hpp"

namespace Tarnwick::Core::Runtime::Audio {

class AudioManager final : public Common::Runtime::SubSystem {
  ENGINE_OBJECT(AudioManager, Common::Runtime::SubSystem)
 public:
  // One channel switch.
  struct Settings {
    ENGINE_TYPE(Settings)
   public:
    // In property mode with no property until content assigns one.
    MVVM::Runtime::ValueProvider<bool> channelEnabled;
    // An exposed parameter of the mixer.
    std::string parameter;
    // The value for off, then the value for on.
    Engine::Vector2 range{-100.f, 100.f};
  };

  AudioManager();

  void Init() override {}
  // Starts up on the host's first frame and runs the pass every frame.
  void SetupRefrences(Common::Runtime::IUpdater& updater) override;
  // Unsubscribes from the audio events and the channel switches.
  void Destory() override;

  // Plays one raised audio event. An event whose mixer group has no pool
  // (none included) raises InvalidOperationError
  // "AudioMixerGroup {group} not assigned in {manager}" and plays nothing.
  void Play(const AudioEventData& data);

  // Sets every channel's parameter from its switch.
  void ApplySettings();

  // The source used by the most recent play.
  static Engine::AudioSource* LastAudioSource();

  // The pool of a group; none when the group has none.
  AudioSourcePool* PoolOf(const Engine::AudioMixerGroup* group) const;

  // Authored.
  Engine::Ref<Engine::AudioMixer> _mixer;
  std::vector<Engine::Ref<Engine::AudioMixerGroup>> _groups;
  std::vector<Settings> _settings;
  std::vector<MVVM::Runtime::Event<AudioEventData>> _events;
  std::vector<Engine::Ref<MVVM::Runtime::DataModel>> _dataModelsWithEvents;

  // Made at start-up: the persistent "audio" and one pool per group.
  Engine::Ref<Engine::Transform> _audioSourcesParent;
  std::vector<std::pair<Engine::Ref<Engine::AudioMixerGroup>, std::unique_ptr<AudioSourcePool>>> _audioSourcesPools;

 private:
  static constexpr std::int32_t kSourcesPerGroup = 10;

  void StartUp();
  void Tick();
  void Subscribe(const std::shared_ptr<AudioEvent>& event);
  static bool CanRead(const Settings& settings);

  std::vector<IAudioEventCanceller*> _cancellers;  // scratch of the pass
  std::vector<std::weak_ptr<AudioEvent>> subscribedEvents_;
  std::vector<std::shared_ptr<MVVM::Runtime::Property<bool>>> subscribedSwitches_;
};

}  // namespace Tarnwick::Core::Runtime::Audio
