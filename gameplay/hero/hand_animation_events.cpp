/*
 * Registers OnShoot and OnRecoilEnded under the names the hand clips' events carry; changing a
 * string here cuts that event off.
 */
#include "gameplay/hero/hand_animation_events.hpp"

namespace Game::Scripts::Runtime::Hero {

ENGINE_REGISTER(HandAnimationEvents, "Game.Scripts.Runtime.Hero.HandAnimationEvents", "Game.Scripts.Runtime",
                .Method("OnShoot", &HandAnimationEvents::OnShoot)
                .Method("OnRecoilEnded", &HandAnimationEvents::OnRecoilEnded))

}  // namespace Game::Scripts::Runtime::Hero
