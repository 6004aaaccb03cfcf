#pragma once
// The save of every stat's level: one entry per listed stat, keyed by the
// stat's identity text. Stats no longer listed drop out at the next save;
// a stat the file does not name loads at level 1.

#include <cstdint>
#include <vector>

#include "framework/saving/adaptable_save.hpp"
#include "meta/stats/stat.hpp"

namespace Game::Scripts::Runtime::Stats {

class StatsSave final : public Tarnwick::Saving::Runtime::AdaptableSave {
  ENGINE_OBJECT(StatsSave, Tarnwick::Saving::Runtime::AdaptableSave)
 public:
  // The saved record of one stat.
  struct StatSave : Tarnwick::Saving::Runtime::AdaptableClass {
    ENGINE_TYPE(StatSave)
   public:
    std::int32_t Level = 1;
  };

  // Every stat back at level 1, silently.
  void LoadDefault() override;
  std::vector<Entry> Serialize() override;
  // Levels come from the entries (1 without one), silently; an entry of the
  // wrong kind is logged and counts as absent.
  void Deserialize(std::vector<Entry> file) override;

  // Authored.
  std::vector<Engine::Ref<Stat>> _stats;
};

}  // namespace Game::Scripts::Runtime::Stats
