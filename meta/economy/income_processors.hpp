#pragma once
// The sources of level money: one authored processor per source, each with
// an amount and the localisation term of its pop-up. Damage processors are
// asked about every hit on a character (they pay for kills, and for special
// kills); the other processors pay for other deeds (tearing equipment off,
// freeing a hostage) and report to their observer themselves.

#include <cstdint>
#include <string>

#include "engine/asset.hpp"
#include "engine/type_builder.hpp"
#include "meta/observers/level_run_events.hpp"

namespace Game::Scripts::Runtime::Observers {
class IncomeProcessorsObserver;
}

namespace Game::Scripts::Runtime::Observers::KillProcessors::Other {

class GenericIncomeProcessor {
  ENGINE_TYPE(GenericIncomeProcessor)
 public:
  virtual ~GenericIncomeProcessor() = default;
  virtual const Engine::TypeInfo& GetType() const { return StaticType(); }

  std::int32_t Income() const { return _income; }
  const std::string& Term() const { return _term; }

  virtual void Init() = 0;
  virtual void Destroy() = 0;

  // Authored.
  std::int32_t _income = 0;
  std::string _term;
  // The owner; set before Init.
  IncomeProcessorsObserver* Observer = nullptr;
};

}  // namespace Game::Scripts::Runtime::Observers::KillProcessors::Other

namespace Game::Scripts::Runtime::Observers::KillProcessors {

using GameObservers::DamageHit;

class DamageProcessor : public Other::GenericIncomeProcessor {
  ENGINE_TYPE(DamageProcessor)
 public:
  struct ResolveResult {
    // This processor's income applies to the hit.
    bool Successful = false;
    // No later processor is asked about the hit.
    bool DropResolvingChain = false;
    const DamageProcessor* Processor = nullptr;
    // This result's pop-up absorbs the pop-ups before it (when collapsing is on).
    bool OverridePopupChain = false;
  };

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  void Init() override {}
  void Destroy() override {}
  virtual ResolveResult Resolve(const DamageHit& hit) const = 0;

 protected:
  // A result for a killing blow that also meets the processor's condition.
  ResolveResult KillResult(const DamageHit& hit, bool condition, bool overridePopupChain) const {
    return {hit.Successful && hit.CauseOfDeath && condition, false, this, overridePopupChain};
  }
};

// Every kill.
class RegularDeathProcessor final : public DamageProcessor {
  ENGINE_TYPE(RegularDeathProcessor)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  ResolveResult Resolve(const DamageHit& hit) const override { return KillResult(hit, true, false); }
};

// A kill by a critical hit (a head bone broke).
class HeadshotDeathProcessor final : public DamageProcessor {
  ENGINE_TYPE(HeadshotDeathProcessor)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  ResolveResult Resolve(const DamageHit& hit) const override { return KillResult(hit, hit.IsCritical, true); }
};

// A kill by a grenade.
class GrenadeKillProcessor final : public DamageProcessor {
  ENGINE_TYPE(GrenadeKillProcessor)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  ResolveResult Resolve(const DamageHit& hit) const override { return KillResult(hit, hit.AgentIsGrenade, true); }
};

// A kill by a grenade a drone set off (a kamikaze drone).
class DroneDeathProcessor final : public DamageProcessor {
  ENGINE_TYPE(DroneDeathProcessor)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  ResolveResult Resolve(const DamageHit& hit) const override {
    return KillResult(hit, hit.AgentIsGrenade && hit.GrenadeDealtByDrone, true);
  }
};

// A kill dealt by a member of the target team; no target team matches
// dealers without a team.
class TeamDeathProcessor final : public DamageProcessor {
  ENGINE_TYPE(TeamDeathProcessor)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  ResolveResult Resolve(const DamageHit& hit) const override {
    return KillResult(hit, hit.DealerTeam == _targetTeam.Get(), true);
  }

  // Authored: a team asset.
  Engine::Ref<Engine::Asset> _targetTeam;
};

}  // namespace Game::Scripts::Runtime::Observers::KillProcessors

namespace Game::Scripts::Runtime::Observers::KillProcessors::Other::Impls {

// Pays its income each time its source event is raised, while its observer lives.
class EventIncomeProcessor : public GenericIncomeProcessor {
 public:
  void Init() override;
  void Destroy() override;

 protected:
  virtual Engine::Event<>& Source() const = 0;

 private:
  Engine::EventToken token_;
};

// Pays for each piece of equipment torn off a character.
class CharacterEquipmetProcessor final : public EventIncomeProcessor {
  ENGINE_TYPE(CharacterEquipmetProcessor)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }

 protected:
  Engine::Event<>& Source() const override { return GameObservers::LevelRunEvents::DetachableEquipmentDetached(); }
};

// Pays for each hostage freed.
class HostageProcessor final : public EventIncomeProcessor {
  ENGINE_TYPE(HostageProcessor)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }

 protected:
  Engine::Event<>& Source() const override { return GameObservers::LevelRunEvents::HostageSaved(); }
};

}  // namespace Game::Scripts::Runtime::Observers::KillProcessors::Other::Impls
