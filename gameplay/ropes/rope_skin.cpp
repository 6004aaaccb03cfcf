/*
 * Makes the rope skin and its two nested settings types known to the engine, and creates the
 * anchor models for the stages. The registrations pair each authored field's name with its member.
 * GetStageInstance picks one of two templates by stage number and instantiates it; BaseTemplate is
 * not reachable through it. The skin itself is only read there, so one skin can serve repeated
 * calls, each making its own instance.
 */
#include "gameplay/ropes/rope_skin.hpp"

#include <string>

#include "engine/errors.hpp"

namespace Game::Scripts::Runtime::Ropes {

// Each name string is written apart from its member pointer, so renaming a member in C++ leaves
// the registered name as it was, and the two must be kept in step by hand. That includes the
// spellings AlingWithRopeZ and TexureMode, which appear the same way in the struct. Nested types
// are registered with a plus sign between the outer and inner names.
ENGINE_REGISTER(RopeSkin::LineRendererData, "Game.Scripts.Runtime.Ropes.RopeSkin+LineRendererData",
                "Game.Scripts.Runtime",
                .Field("Material", &RopeSkin::LineRendererData::Material)
                .Field("Width", &RopeSkin::LineRendererData::Width)
                .Field("AlingWithRopeZ", &RopeSkin::LineRendererData::AlingWithRopeZ)
                .Field("ZRotationOffset", &RopeSkin::LineRendererData::ZRotationOffset)
                .Field("UseOnlyEndpoints", &RopeSkin::LineRendererData::UseOnlyEndpoints)
                .Field("TexureMode", &RopeSkin::LineRendererData::TexureMode))

ENGINE_REGISTER(RopeSkin::AnchorPointStagesData, "Game.Scripts.Runtime.Ropes.RopeSkin+AnchorPointStagesData",
                "Game.Scripts.Runtime",
                .Field("BaseTemplate", &RopeSkin::AnchorPointStagesData::BaseTemplate)
                .Field("PreviewTemplate", &RopeSkin::AnchorPointStagesData::PreviewTemplate)
                .Field("NotFiniteConnectionTemplate", &RopeSkin::AnchorPointStagesData::NotFiniteConnectionTemplate))

ENGINE_REGISTER(RopeSkin, "Game.Scripts.Runtime.Ropes.RopeSkin", "Game.Scripts.Runtime",
                .Field("_useConstantWidth", &RopeSkin::_useConstantWidth)
                .Field("_constantWidthMultiplier", &RopeSkin::_constantWidthMultiplier)
                .Field("_widthMultiplier", &RopeSkin::_widthMultiplier)
                .Field("_constantWidthCurve", &RopeSkin::_constantWidthCurve)
                .Field("_disable3DRenderer", &RopeSkin::_disable3DRenderer)
                .Field("_ropeMaterial", &RopeSkin::_ropeMaterial)
                .Field("_targetRendererYLocalRotation", &RopeSkin::_targetRendererYLocalRotation)
                .Field("_useLineRenderer", &RopeSkin::_useLineRenderer)
                .Field("_lineRendererSettings", &RopeSkin::_lineRendererSettings)
                .Field("_useCrossSectionedLineRenderer", &RopeSkin::_useCrossSectionedLineRenderer)
                .Field("_anchorPointStagesSettings", &RopeSkin::_anchorPointStagesSettings)
                .Field("_alwaysShowAnchorPoint", &RopeSkin::_alwaysShowAnchorPoint)
                .Field("_dontUseConnectionsDepth", &RopeSkin::_dontUseConnectionsDepth)
                .Field("_rotateAnchorPoints", &RopeSkin::_rotateAnchorPoints)
                .Field("_randomAnchorLocalZRotation", &RopeSkin::_randomAnchorLocalZRotation)
                .Field("_anchorPointNormalOffset", &RopeSkin::_anchorPointNormalOffset)
                .Field("_spawnStaticMeshes", &RopeSkin::_spawnStaticMeshes)
                .Field("_staticMeshesMaterial", &RopeSkin::_staticMeshesMaterial)
                .Field("_smallStaticMesh", &RopeSkin::_smallStaticMesh)
                .Field("_overrideSawStaticMesh", &RopeSkin::_overrideSawStaticMesh)
                .Field("_sawStaticMesh", &RopeSkin::_sawStaticMesh)
                .Field("_shootFX", &RopeSkin::_shootFX)
                .Field("_ropeConnectionFX", &RopeSkin::_ropeConnectionFX)
                .Field("_useCustomBehaviour", &RopeSkin::_useCustomBehaviour)
                .Field("_customBehaviour", &RopeSkin::_customBehaviour))

Engine::SceneObject* RopeSkin::AnchorPointStagesData::GetStageInstance(int stage) const {
  // Stays null when the chosen template is unset, which is an allowed state of a skin and not an
  // error.
  const Engine::Prefab* prefab = nullptr;
  switch (stage) {
    case 0: prefab = PreviewTemplate.Get(); break;
    case 1: prefab = NotFiniteConnectionTemplate.Get(); break;
    // An unknown number is treated as a caller's mistake and throws, so it cannot be confused with
    // the null returned for an empty template. Stage 2, for example, ends up here. A new stage
    // needs its own case above and a mention in this message.
    default:
      throw Engine::ArgumentOutOfRangeError("There is no anchor point stage " + std::to_string(stage) +
                                            "; stages are 0 (preview) and 1 (not finite connection).");
  }
  // Every call with a set template makes another object, and no reference to it is kept here. The
  // caller has to hold on to the result, and must expect null.
  return prefab ? Engine::Instantiate(prefab) : nullptr;
}

}  // namespace Game::Scripts::Runtime::Ropes
