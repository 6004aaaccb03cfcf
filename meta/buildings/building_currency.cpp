/*
 * Reads a currency's balance through its bound property. BalanceOf returns the property itself
 * rather than a number, so that callers can also subscribe to it, and BalanceValue turns its null
 * into 0.
 */
#include "meta/buildings/building_currency.hpp"

#include "meta/economy/currency_definition.hpp"

namespace Game::Scripts::Runtime::Buildings {

Tarnwick::MVVM::Runtime::Property<std::int32_t>* BalanceOf(Economy::CurrencyDefinition* currency) {
  if (!currency) return nullptr;
  auto& property = currency->CurrencyProperty();
  return property.HasReference() ? &property : nullptr;
}

std::int32_t BalanceValue(Economy::CurrencyDefinition* currency) {
  const auto* balance = BalanceOf(currency);
  return balance ? balance->Value() : 0;
}

void PlayClaimSound(Economy::CurrencyDefinition* currency) {
  if (currency) currency->TryPlayClaimAudio();
}

}  // namespace Game::Scripts::Runtime::Buildings
