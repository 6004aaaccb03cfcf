/*
 * Turns the currency invested in a house piece into what the player sees. Build changes the
 * invested amount at once; Update then damps the visible progress toward the real share and calls
 * the derived UpdateState. Directed pieces measure their renderers in Init to get a local start
 * and end point, and clip pieces move a plane between these points through their material slots.
 * BuildClipPlane works apart from the pieces and publishes its own transform as a global shader
 * matrix.
 */
#include "meta/buildings/building_objects.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math.hpp"
#include "engine/rendering/shader.hpp"
#include "engine/time.hpp"
#include "framework/components/material_slot_extensions.hpp"
#include "meta/buildings/house.hpp"

namespace Game::Scripts::Runtime::Buildings {

using Slots = Tarnwick::Common::Runtime::MaterialSlotExtensions;

ENGINE_REGISTER(BuildingObject, "Game.Scripts.Runtime.Buildings.BuildingObject", "Game.Scripts.Runtime")
ENGINE_REGISTER_ENUM(DirectedBuildingObject::ProgressType,
                     "Game.Scripts.Runtime.Buildings.DirectedBuildingObject+ProgressType", "Game.Scripts.Runtime",
                     {"Build", 0}, {"Remove", 1})
ENGINE_REGISTER(DirectedBuildingObject, "Game.Scripts.Runtime.Buildings.DirectedBuildingObject", "Game.Scripts.Runtime",
                .Field("_renderers", &DirectedBuildingObject::_renderers)
                .Field("_progressType", &DirectedBuildingObject::_progressType)
                .Field("_buildingDirection", &DirectedBuildingObject::_buildingDirection))
ENGINE_REGISTER(ClipBuildingObject, "Game.Scripts.Runtime.Buildings.ClipBuildingObject", "Game.Scripts.Runtime")
ENGINE_REGISTER(BuildClipPlane, "Game.Scripts.Runtime.Buildings.BuildClipPlane", "Game.Scripts.Runtime")

namespace {
// The target must not be 0, which the callers check first, because 0 / 0 would give NaN. An
// overpaid piece, 150 of 100, still gives 1, and a negative amount gives 0.
float Ratio(std::int32_t current, std::int32_t target) {
  return std::clamp(static_cast<float>(current) / static_cast<float>(target), 0.f, 1.f);
}

}  // namespace

Engine::Vector3 BoundsPointToward(const Engine::Bounds& bounds, const Engine::Vector3& direction) {
  const float length = Engine::Math::Magnitude(direction);
  // A direction of nearly no length cannot be normalised; the zero vector used instead makes the
  // result the box's centre.
  const Engine::Vector3 n = length > 1e-5f ? direction / length : Engine::Vector3(0.f);
  // Twice the diagonal leaves the box in any direction, so the clamp brings the point back to the
  // surface. For a box from -1 to 1 on each axis and the direction up, about (0, 6.93, 0) becomes
  // (0, 1, 0).
  const Engine::Vector3 far = bounds.center + n * (2.f * Engine::Math::Magnitude(bounds.size()));
  return glm::clamp(far, bounds.min(), bounds.max());
}

// ---------------------------------------------------------------- piece

ConstructableHouse* BuildingObject::Owner() const { return owner_.Get(); }

float BuildingObject::BuildProgress() const { return TargetResources == 0 ? 0.f : Ratio(CurrentResources, TargetResources); }

bool BuildingObject::IsCompleted() const { return TargetResources != 0 && Ratio(CurrentResources, TargetResources) >= 1.f; }

std::int32_t BuildingObject::LeftResources() const {
  // Subtracted in 64 bits because the difference may not fit 32. The result is negative for an
  // overpaid piece: target 100 with 130 invested gives -30.
  const std::int64_t left = static_cast<std::int64_t>(TargetResources) - CurrentResources;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

void BuildingObject::Update() {
  // smoothVelocity_ carries the damping speed from one frame to the next, so nothing else may
  // write it. The infinite limit leaves the speed uncapped.
  SmoothBuildProgress = Engine::Math::SmoothDamp(SmoothBuildProgress, BuildProgress(), smoothVelocity_, smoothTime_,
                                                 std::numeric_limits<float>::infinity(), Engine::Time::deltaTime());
  UpdateState();
}

void BuildingObject::Init(ConstructableHouse* owner) { owner_ = owner; }

// Only the amounts change here. The visible progress catches up over later updates unless
// ImmediateSinkProgress is called as well.
void BuildingObject::SetupProgress(std::int32_t targetResources, std::int32_t currentResources) {
  TargetResources = targetResources;
  CurrentResources = currentResources;
  UpdateState();
}

void BuildingObject::SetCurrentProgress(std::int32_t resources) {
  CurrentResources = resources;
  UpdateState();
}

void BuildingObject::Select() {
  IsBuilding = true;
  UpdateState();
}

void BuildingObject::Unselect() {
  IsBuilding = false;
  UpdateState();
}

void BuildingObject::ImmediateSinkProgress() {
  SmoothBuildProgress = BuildProgress();
  UpdateState();
}

// The amount is not cut at the target: with 90 of 100 invested, 30 more gives 120 and reports 30
// taken, so a caller that must not overpay passes at most LeftResources. UpdateState is not called
// here; the step becomes visible through later updates.
BuildResult BuildingObject::Build(std::int32_t resources, float smoothDuration) {
  if (IsCompleted() || resources == 0) return BuildResult::NotBuilt(IsCompleted());
  smoothTime_ = smoothDuration;
  const std::int64_t sum = static_cast<std::int64_t>(CurrentResources) + resources;
  CurrentResources = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                         std::numeric_limits<std::int32_t>::max()));
  const bool complete = TargetResources != 0 && Ratio(CurrentResources, TargetResources) >= 1.f;
  // Ending the selection does not hide a clip piece, since its UpdateState also shows completed
  // ones.
  if (complete) IsBuilding = false;
  return {resources, true, complete};
}

