/*
 * Hooks DebugConfiguration::Configure, which is empty, in before the first scene.
 */
#include "debug/sdk/module.hpp"

#include "engine/player.hpp"

namespace VelmoraSDK::Module::Debug {

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &DebugConfiguration::Configure)

}  // namespace VelmoraSDK::Module::Debug
