#pragma once
// Fills the nine chests of the room before they appear: contents drawn by
// weight from the authored entries, and, while the item collection still has
// closed items, one of them in a random chest as the special reward.

#include <cstdint>
#include <memory>
#include <vector>

#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"
#include "framework/core/optional.hpp"
#include "framework/core/system_random.hpp"
#include "meta/chests/chest_content.hpp"
#include "meta/economy/currency_definition.hpp"
#include "meta/items/items_save.hpp"
#include "meta/items/items_tag_selector.hpp"

namespace Game::Scripts::Runtime::Chests {

class Chest;
class ChestsController;

class ChestsContentGenerator final : public Engine::Component {
  ENGINE_OBJECT(ChestsContentGenerator, Engine::Component)
 public:
  static constexpr int kChestsCount = 9;
  using AudioEventReference = Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData>;

  class WeightedContent {
    ENGINE_TYPE(WeightedContent)
   public:
    virtual ~WeightedContent() = default;
    virtual const Engine::TypeInfo& GetType() const = 0;
    virtual std::shared_ptr<ChestContent> GenerateContent() const = 0;

    Tarnwick::MVVM::Runtime::ValueProvider<bool> Use{true};
    float Weight = 1.f;
    Tarnwick::Core::Runtime::Optional<AudioEventReference> RewardSound;
  };

  class CurrencyEntry final : public WeightedContent {
    ENGINE_TYPE(CurrencyEntry)
   public:
    const Engine::TypeInfo& GetType() const override { return StaticType(); }
    // A currency content; none without a definition (logged).
    std::shared_ptr<ChestContent> GenerateContent() const override;

    Engine::Ref<Economy::CurrencyDefinition> Definition;
    std::int32_t Amount = 0;
    Tarnwick::Core::Runtime::Optional<Engine::Ref<Engine::UI::ParticleImage>> Particle;
  };

  ChestsContentGenerator() = default;

  // Finds the controller beside it, and fills its chests from then on.
  void Awake() override;
  void OnDestroy() override;

  void GenerateContent();
  void ChestContentHandler(Chest& chest);
  // The entry drawn by weight among those in use. Rounding that runs past
  // the last entry gives the last one in use; InvalidOperationError when no
  // entry in use has a positive weight.
  const WeightedContent& GetRandomContent();

  const std::vector<std::shared_ptr<ChestContent>>& Generated() const { return generated_; }
  // Tests and tools may seed or replace it.
  Tarnwick::Core::Runtime::SystemRandom& Random() { return *random_; }
  void SetRandom(std::unique_ptr<Tarnwick::Core::Runtime::SystemRandom> random) { random_ = std::move(random); }

  // Authored.
  Engine::Ref<Items::ItemsSave> _itemsSave;
  Engine::Ref<Items::ItemsTagSelector> _itemsTagSelector;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _spetialRewardSound;
  std::vector<std::shared_ptr<WeightedContent>> _contents;

 private:
  void TryPlaceSpecialItem();

  std::unique_ptr<Tarnwick::Core::Runtime::SystemRandom> random_ = std::make_unique<Tarnwick::Core::Runtime::SystemRandom>();
  Engine::Ref<ChestsController> controller_;
  std::vector<std::shared_ptr<ChestContent>> generated_;
};

}  // namespace Game::Scripts::Runtime::Chests
