/*
 * Collects the holders below a hand into a map keyed by bone, and turns a bone into text for error
 * messages.
 */
#include "gameplay/hero/gun_holder.hpp"

#include "engine/log.hpp"
#include "engine/type_info.hpp"

namespace Game::Scripts::Runtime::Hero {

ENGINE_REGISTER(GunHolder, "Game.Scripts.Runtime.Hero.GunHolder", "Game.Scripts.Runtime",
                .Field("_bone", &GunHolder::_bone))

std::string BoneName(Engine::HumanBodyBones bone) {
  const auto value = static_cast<std::int64_t>(bone);
  const std::string* name = Engine::TypeOf<Engine::HumanBodyBones>().EnumName(value);
  return name ? *name : std::to_string(value);
}

GunHolder::Holders GunHolder::CollectHolders(const Engine::SceneObject& root) {
  Holders holders;
  for (GunHolder* holder : root.GetComponentsInChildren<GunHolder>(false)) {
    // try_emplace leaves an existing entry alone, so of two RightHand holders the earlier in
    // component order stays and the later is only logged.
    if (!holders.try_emplace(holder->_bone, holder).second)
      Engine::Debug::LogError("GunHolder: a second holder for the bone " + BoneName(holder->_bone) +
                                  " is skipped; the first one is kept.",
                              holder);
  }
  return holders;
}

}  // namespace Game::Scripts::Runtime::Hero