// ---------------------------------------------------------------- directed

void DirectedBuildingObject::Init(ConstructableHouse* owner) {
  // The points are measured from the renderers' current bounds, so the list must be filled by now,
  // by authoring or by Awake.
  BuildingObject::Init(owner);
  UpdateProgressPoints();
}

void DirectedBuildingObject::OnValidate() {
  // An authored list is kept as it is, and a repeated call adds no duplicates.
  if (!_renderers.empty()) return;
  for (Engine::Renderer* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>(true))
    _renderers.emplace_back(renderer);
}

void DirectedBuildingObject::UpdateProgressPoints() {
  const Engine::Transform* t = transform();
  // Stored in local space so that the points follow the piece when it moves; ClipBuildingObject
  // converts them back to world space. GetBuildingPoint looks opposite to its argument, so an
  // upward direction starts at the bottom and ends at the top.
  startPoint_ = t->InverseTransformPoint(GetBuildingPoint(_buildingDirection));
  endPoint_ = t->InverseTransformPoint(GetBuildingPoint(-_buildingDirection));
}

Engine::Vector3 DirectedBuildingObject::GetBuildingPoint(const Engine::Vector3& direction) const {
  return BoundsPointToward(EncapsulateBounds(), -direction);
}

Engine::Bounds DirectedBuildingObject::EncapsulateBounds() const {
  Engine::Bounds bounds;
  bool first = true;
  for (const auto& ref : _renderers) {
    const Engine::Renderer* renderer = ref.Get();
    if (!renderer) continue;
    const Engine::Bounds b = renderer->bounds();
    if (first) {
      // The box starts as a point inside the first renderer, so that the default box does not
      // become part of the result. That renderer's full bounds are then added below like the
      // others.
      bounds = Engine::Bounds{b.center, Engine::Vector3(0.f)};
      first = false;
    }
    Engine::Math::Encapsulate(bounds, b);
  }
  return bounds;
}

// ---------------------------------------------------------------- clip

Engine::Vector3 ClipBuildingObject::GetBuildingCenter() const { return EncapsulateBounds().center; }

void ClipBuildingObject::CollectSlots() {
  // A flag instead of a test for an empty list, so that a piece without slots is not searched
  // again on each update. Slots added later are not picked up.
  if (slotsCollected_) return;
  slotsCollected_ = true;
  for (auto slot : Slots::GetChildMaterialSlots<Engine::Renderer>(this)) slots_.push_back(slot);
}

void ClipBuildingObject::SetActiveClip(bool active) {
  CollectSlots();
  for (const auto& slot : slots_) {
    if (!slot.Renderer()) continue;
    Engine::Material* material = Slots::GetSharedMaterial(slot);
    if (!material) continue;
    // The two keywords are switched as a pair, so that exactly one of them is on afterwards.
    material->EnableKeyword(active ? kClipOnKeyword : kClipOffKeyword);
    material->DisableKeyword(active ? kClipOffKeyword : kClipOnKeyword);
  }
}

void ClipBuildingObject::UpdateState() {
  static const int clipPointId = Engine::Shader::PropertyToID(kClipPointProperty);
  static const int clipNormalId = Engine::Shader::PropertyToID(kClipNormalProperty);
  const bool visible = IsBuilding || IsCompleted();
  if (gameObject()->activeSelf() != visible) gameObject()->SetActive(visible);
  if (!visible) return;
  const bool clip = !IsSmoothCompleted();
  // Keywords are touched only when the state changes. clip_ starts false, so a piece that is
  // already smoothly complete when first shown keeps its materials' own keywords.
  if (clip != clip_) {
    clip_ = clip;
    SetActiveClip(clip);
  }
  if (!clip) return;
  const bool build = _progressType == ProgressType::Build;
  // Remove runs the same path backwards. With points at heights 0 and 4 and a progress of 0.25,
  // Build puts the plane at 1 and Remove at 3.
  const float t = std::clamp(build ? SmoothBuildProgress : 1.f - SmoothBuildProgress, 0.f, 1.f);
  const Engine::Vector3 local = StartPoint() + (EndPoint() - StartPoint()) * t;
  const Engine::Vector3 world = transform()->TransformPoint(local);
  // Not transformed, unlike the point: the direction is already in world space, as it is when
  // applied to the renderers' bounds.
  const Engine::Vector3 normal = build ? _buildingDirection : -_buildingDirection;
  CollectSlots();
  for (auto& slot : slots_) {
    if (!slot.Renderer()) continue;
    slot.SetVector(clipPointId, Engine::Vector4(world, 0.f));
    slot.SetVector(clipNormalId, Engine::Vector4(normal, 0.f));
  }
}

// ---------------------------------------------------------------- plane

void BuildClipPlane::Start() {
  const Engine::Transform* t = transform();
  // The scale is fixed at 1, so scaling the object does not alter the matrix. Its inverse takes
  // world positions into the plane's space.
  const Engine::Matrix4x4 plane = Engine::Math::TRS(t->position(), t->rotation(), Engine::Vector3(1.f));
  Engine::Shader::SetGlobalMatrix(kPlaneMatrix, Engine::Math::Inverse(plane));
}

void BuildClipPlane::UpdatePlane(const Engine::Vector3& postion, const Engine::Vector3& planeDirection) {
  transform()->SetPositionAndRotation(postion, Engine::Math::LookRotation(planeDirection));
}

}  // namespace Game::Scripts::Runtime::Buildings
