/*
 * Hands out audio sources for one mixer group and takes them back. Get moves an entry from the
 * free list, _innerPool, to the in-use list, _outerPool, making or reusing a source when none is
 * free. Update stops cancelled sounds and gives entries whose source has gone silent to Add, which
 * moves them back. An entry remembers whether its source took on override settings, so that a
 * later Get can return it to those of one shared default source.
 */
#include "binding/audio/audio_source_pool.hpp"

#include <algorithm>

#include "engine/player.hpp"
#include "framework/core/component_ext.hpp"

namespace Tarnwick::Core::Runtime::Audio {

namespace {

Engine::Ref<Engine::AudioSource>& DefaultReferenceSlot() {
  static Engine::Ref<Engine::AudioSource> reference;
  return reference;
}
ENGINE_STATIC_RESET([] { DefaultReferenceSlot().Reset(); })

}  // namespace

Engine::AudioSource* AudioSourcePool::DefaultReference() {
  auto& slot = DefaultReferenceSlot();
  // Also true once the earlier object has been destroyed, in which case a new one is made.
  if (!slot) {
    Engine::SceneObject* host = Engine::SceneObject::Create("DefaultAudioSource");
    host->SetActive(false);
    Engine::DontDestroyOnLoad(host);
    auto* source = host->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    slot = source;
  }
  return slot.Get();
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, [] { AudioSourcePool::DefaultReference(); })

AudioSourcePool::AudioSourcePool(Engine::SceneObject* parent, Engine::AudioMixerGroup* mixerGroup,
                                 std::int32_t maxSize)
    : _maxSize(maxSize), _parent(parent), _mixerGroup(mixerGroup) {
  _innerPool.reserve(static_cast<std::size_t>(std::max(maxSize, 0)));
  _outerPool.reserve(static_cast<std::size_t>(std::max(maxSize, 0)));
}

Engine::AudioSource* AudioSourcePool::CreateSource() {
  Engine::SceneObject* parent = _parent.Get();
  if (!parent) throw Engine::InvalidOperationError("The audio sources' object has been destroyed.");
  auto* source = parent->AddComponent<Engine::AudioSource>();
  source->playOnAwake = false;
  source->outputAudioMixerGroup = _mixerGroup;
  return source;
}

void AudioSourcePool::CopySettings(Engine::AudioSource* from, Engine::AudioSource* to) {
  // The target's group is saved and put back around the copy, so the sound stays on this pool's
  // output whatever group the other source uses.
  const Engine::Ref<Engine::AudioMixerGroup> group = to->outputAudioMixerGroup;
  ComponentExt::CopyComponentSettings(from, to);
  to->outputAudioMixerGroup = group;
}

AudioSourcePool::Event AudioSourcePool::Get(const AudioCancellers& cancellers, bool ignoreFirstCancellation,
                                            Engine::AudioSource* overrideSource) {
  Event entry;
  bool found = false;
  while (!found && !_innerPool.empty()) {
    entry = _innerPool.back();
    _innerPool.pop_back();
    found = static_cast<bool>(entry.source);  // a source destroyed meanwhile is dropped
  }
  if (!found) {
    // The limit counts sources in use: with maxSize 10 and nothing free, an eleventh sound takes
    // over the entry appended last. An empty in-use list gets a new source even when maxSize is 0.
    if (static_cast<std::int32_t>(_outerPool.size()) < _maxSize || _outerPool.empty()) {
      entry = Event{CreateSource(), nullptr, false, false};
    } else {
      // Taken out of the in-use list before it is appended again, so one
      // source never stands there twice.
      entry = _outerPool.back();
      _outerPool.pop_back();
      if (!entry.source) entry = Event{CreateSource(), nullptr, false, false};
    }
  }
  entry.cancellers = cancellers;
  entry.ignoreFirstCancellation = ignoreFirstCancellation;
  Engine::AudioSource* source = entry.source.Get();
  Engine::AudioSource* defaultReference = DefaultReference();
  if (overrideSource) {
    CopySettings(overrideSource, source);
    // Copying from the default reference itself leaves nothing to undo later, so the entry is not
    // marked.
    entry.isOverrided = overrideSource != defaultReference;
  } else if (entry.isOverrided) {
    // The mark survives from an earlier sound because Add stores the entry with it; without this
    // copy the new sound would inherit that sound's settings.
    CopySettings(defaultReference, source);
    entry.isOverrided = false;
  }
  _outerPool.push_back(entry);
  return entry;
}

bool AudioSourcePool::Add(const Event& entry) {
  if (std::find(_innerPool.begin(), _innerPool.end(), entry) != _innerPool.end()) return false;
  _innerPool.push_back(entry);
  // Equality covers the cancellers and both flags, so the entry passed in must match the listed
  // one as it stands now, not as Get returned it.
  if (auto it = std::find(_outerPool.begin(), _outerPool.end(), entry); it != _outerPool.end()) _outerPool.erase(it);
  if (Engine::AudioSource* source = entry.source.Get()) source->clip = nullptr;
  return true;
}

void AudioSourcePool::Update(std::vector<IAudioEventCanceller*>& cancelled) {
  // Runs backwards because freeing erases the current entry; the lower indices still to be visited
  // do not shift.
  for (std::size_t i = _outerPool.size(); i-- > 0;) {
    if (i >= _outerPool.size()) continue;
    Event& entry = _outerPool[i];
    Engine::AudioSource* source = entry.source.Get();
    if (entry.ignoreFirstCancellation) {
      // The exemption lasts for one pass and is used up even if no canceller was cancelled in it.
      entry.ignoreFirstCancellation = false;
    } else if (entry.cancellers) {
      for (const AudioCancellerLink& link : *entry.cancellers) {
        IAudioEventCanceller* canceller = link.Get();
        if (!canceller || !canceller->Cancelled()) continue;
        // The loop goes on after a hit, so that all cancelled cancellers of the entry are
        // collected and can be restored.
        if (std::find(cancelled.begin(), cancelled.end(), canceller) == cancelled.end()) cancelled.push_back(canceller);
        if (source) source->Stop();
      }
    }
    if (!source) {
      _outerPool.erase(_outerPool.begin() + static_cast<std::ptrdiff_t>(i));  // destroyed with its object
    } else if (!source->isPlaying()) {
      // A copy is needed because Add erases the element that the reference points to.
      const Event freed = entry;
      Add(freed);
    }
  }
}

}  // namespace Tarnwick::Core::Runtime::Audio
