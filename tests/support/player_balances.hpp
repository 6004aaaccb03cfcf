#pragma once
// The player's balances as the bundled game's player model holds them
// (content/models/player.json).

#include "binding/models/data_model.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/content.hpp"

namespace TestSupport {

inline constexpr const char* kAllMoney = "eddb02a7-9a78-4def-92b5-0de7414cc9b3";
inline constexpr const char* kAllKeys = "ea9929be-7d82-4191-9c49-c4baecaa99ac";

inline int Balance(const char* member) {
  namespace MVVM = Tarnwick::MVVM::Runtime;
  MVVM::Property<int> property;
  property.SetLink({Engine::Ref<MVVM::DataModel>(Engine::Content::Load<MVVM::DataModel>("models/player")), member});
  return property.Value();
}

}  // namespace TestSupport
