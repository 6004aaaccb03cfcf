#pragma once
// What one chest of the chests room holds: nothing, an amount of a soft
// currency, or an item still to be won. Contents are ranked by worth for the
// room's best reward.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/ui/particle_image.hpp"
#include "framework/packages/sdf_image.hpp"
#include "meta/items/item.hpp"

namespace Game::Scripts::Runtime::Chests {

class ChestContent {
 public:
  enum class Mode : std::int32_t { Empty = 0, Currency = 1, Item = 2 };
  using Particles = std::vector<Engine::Ref<Engine::UI::ParticleImage>>;
  using AudioEvent = Tarnwick::Core::Runtime::Audio::AudioEvent;

  static constexpr std::int32_t kItemWorth = 99999;

  // Empty.
  ChestContent() = default;
  explicit ChestContent(Items::Item* item);
  // `particles` may be none: no effects.
  ChestContent(std::int32_t amount, Tarnwick::MVVM::Runtime::Property<int> currency,
               Pellory::SDF::Runtime::SDFSpriteReference icon, std::shared_ptr<const Particles> particles);

  Mode ContentMode() const { return mode_; }
  const Tarnwick::MVVM::Runtime::Property<int>& Currency() const { return currency_; }
  std::int32_t CurrencyAmount() const { return amount_; }
  const Pellory::SDF::Runtime::SDFSpriteReference& Icon() const { return icon_; }
  Items::Item* Item() const { return item_.Get(); }
  // None when the content has no effects.
  const Particles* ParticleEffects() const { return particles_.get(); }
  const std::shared_ptr<AudioEvent>& OpenAudioEvent() const { return openAudio_; }
  void SetOpenAudioEvent(std::shared_ptr<AudioEvent> audio) { openAudio_ = std::move(audio); }

  // Empty ranks below everything, an item above any smaller amount.
  // ArgumentOutOfRangeError for a mode outside the three.
  std::int32_t GetWorth() const;
  static bool IsNullOrEmpty(const ChestContent* content) { return !content || content->mode_ == Mode::Empty; }
  // One line for the log. ArgumentOutOfRangeError for a mode outside the three.
  std::string ToString() const;

 private:
  Mode mode_ = Mode::Empty;
  Tarnwick::MVVM::Runtime::Property<int> currency_;
  std::int32_t amount_ = 0;
  Pellory::SDF::Runtime::SDFSpriteReference icon_;
  Engine::Ref<Items::Item> item_;
  std::shared_ptr<const Particles> particles_;
  std::shared_ptr<AudioEvent> openAudio_;
};

}  // namespace Game::Scripts::Runtime::Chests
