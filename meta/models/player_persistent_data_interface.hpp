/*
 * Gives callers typed access to the player's counters, each a 32-bit integer property. The table
 * supplies a hash for each member, CacheMembers binds the fields with those hashes, and the
 * accessors return the bound properties. Level and overall counters are separate members, and this
 * class never moves an amount between them.
 */
#pragma once
// The player data model: currencies, keys and ad-skip tickets; saved with the data models.
// A typed interface over the model "models/player": one reference per
// member, bound by the member's GUID hash (see model_members.hpp).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "meta/models/model_members.hpp"

namespace Tarnwick::MVVM::Runtime {

// Being final and its own base's template argument, the class supplies kSourceGUID to
// GetSourceGUID without a virtual call for the constant.
class PlayerPersistentDataInterface final : public TypedModelInterface<PlayerPersistentDataInterface> {
  ENGINE_TYPE(PlayerPersistentDataInterface)
 public:
  static constexpr std::string_view kSourceGUID = "7b60558d-90ed-4a55-9c55-cee5bd4fa542";
  // The source model's members in order.
  static constexpr std::array<ModelMember, 8> kMembers{{
      {"LevelMoney", GuidHash("37e76bde-6e7d-4fe2-b0ca-467a1a8e0ea9")},
      {"AllMoney", GuidHash("eddb02a7-9a78-4def-92b5-0de7414cc9b3")},
      {"LevelHammers", GuidHash("c9960e74-600b-46e0-a5c7-d5e35bf129bf")},
      {"LevelKeys", GuidHash("58700ff9-1ff7-477e-a283-feac42223f6c")},
      {"AllKeys", GuidHash("ea9929be-7d82-4191-9c49-c4baecaa99ac")},
      {"AllHammers", GuidHash("e2a50571-ad9f-4b77-bc97-7bc454ddf7c9")},
      {"SkipRV", GuidHash("8de0509e-82e1-41f3-bdc7-c567a1374630")},
      {"Gems", GuidHash("de89c30d-7384-4852-91a0-66f823c64101")},
  }};

  // Leaves the properties without a model; check HasReference before reading one that may still be
  // unbound.
  PlayerPersistentDataInterface() = default;
  explicit PlayerPersistentDataInterface(DataModel* model) { SetModel(model); }

  // Amounts are signed and reach at most 2,147,483,647; the accessors add no range check, so
  // callers doing arithmetic must stay within that.
  Property<std::int32_t>& LevelMoney() const { return *_levelMoney; }
  Property<std::int32_t>& AllMoney() const { return *_allMoney; }
  Property<std::int32_t>& LevelHammers() const { return *_levelHammers; }
  Property<std::int32_t>& LevelKeys() const { return *_levelKeys; }
  Property<std::int32_t>& AllKeys() const { return *_allKeys; }
  Property<std::int32_t>& AllHammers() const { return *_allHammers; }
  Property<std::int32_t>& SkipRV() const { return *_skipRV; }
  Property<std::int32_t>& Gems() const { return *_gems; }

  void CacheMembers() override;

 private:
  // A copied interface gets its own Property objects, so pointing the copy at another model leaves
  // this one's bindings alone.
  OwnedReference<Property<std::int32_t>> _levelMoney;
  OwnedReference<Property<std::int32_t>> _allMoney;
  OwnedReference<Property<std::int32_t>> _levelHammers;
  OwnedReference<Property<std::int32_t>> _levelKeys;
  OwnedReference<Property<std::int32_t>> _allKeys;
  OwnedReference<Property<std::int32_t>> _allHammers;
  OwnedReference<Property<std::int32_t>> _skipRV;
  OwnedReference<Property<std::int32_t>> _gems;
};

}  // namespace Tarnwick::MVVM::Runtime
