/*
 * Connects audio events and channel switches to the mixer. Start-up builds one source pool per
 * distinct mixer group, then subscribes to the events and switches. From then on a raised event
 * takes a source from its group's pool, and the per-frame tick lets the pools stop cancelled
 * sounds and free finished sources. The pools have to exist before an event is raised, because
 * Play throws for a group without one. Teardown undoes the subscriptions from the two lists
 * recorded at start-up.
 */
#include "binding/audio/audio_manager.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Tarnwick::Core::Runtime::Audio {

ENGINE_REGISTER(AudioManager::Settings, "Tarnwick.Core.Runtime.Audio.AudioManager+Settings", "Tarnwick.Core.Runtime",
                .Field("channelEnabled", &AudioManager::Settings::channelEnabled)
                .Field("parameter", &AudioManager::Settings::parameter)
                .Field("range", &AudioManager::Settings::range))
ENGINE_REGISTER(AudioManager, "Tarnwick.Core.Runtime.Audio.AudioManager", "Tarnwick.Core.Runtime",
                .Field("_mixer", &AudioManager::_mixer)
                .Field("_groups", &AudioManager::_groups)
                .Field("_settings", &AudioManager::_settings)
                .Field("_events", &AudioManager::_events)
                .Field("_dataModelsWithEvents", &AudioManager::_dataModelsWithEvents))

namespace {
// One slot shared by all managers, so LastAudioSource reports the latest play of whichever manager
// played last.
Engine::Ref<Engine::AudioSource>& LastSource() {
  static Engine::Ref<Engine::AudioSource> source;
  return source;
}
ENGINE_STATIC_RESET([] { LastSource().Reset(); })

std::string Tag(const AudioManager& manager, std::string_view message) {
  return fmt::format("{0}: {1}", manager.name(), message);
}
}  // namespace

AudioManager::AudioManager() {
  Settings placeholder;
  placeholder.parameter = "empty";
  placeholder.range = Engine::Vector2(-80.f, 0.f);
  _settings.push_back(std::move(placeholder));
}

Engine::AudioSource* AudioManager::LastAudioSource() { return LastSource().Get(); }

void AudioManager::SetupRefrences(Common::Runtime::IUpdater& updater) {
  updater.onStart().Add(this, &AudioManager::StartUp);
  updater.onUpdate().Add(this, &AudioManager::Tick);
}

void AudioManager::StartUp() {
  Engine::SceneObject* root = Engine::SceneObject::Create("audio");
  // The pool holders become children of this object, so they and their sources survive scene loads
  // with it.
  Engine::DontDestroyOnLoad(root);
  _audioSourcesParent = root->transform();
  for (std::size_t i = 0; i < _groups.size(); ++i) {
    Engine::AudioMixerGroup* group = _groups[i].Get();
    if (!group) {
      Engine::Debug::LogError(Tag(*this, fmt::format("AudioMixerGroup at index {0} is null; it gets no pool.", i)), this);
      continue;
    }
    // PoolOf returns the first match for a group, so a second pool for the same group would never
    // be reached.
    if (PoolOf(group)) {
      Engine::Debug::LogError(Tag(*this, fmt::format("{0} is listed twice; the first pool serves it.", group->ToString())),
                              this);
      continue;
    }
    Engine::SceneObject* holder = Engine::SceneObject::Create(group->name() + "_pool");
    holder->transform()->SetParent(root->transform(), true);
    _audioSourcesPools.emplace_back(group, std::make_unique<AudioSourcePool>(holder, group, kSourcesPerGroup));
  }
  _cancellers.clear();
  _cancellers.reserve(16);

  for (const auto& modelRef : _dataModelsWithEvents) {
    MVVM::Runtime::DataModel* model = modelRef.Get();
    if (!model) continue;
    for (const auto& member : *model)
      if (auto event = std::dynamic_pointer_cast<AudioEvent>(member)) Subscribe(event);
  }
  for (const auto& reference : _events)
    if (auto event = std::dynamic_pointer_cast<AudioEvent>(reference.Reference())) Subscribe(event);

  // Limits the warning to the first unbound switch; with three of them, one message is logged and
  // all three are skipped.
  bool reportedUnbound = false;
  for (const Settings& settings : _settings) {
    if (!settings.channelEnabled.InPropertyMode()) continue;
    auto property = settings.channelEnabled.TypedProperty();
    if (!property || !property->HasReference()) {
      if (!reportedUnbound)
        Engine::Debug::LogWarning(
            Tag(*this, fmt::format("the channel \"{0}\" has no property assigned; it is left as it is.",
                                   settings.parameter)),
            this);
      reportedUnbound = true;
      continue;
    }
    property->VoidValueChanged().Add(this, &AudioManager::ApplySettings);
    // Remembered so that Destory detaches from the very properties attached here, even if
    // _settings has changed by then.
    subscribedSwitches_.push_back(property);
  }
  // The subscriptions react only to later changes, so the mixer is given the current switch values
  // once here.
  ApplySettings();
}

