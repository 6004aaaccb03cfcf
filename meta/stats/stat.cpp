/*
 * Keeps each stat's level, announces a rise through one event that all stats share, and turns the
 * price curve's float into a 32-bit integer.
 */
#include "meta/stats/stat.hpp"

#include <cmath>
#include <limits>

#include "engine/player.hpp"

namespace Game::Scripts::Runtime::Stats {

ENGINE_REGISTER(Stat, "Game.Scripts.Runtime.Stats.Stat", "Game.Scripts.Runtime",
                .Field("_guid", &Stat::_guid)
                .Field("_label", &Stat::_label)
                .Field("_curvePrice", &Stat::_curvePrice)
                .Field("_level", &Stat::_level))

Stat::StatChangedCallback& Stat::onStatChanged() {
  static StatChangedCallback event;
  return event;
}

ENGINE_STATIC_RESET([] { Stat::onStatChanged().Clear(); })

void Stat::SetLevel(std::int32_t value) {
  if (value == _level) return;
  const bool raised = value > _level;
  // Stored before the raise, so a listener already reads the new level; going from 3 to 5 raises
  // once.
  _level = value;
  if (raised) onStatChanged().Raise(this);
}

std::int32_t Stat::GetPrice() const {
  const float price = _curvePrice.Evaluate(static_cast<float>(_level));
  // A curve authored past the integer range must not wrap into a negative price.
  if (std::isnan(price)) return 0;
  // A float cannot hold 2147483647 exactly, so the bound is 2147483648, the first value too large
  // to cast.
  if (price >= 2147483648.f) return std::numeric_limits<std::int32_t>::max();
  if (price <= -2147483648.f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(price);
}

}  // namespace Game::Scripts::Runtime::Stats
