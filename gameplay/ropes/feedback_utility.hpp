#pragma once
// Haptic presets for the whole game, and the static rope meshes rope agents
// leave where a rope end attaches.

#include "engine/content.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "platform/haptics/haptics.hpp"

namespace Game::Scripts::Runtime::Ropes {

class StaticRopeMesh;

namespace FeedbackUtility {

using HapticPreset = Platform::Haptics::HapticPreset;

// Through the phone's haptics, behind the player's switch.
void Play(HapticPreset preset);

// A static mesh from `meshTemplate` (a prefab whose root carries a
// StaticRopeMesh), made only when the skin of the point's rope allows static
// meshes; it takes the skin's static-mesh material. False, and no instance,
// otherwise.
bool TrySpawn(const Engine::Prefab* meshTemplate, const ConnectedPoint& point, const Engine::Quaternion& rotation,
              const Engine::Vector3& position, Engine::Transform* parent, StaticRopeMesh*& instance);
// At the point's world point, under the end's anchor.
bool TrySpawn(const Engine::Prefab* meshTemplate, const ConnectedPoint& point, const Engine::Quaternion& rotation,
              StaticRopeMesh*& instance);
// At the parent's position, turned toward a random point inside the unit sphere.
bool TrySpawn(const Engine::Prefab* meshTemplate, const ConnectedPoint& point, Engine::Transform* parent,
              StaticRopeMesh*& instance);
// Under the end's anchor, as above.
bool TrySpawn(const Engine::Prefab* meshTemplate, const ConnectedPoint& point, StaticRopeMesh*& instance);

}  // namespace FeedbackUtility
}  // namespace Game::Scripts::Runtime::Ropes