void AudioManager::Subscribe(const std::shared_ptr<AudioEvent>& event) {
  event->GenericInvoked().Add(this, &AudioManager::Play);
  // Held weakly, so this list does not keep an event alive; Destory passes over those that are
  // gone.
  subscribedEvents_.push_back(event);
}

bool AudioManager::CanRead(const Settings& settings) {
  if (!settings.channelEnabled.InPropertyMode()) return true;
  auto property = settings.channelEnabled.TypedProperty();
  return property && property->HasReference();
}

void AudioManager::ApplySettings() {
  Engine::AudioMixer* mixer = _mixer.Get();
  for (const Settings& settings : _settings) {
    // A switch with no property to read is skipped, not an error.
    if (!CanRead(settings)) continue;
    const bool enabled = settings.channelEnabled.Value();
    // With the constructor's range of -80 to 0, a switch that is off writes -80 and one that is on
    // writes 0.
    if (mixer) mixer->SetFloat(settings.parameter, enabled ? settings.range.y : settings.range.x);
  }
}

void AudioManager::Tick() {
  _cancellers.clear();
  for (auto& [group, pool] : _audioSourcesPools) pool->Update(_cancellers);
  // Restoring waits until every pool has been updated. If two groups play sounds with the same
  // canceller, restoring it after the first pool would let the second group's sounds play on. Only
  // cancellers found on a sound in use are in this list, so one cancelled while no sound holds it
  // stays cancelled.
  for (IAudioEventCanceller* canceller : _cancellers) canceller->Restore();
}

AudioSourcePool* AudioManager::PoolOf(const Engine::AudioMixerGroup* group) const {
  if (!group) return nullptr;
  for (const auto& [key, pool] : _audioSourcesPools)
    if (key.Get() == group) return pool.get();
  return nullptr;
}

void AudioManager::Play(const AudioEventData& data) {
  Engine::AudioMixerGroup* group = data.MixerGroup();
  AudioSourcePool* pool = PoolOf(group);
  if (!pool)
    throw Engine::InvalidOperationError(
        fmt::format("{0} {1} not assigned in {2}", "AudioMixerGroup", group ? group->ToString() : "", name()));
  AudioSourcePool::Event entry = pool->Get(data.Cancellers(), data.IngnoreFirstCancellation(), data.OverrideSourceSettings());
  data.Play(entry.source.Get());
  // Stored after the play call, so a call that throws leaves the previous source in place.
  LastSource() = entry.source;
}

void AudioManager::Destory() {
  for (const auto& weak : subscribedEvents_)
    if (auto event = weak.lock()) event->GenericInvoked().Remove(this, &AudioManager::Play);
  subscribedEvents_.clear();
  for (const auto& property : subscribedSwitches_)
    if (property->HasReference()) property->VoidValueChanged().Remove(this, &AudioManager::ApplySettings);
  // With both lists emptied, a repeated call finds nothing to remove.
  subscribedSwitches_.clear();
}

}  // namespace Tarnwick::Core::Runtime::Audio
