/*
 * Spawns a small anchor mesh where a rope attaches to a character. Init subscribes to the rope
 * event of the owner's DamagableCharacter and OnDestroy unsubscribes. For each connection,
 * OnRopeConnected takes the mesh from the rope's current skin, has it spawned at the connected
 * point, scales it for the bone that was hit and dresses it in the rope's skin.
 */
#include "gameplay/characters/character_rope_feedbacks.hpp"

#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "gameplay/ropes/rope.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(AnchorPointsConfig, "Game.Scripts.Runtime.Characters.AnchorPointsConfig", "Game.Scripts.Runtime",
                .Field("_defaultConfig", &AnchorPointsConfig::_defaultConfig)
                .Field("_overrides", &AnchorPointsConfig::_overrides))
ENGINE_REGISTER(CharacterRopeFeedbacks, "Game.Scripts.Runtime.Characters.CharacterRopeFeedbacks",
                "Game.Scripts.Runtime", .Field("_spawnRopeAnchorPoint", &CharacterRopeFeedbacks::_spawnRopeAnchorPoint)
                                            .Field("_anchorScales", &CharacterRopeFeedbacks::_anchorScales))

void CharacterRopeFeedbacks::Init() {
  Character* owner = Owner();
  // Without an owner or a damagable module the reference stays empty, and both the subscription
  // and its removal are skipped.
  _damagableCharacter = owner ? owner->Modules().Get<DamagableCharacter>() : nullptr;
  if (DamagableCharacter* damagable = _damagableCharacter.Get())
    damagable->RopeConnected().Add(this, &CharacterRopeFeedbacks::OnRopeConnected);
}

void CharacterRopeFeedbacks::OnDestroy() {
  if (DamagableCharacter* damagable = _damagableCharacter.Get())
    damagable->RopeConnected().Remove(this, &CharacterRopeFeedbacks::OnRopeConnected);
}

void CharacterRopeFeedbacks::OnRopeConnected(Ropes::Rope& rope, BoneComponent* bone,
                                             const Ropes::ConnectedPoint& point) {
  if (!_spawnRopeAnchorPoint) return;
  const Ropes::RopeSkin* skin = rope.CurrentSkin();
  Ropes::StaticRopeMesh* mesh = nullptr;
  // A rope without a skin passes null as the mesh to spawn. The mesh pointer is used only after
  // TrySpawn reports success.
  if (!Ropes::FeedbackUtility::TrySpawn(skin ? skin->SmallStaticMesh() : nullptr, point, mesh)) return;
  // A connection without a bone looks up its scale under -1, so the anchor is still sized and
  // shown.
  const std::int32_t boneType = bone ? bone->Bone().BoneType : -1;
  const float scale = _anchorScales.GetConfigForBone(boneType);
  mesh->transform()->SetLocalScale(Engine::Vector3(scale));
  mesh->ApplySkin(rope);
}

}  // namespace Game::Scripts::Runtime::Characters
