/*
 * Registers the income processor types and ties event-driven ones to their observer. Init
 * subscribes to the event given by Source(), each raise passes the processor to the observer's
 * ResolveGenericProcessor, and Destroy ends the subscription.
 */
#include "meta/economy/income_processors.hpp"

#include "meta/economy/income_processors_observer.hpp"

namespace Game::Scripts::Runtime::Observers::KillProcessors::Other {

// The income and the term are registered here once; the processors below name this type as their
// base, directly or through DamageProcessor.
ENGINE_REGISTER(GenericIncomeProcessor, "Game.Scripts.Runtime.Observers.KillProcessors.Other.GenericIncomeProcessor",
                "Game.Scripts.Runtime",
                .Field("_income", &GenericIncomeProcessor::_income)
                .Field("_term", &GenericIncomeProcessor::_term))

}  // namespace Game::Scripts::Runtime::Observers::KillProcessors::Other

namespace Game::Scripts::Runtime::Observers::KillProcessors {

// The five death and kill processors after this one build on it, and only TeamDeathProcessor adds
// a field of its own.
ENGINE_REGISTER(DamageProcessor, "Game.Scripts.Runtime.Observers.KillProcessors.DamageProcessor",
                "Game.Scripts.Runtime", .Base<Other::GenericIncomeProcessor>())
ENGINE_REGISTER(RegularDeathProcessor, "Game.Scripts.Runtime.Observers.KillProcessors.RegularDeathProcessor",
                "Game.Scripts.Runtime", .Base<DamageProcessor>())
ENGINE_REGISTER(HeadshotDeathProcessor, "Game.Scripts.Runtime.Observers.KillProcessors.HeadshotDeathProcessor",
                "Game.Scripts.Runtime", .Base<DamageProcessor>())
ENGINE_REGISTER(GrenadeKillProcessor, "Game.Scripts.Runtime.Observers.KillProcessors.GrenadeKillProcessor",
                "Game.Scripts.Runtime", .Base<DamageProcessor>())
ENGINE_REGISTER(DroneDeathProcessor, "Game.Scripts.Runtime.Observers.KillProcessors.DroneDeathProcessor",
                "Game.Scripts.Runtime", .Base<DamageProcessor>())
ENGINE_REGISTER(TeamDeathProcessor, "Game.Scripts.Runtime.Observers.KillProcessors.TeamDeathProcessor",
                "Game.Scripts.Runtime", .Base<DamageProcessor>().Field("_targetTeam", &TeamDeathProcessor::_targetTeam))

}  // namespace Game::Scripts::Runtime::Observers::KillProcessors

namespace Game::Scripts::Runtime::Observers::KillProcessors::Other::Impls {

ENGINE_REGISTER(CharacterEquipmetProcessor,
                "Game.Scripts.Runtime.Observers.KillProcessors.Other.Impls.CharacterEquipmetProcessor",
                "Game.Scripts.Runtime", .Base<GenericIncomeProcessor>())
ENGINE_REGISTER(HostageProcessor, "Game.Scripts.Runtime.Observers.KillProcessors.Other.Impls.HostageProcessor",
                "Game.Scripts.Runtime", .Base<GenericIncomeProcessor>())

void EventIncomeProcessor::Init() {
  // Observer has to be set before Init; without one nothing is subscribed and later raises pass
  // this processor by. Init also keeps just one token, so a second call without Destroy in between
  // would leave the first subscription out of reach.
  IncomeProcessorsObserver* observer = Observer;
  if (!observer) return;
  // Tied to the observer's object: skipped once it is destroyed.
  token_ = Source().Add(observer, [observer, this] { observer->ResolveGenericProcessor(*this); });
}

// Must run before the processor goes away: the callback holds a plain pointer to it, and the owner
// passed in Init covers only the observer's lifetime. Source() has to give the same event as in
// Init, since the token is removed from that one.
void EventIncomeProcessor::Destroy() {
  Source().Remove(token_);
  token_ = {};
}

}  // namespace Game::Scripts::Runtime::Observers::KillProcessors::Other::Impls
