/*
 * Registers the bone-name list asset with the engine, its single authored field under the name
 * `_bones`.
 */
#include "gameplay/characters/rig_transfer_data.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(RigTransferData, "Game.Scripts.Runtime.Characters.RigTransferData", "Game.Scripts.Runtime",
                .Field("_bones", &RigTransferData::_bones))

}  // namespace Game::Scripts::Runtime::Characters
