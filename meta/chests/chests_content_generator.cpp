/*
 * Draws one content per chest by weight, may replace one of them with a closed item, and hands
 * them out by chest index. Awake ties both halves to the controller on the same object: its
 * populate event rebuilds the list, and its content handler then reads the list cell by cell. The
 * event therefore has to come before the handler calls, or the cells would get the previous set.
 * The draw, the shuffle and the choice of the special chest share one random source, so its
 * sequence depends on the order of these steps.
 */
#include "meta/chests/chests_content_generator.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "meta/chests/chests_controller.hpp"
#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::Chests {

using Generator = ChestsContentGenerator;

ENGINE_REGISTER(Generator::WeightedContent, "Game.Scripts.Runtime.Chests.ChestsContentGenerator+WeightedContent",
                "Game.Scripts.Runtime",
                .Field("Use", &Generator::WeightedContent::Use)
                .Field("Weight", &Generator::WeightedContent::Weight)
                .Field("RewardSound", &Generator::WeightedContent::RewardSound))
ENGINE_REGISTER(Generator::CurrencyEntry, "Game.Scripts.Runtime.Chests.ChestsContentGenerator+CurrencyEntry",
                "Game.Scripts.Runtime",
                .Base<Generator::WeightedContent>()
                .Field("Definition", &Generator::CurrencyEntry::Definition)
                .Field("Amount", &Generator::CurrencyEntry::Amount)
                .Field("Particle", &Generator::CurrencyEntry::Particle))
ENGINE_REGISTER(ChestsContentGenerator, "Game.Scripts.Runtime.Chests.ChestsContentGenerator", "Game.Scripts.Runtime",
                .Field("_itemsSave", &Generator::_itemsSave)
                .Field("_itemsTagSelector", &Generator::_itemsTagSelector)
                .Field("_spetialRewardSound", &Generator::_spetialRewardSound)
                .Field("_contents", &Generator::_contents))

namespace {
using AudioEvent = ChestContent::AudioEvent;

// The audio event a reference is bound to; none when it is bound to another kind of member.
std::shared_ptr<AudioEvent> BoundAudio(const Generator::AudioEventReference& reference) {
  return std::dynamic_pointer_cast<AudioEvent>(reference.Reference());
}

// A flag whose read throws counts as off, so one badly bound entry drops out of the draw instead
// of stopping the whole fill.
bool InUse(const Generator::WeightedContent& entry) {
  try {
    return entry.Use.Value();
  } catch (const std::exception& error) {
    Engine::Debug::LogError(fmt::format("ChestsContentGenerator: an entry's use flag cannot be read: {0}", error.what()));
    return false;
  }
}
}  // namespace

std::shared_ptr<ChestContent> Generator::CurrencyEntry::GenerateContent() const {
  const Economy::CurrencyDefinition* definition = Definition.Get();
  if (!definition) {
    Engine::Debug::LogError("ChestsContentGenerator: a currency entry has no currency definition");
    return nullptr;
  }
  std::shared_ptr<const ChestContent::Particles> particles;
  // Disabled leaves the pointer null, which means no effects; enabled gives a list of exactly one.
  if (Particle.Enabled) particles = std::make_shared<const ChestContent::Particles>(1, Particle.Value);
  return std::make_shared<ChestContent>(Amount, definition->CurrencyProperty(), definition->Icon(), std::move(particles));
}

void ChestsContentGenerator::Awake() {
  controller_ = GetComponent<ChestsController>();
  ChestsController* controller = controller_.Get();
  if (!controller) {
    Engine::Debug::LogError("ChestsContentGenerator: no chests controller beside it", this);
    return;
  }
  controller->BeforeChestsContentPopulated.Add(this, &Generator::GenerateContent);
  // Replaces the controller's default handler. OnDestroy takes back only the event subscription,
  // so this function can outlive the generator; the reference then makes it do nothing.
  controller->ChestContentHandler = [self = Engine::Ref<Generator>(this)](Chest& chest) {
    if (Generator* generator = self.Get()) generator->ChestContentHandler(chest);
  };
}

