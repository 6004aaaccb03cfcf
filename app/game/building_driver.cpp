/*
 * Holds the build button for a set time after a level completes and claims the piggy bank once it
 * is full, by calling the widgets' own handlers rather than injecting pointer events. Attach hooks
 * the press to the completion event, Frame polls for the claim and the end of the hold, and
 * Release reckons what was spent against the balance noted at the press. A negative releaseAt_
 * means no hold is on.
 */
#include "app/game/building_driver.hpp"

#include <string>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/world.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/buildings/building_currency.hpp"
#include "meta/buildings/piggy_bank.hpp"
#include "meta/economy/currency_definition.hpp"
#include "meta/ui/mvvm_toggle.hpp"

namespace Game::Headless {

namespace {

using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

template <typename T>
T* FindOn(const char* objectName) {
  // A namesake without a T does not end the search; the next one is tried.
  for (const auto& object : Engine::World::Get().objects()) {
    if (object->destroyed() || object->name() != objectName || !object->activeInHierarchy()) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

Scripts::Runtime::Economy::CurrencyDefinition* Currency() {
  auto* processor = FindOn<Scripts::Runtime::Buildings::BuildingPiggyBankProcessor>("PiggyBank");
  return processor ? processor->_currency.Get() : nullptr;
}

}  // namespace

void BuildingDriver::Attach() {
  if (!enabled_) return;
  WorldGraphManager::AfterLevelCompletion().Add([this](WorldGraphManager*, SceneHandle*, Engine::Scene) {
    auto* button = FindOn<Scripts::Runtime::UI::MVVMHoldToggle>("BuildButton");
    // A completion during a hold is ignored, so the first press keeps its balance and its end.
    if (!button || releaseAt_ >= 0.0) return;
    Engine::UI::PointerEventData press;
    button->OnPointerDown(press);
    balanceAtPress_ = Scripts::Runtime::Buildings::BalanceValue(Currency());
    releaseAt_ = Engine::Time::timeAsDouble() + holdSeconds_;
  });
}

void BuildingDriver::Frame() {
  if (!enabled_) return;
  if (auto* processor = FindOn<Scripts::Runtime::Buildings::BuildingPiggyBankProcessor>("PiggyBank")) {
    const auto& bank = processor->_piggyBankModel;
    // Without the first test a capacity of 0 would count as full.
    if (bank.Capacity().Value() > 0 && bank.CollectedCurrency().Value() >= bank.Capacity().Value())
      if (auto* claim = FindOn<Engine::UI::Button>("ClaimPiggyBankButton"); claim && claim->Click())
        Engine::Debug::Log(fmt::format("headless player: claimed {0} from the piggy bank", bank.Capacity().Value()));
  }
  if (releaseAt_ >= 0.0 && Engine::Time::timeAsDouble() >= releaseAt_) Release();
}

void BuildingDriver::Release() {
  if (releaseAt_ < 0.0) return;
  // Cleared before the pointer goes up, so a second call returns at once.
  releaseAt_ = -1.0;
  if (auto* button = FindOn<Scripts::Runtime::UI::MVVMHoldToggle>("BuildButton")) {
    Engine::UI::PointerEventData release;
    button->OnPointerUp(release);
  }
  const int spent = balanceAtPress_ - Scripts::Runtime::Buildings::BalanceValue(Currency());
  // 50 at the press and 30 now add 20; a balance that rose gives a negative figure, logged but not
  // added.
  if (spent > 0) spent_ += spent;
  Engine::Debug::Log(fmt::format("headless player: built with {0} hammers", spent));
}

}  // namespace Game::Headless
