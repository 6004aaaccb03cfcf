#pragma once
// Cancellers stop every sound that was played with them, at the audio
// manager's next pass, and are then restored.

#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "engine/asset.hpp"

namespace Tarnwick::Core::Runtime::Audio {

class IAudioEventCanceller {
  ENGINE_TYPE(IAudioEventCanceller)
 public:
  IAudioEventCanceller() : anchor_(std::make_shared<IAudioEventCanceller*>(this)) {}
  IAudioEventCanceller(const IAudioEventCanceller&) = delete;
  IAudioEventCanceller& operator=(const IAudioEventCanceller&) = delete;
  virtual ~IAudioEventCanceller() { *anchor_ = nullptr; }

  virtual bool Cancelled() const = 0;
  virtual void Cancel() = 0;
  virtual void Restore() = 0;

  // Shared by every link to this canceller; reads none once it is gone.
  const std::shared_ptr<IAudioEventCanceller*>& anchor() const { return anchor_; }

 private:
  std::shared_ptr<IAudioEventCanceller*> anchor_;
};

// A sound's hold on a canceller that may go away before the sound ends.
class AudioCancellerLink {
 public:
  AudioCancellerLink() = default;
  AudioCancellerLink(IAudioEventCanceller* canceller)  // NOLINT: stands for the canceller
      : anchor_(canceller ? canceller->anchor() : nullptr) {}
  IAudioEventCanceller* Get() const { return anchor_ ? *anchor_ : nullptr; }
  friend bool operator==(const AudioCancellerLink& a, const AudioCancellerLink& b) { return a.anchor_ == b.anchor_; }

 private:
  std::shared_ptr<IAudioEventCanceller*> anchor_;
};

// The cancellers of one invocation. Sounds compare their cancellers by the
// identity of this list, so build it once and pass it to every invocation.
using AudioCancellers = std::shared_ptr<const std::vector<AudioCancellerLink>>;

AudioCancellers MakeAudioCancellers(std::span<IAudioEventCanceller* const> cancellers);
AudioCancellers MakeAudioCancellers(std::initializer_list<IAudioEventCanceller*> cancellers);

class AudioCanceller final : public IAudioEventCanceller {
 public:
  bool Cancelled() const override { return cancelled_; }
  void Cancel() override { cancelled_ = true; }
  void Restore() override { cancelled_ = false; }

 private:
  bool cancelled_ = false;
};

// A canceller authored as an asset, shared by the events that list it.
class AudioCancellerObject final : public Engine::Asset, public IAudioEventCanceller {
  ENGINE_OBJECT(AudioCancellerObject, Engine::Asset)
 public:
  bool Cancelled() const override { return cancelled_; }
  void Cancel() override { cancelled_ = true; }
  void Restore() override { cancelled_ = false; }

 private:
  bool cancelled_ = false;
};

}  // namespace Tarnwick::Core::Runtime::Audio
