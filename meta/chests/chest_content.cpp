/*
 * Builds the two filled kinds of content, ranks contents by worth and describes them for the log.
 * The mode is set at construction and decides which other fields matter, so both the ranking and
 * the description switch on it.
 */
#include "meta/chests/chest_content.hpp"

#include <limits>

#include <fmt/format.h>

#include "engine/errors.hpp"

namespace Game::Scripts::Runtime::Chests {

namespace {
[[noreturn]] void ThrowMode(ChestContent::Mode mode) {
  throw Engine::ArgumentOutOfRangeError(fmt::format("Unknown chest content mode {0}", static_cast<std::int32_t>(mode)));
}

// Reused by every description; main thread only.
std::string& Builder() {
  static std::string builder;
  return builder;
}

const char* ModeName(ChestContent::Mode mode) {
  switch (mode) {
    case ChestContent::Mode::Empty: return "Empty";
    case ChestContent::Mode::Currency: return "Currency";
    case ChestContent::Mode::Item: return "Item";
  }
  ThrowMode(mode);
}
}  // namespace

// A null item still gives a content in Item mode, with a default icon, so users of Item() must
// check for null.
ChestContent::ChestContent(Items::Item* item) : mode_(Mode::Item), item_(item) {
  if (item) icon_ = item->GetIcon();
}

ChestContent::ChestContent(std::int32_t amount, Tarnwick::MVVM::Runtime::Property<int> currency,
                           Pellory::SDF::Runtime::SDFSpriteReference icon, std::shared_ptr<const Particles> particles)
    : mode_(Mode::Currency),
      currency_(std::move(currency)),
      amount_(amount),
      icon_(std::move(icon)),
      particles_(std::move(particles)) {}

std::int32_t ChestContent::GetWorth() const {
  switch (mode_) {
    // The lowest 32-bit value, so that even an amount of 0 or -5 ranks above an empty chest.
    case Mode::Empty: return std::numeric_limits<std::int32_t>::min();
    case Mode::Currency: return amount_;
    // A fixed rank: an item beats an amount of 500, but an amount of 100000 beats the item.
    case Mode::Item: return kItemWorth;
  }
  ThrowMode(mode_);
}

std::string ChestContent::ToString() const {
  // The shared buffer keeps its capacity between calls, hence the clear; the return below copies
  // it, so earlier results stay intact.
  std::string& text = Builder();
  text.clear();
  const auto* icon = icon_.Metadata();
  fmt::format_to(std::back_inserter(text), "Chest content: mode {0}, icon {1}", ModeName(mode_),
                 icon ? icon->name() : std::string("none"));
  switch (mode_) {
    case Mode::Empty: break;
    case Mode::Item: {
      const Items::Item* item = item_.Get();
      fmt::format_to(std::back_inserter(text), ", item {0}", item ? item->name() : std::string("none"));
      break;
    }
    case Mode::Currency:
      fmt::format_to(std::back_inserter(text), ", currency {0}, amount {1}",
                     currency_.HasReference() ? currency_.Reference()->GUID() : std::string("none"), amount_);
      break;
  }
  return text;
}

}  // namespace Game::Scripts::Runtime::Chests
