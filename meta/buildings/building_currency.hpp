#pragma once
// What the building screen uses of a currency: its balance property and its
// claim sound. A missing currency, or one whose balance is not bound to a
// model, has no balance (none).

#include <cstdint>

#include "binding/models/member_reference.hpp"

namespace Game::Scripts::Runtime::Economy {
class CurrencyDefinition;
}

namespace Game::Scripts::Runtime::Buildings {

Tarnwick::MVVM::Runtime::Property<std::int32_t>* BalanceOf(Economy::CurrencyDefinition* currency);
// The balance, 0 without one.
std::int32_t BalanceValue(Economy::CurrencyDefinition* currency);
void PlayClaimSound(Economy::CurrencyDefinition* currency);

}  // namespace Game::Scripts::Runtime::Buildings
