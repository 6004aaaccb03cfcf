#pragma once
// A rope's whole look: the lattice-bent 3D mesh, optional line renderers,
// the anchor models at the ends and their stages, the small static meshes
// left where a rope touches an object, the gun's effects and an optional
// custom behaviour made on the rope.
//
// Templates are prefabs; a template of a component type names a prefab
// whose root carries that component.

#include "engine/animation_curve.hpp"
#include "engine/asset.hpp"
#include "engine/content.hpp"
#include "engine/rendering/line_renderer.hpp"
#include "engine/rendering/material.hpp"

namespace Game::Scripts::Runtime::Ropes {

class RopeSkin final : public Engine::Asset {
  ENGINE_OBJECT(RopeSkin, Engine::Asset)
 public:
  struct LineRendererData {
    ENGINE_TYPE(LineRendererData)
   public:
    Engine::Ref<Engine::Material> Material;
    float Width = 0.f;  // the lines' width multiplier
    // The lines face along their transform's Z (and take the roll below)
    // instead of the camera.
    bool AlingWithRopeZ = false;
    float ZRotationOffset = 0.f;  // degrees
    // A straight line between the two end render points only.
    bool UseOnlyEndpoints = false;
    Engine::LineTextureMode TexureMode = Engine::LineTextureMode::Stretch;
  };

  struct AnchorPointStagesData {
    ENGINE_TYPE(AnchorPointStagesData)
   public:
    // Root carries an AnchorPoint; made for every rope end.
    Engine::Ref<Engine::Prefab> BaseTemplate;
    Engine::Ref<Engine::Prefab> PreviewTemplate;              // stage 0: the gun's preview anchor
    Engine::Ref<Engine::Prefab> NotFiniteConnectionTemplate;  // stage 1: the gun end of a held rope

    // A new instance of the stage's template, or none when it is unset.
    // Stages other than 0 and 1 raise ArgumentOutOfRangeError.
    Engine::SceneObject* GetStageInstance(int stage) const;
  };

  RopeSkin() = default;

  // Authored, in this order.
  bool _useConstantWidth = false;
  float _constantWidthMultiplier = 1.f;
  float _widthMultiplier = 1.f;
  Engine::AnimationCurve _constantWidthCurve{{0.f, 1.f}, {0.5f, 0.5f}, {1.f, 1.f}};
  bool _disable3DRenderer = false;
  Engine::Ref<Engine::Material> _ropeMaterial;
  float _targetRendererYLocalRotation = 0.f;  // degrees
  bool _useLineRenderer = false;
  LineRendererData _lineRendererSettings;
  bool _useCrossSectionedLineRenderer = false;
  AnchorPointStagesData _anchorPointStagesSettings;
  bool _alwaysShowAnchorPoint = false;
  bool _dontUseConnectionsDepth = false;
  bool _rotateAnchorPoints = false;
  bool _randomAnchorLocalZRotation = true;
  float _anchorPointNormalOffset = 0.f;
  bool _spawnStaticMeshes = true;
  Engine::Ref<Engine::Material> _staticMeshesMaterial;
  Engine::Ref<Engine::Prefab> _smallStaticMesh;  // root carries a StaticRopeMesh
  bool _overrideSawStaticMesh = false;
  Engine::Ref<Engine::Prefab> _sawStaticMesh;
  Engine::Ref<Engine::Prefab> _shootFX;
  Engine::Ref<Engine::Prefab> _ropeConnectionFX;
  bool _useCustomBehaviour = false;
  Engine::Ref<Engine::Prefab> _customBehaviour;  // root carries a RopeCustomBehaviour

  Engine::Material* RopeMaterial() const { return _ropeMaterial.Get(); }
  Engine::Material* StaticMeshesMaterial() const { return _staticMeshesMaterial.Get(); }
  Engine::Prefab* ShootFX() const { return _shootFX.Get(); }
  Engine::Prefab* RopeConnectionFX() const { return _ropeConnectionFX.Get(); }
  bool AlwaysShowAnchorPoint() const { return _alwaysShowAnchorPoint; }
  bool DontUseConnectionsDepth() const { return _dontUseConnectionsDepth; }
  bool SpawnStaticMeshes() const { return _spawnStaticMeshes; }
  bool OverrideSawStaticMesh() const { return _overrideSawStaticMesh; }
  Engine::Prefab* SawStaticMesh() const { return _sawStaticMesh.Get(); }
  bool LineRenderActive() const { return _useLineRenderer; }
  bool MeshRendererActive() const { return !_disable3DRenderer; }
  const LineRendererData& LineRendererSettings() const { return _lineRendererSettings; }
  bool UseCrossSectionedLineRenderer() const { return _useCrossSectionedLineRenderer; }
  bool UseCustomBehaviour() const { return _useCustomBehaviour; }
  Engine::Prefab* CustomBehaviour() const { return _customBehaviour.Get(); }
  Engine::Prefab* SmallStaticMesh() const { return _smallStaticMesh.Get(); }
  bool RotateAnchorPoints() const { return _rotateAnchorPoints; }
  float TargetRendererYLocalRotation() const { return _targetRendererYLocalRotation; }
  const AnchorPointStagesData& AnchorPointStagesSettings() const { return _anchorPointStagesSettings; }
  bool UseConstantWidth() const { return _useConstantWidth; }
  float ConstantWidthMultiplier() const { return _constantWidthMultiplier; }
  float WidthMultiplier() const { return _widthMultiplier; }
  const Engine::AnimationCurve& ConstantWidthCurve() const { return _constantWidthCurve; }
  bool RandomAnchorLocalZRotation() const { return _randomAnchorLocalZRotation; }
  float AnchorPointNormalOffset() const { return _anchorPointNormalOffset; }
};

}  // namespace Game::Scripts::Runtime::Ropes