void ChestsContentGenerator::OnDestroy() {
  if (ChestsController* controller = controller_.Get())
    controller->BeforeChestsContentPopulated.Remove(this, &Generator::GenerateContent);
}

const Generator::WeightedContent& ChestsContentGenerator::GetRandomContent() {
  float total = 0.f;
  for (const auto& entry : _contents)
    if (entry && InUse(*entry) && entry->Weight > 0.f) total += entry->Weight;
  if (!(total > 0.f))
    throw Engine::InvalidOperationError(
        "ChestsContentGenerator: no entry in use has a positive weight; the chests cannot be filled");
  // Picks a point on a line made of the weights laid end to end. With weights 1 and 3 the total is
  // 4: a draw of 0.2 gives r = 0.8, which the first entry takes to -0.2, so it wins; a draw of 0.5
  // gives r = 2, then 1, then -2, so the second wins.
  double r = random_->NextDouble() * total;
  const WeightedContent* last = nullptr;
  for (const auto& entry : _contents) {
    // Must match the test in the first loop: total has to be the sum of exactly the weights walked
    // here, and last needs at least one entry to pass again. The negated comparison also turns
    // away a NaN weight.
    if (!entry || !InUse(*entry) || !(entry->Weight > 0.f)) continue;
    last = entry.get();
    r -= entry->Weight;
    if (r <= 0.0) return *entry;
  }
  return *last;  // rounding ran past the end
}

void ChestsContentGenerator::GenerateContent() {
  // Built aside and moved in at the end, so a throw from the draw leaves the previous set in
  // place.
  std::vector<std::shared_ptr<ChestContent>> contents;
  contents.reserve(kChestsCount);
  for (int i = 0; i < kChestsCount; ++i) {
    const WeightedContent& entry = GetRandomContent();
    std::shared_ptr<ChestContent> content = entry.GenerateContent();
    if (content && entry.RewardSound.Enabled) content->SetOpenAudioEvent(BoundAudio(entry.RewardSound.Value));
    // A null content is stored too, to keep positions equal to chest indexes; the controller
    // refuses such a cell when it fills the room.
    contents.push_back(std::move(content));
  }
  generated_ = std::move(contents);
  TryPlaceSpecialItem();
}

void ChestsContentGenerator::TryPlaceSpecialItem() {
  Items::ItemsTagSelector* selector = _itemsTagSelector.Get();
  Items::ItemsSave* itemsSave = _itemsSave.Get();
  if (!selector || !itemsSave) return;
  // With no closed item left, the weighted draw stands as it is.
  if (!selector->HasAnyClosedItems()) return;
  Engine::Ref<Items::ItemTag> tag = selector->Select();
  std::vector<Items::Item*> items = itemsSave->QueryAllFiltered(tag.Get());
  // A uniform shuffle from the generator's own source.
  for (std::size_t i = items.size(); i > 1; --i)
    std::swap(items[i - 1], items[static_cast<std::size_t>(random_->Next(static_cast<std::int32_t>(i)))]);
  // Taking the first closed item of a shuffled list gives each closed item the same chance,
  // without a separate list of them. Null and already opened items are passed over.
  auto closed = std::find_if(items.begin(), items.end(),
                             [](const Items::Item* item) { return item && !Items::ItemExtensions::GetOpenedState(*item); });
  if (closed == items.end()) return;
  auto content = std::make_shared<ChestContent>(*closed);
  if (_spetialRewardSound.Enabled) content->SetOpenAudioEvent(BoundAudio(_spetialRewardSound.Value));
  // Overwrites whatever was drawn for that chest. The index is in range because GenerateContent
  // has just stored kChestsCount entries, so this must not run before it.
  generated_[static_cast<std::size_t>(random_->Next(kChestsCount))] = std::move(content);
}

void ChestsContentGenerator::ChestContentHandler(Chest& chest) {
  const int index = chest.Index();
  if (index < 0 || index >= static_cast<int>(generated_.size())) return;  // the room reports the empty chest
  // The chest shares the content object with this list. When the controller later swaps contents
  // between chests, the list keeps the original order.
  chest.SetContent(generated_[static_cast<std::size_t>(index)]);
}

}  // namespace Game::Scripts::Runtime::Chests
