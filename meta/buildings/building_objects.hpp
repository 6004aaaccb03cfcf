#pragma once
// The pieces a house is built of. Each piece has its share of the house's
// price (its target), the currency invested in it (its current amount) and a
// visible progress that follows the invested share smoothly. A clip piece
// shows that progress by clipping its materials with a plane that moves
// along its building direction, so that it is seen to grow (or vanish).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/rendering/renderer.hpp"
#include "framework/components/material_slot.hpp"

namespace Game::Scripts::Runtime::Buildings {

class ConstructableHouse;

struct BuildResult {
  std::int32_t ResourcesValue = 0;  // the currency taken
  bool IsBuilding = false;          // something was built
  bool IsComplete = false;          // the piece is complete after the step

  static BuildResult NotBuilt(bool isCompleted) { return {0, false, isCompleted}; }
  friend bool operator==(const BuildResult&, const BuildResult&) = default;
};

// The point of the box closest to centre + n * 2 * |size| (n the direction
// normalised, none when it is about zero): on the side the direction points to.
Engine::Vector3 BoundsPointToward(const Engine::Bounds& bounds, const Engine::Vector3& direction);

class BuildingObject : public Engine::Component {
  ENGINE_OBJECT(BuildingObject, Engine::Component)
 public:
  std::int32_t TargetResources = 0;
  std::int32_t CurrentResources = 0;
  float SmoothBuildProgress = 0.f;
  bool IsBuilding = false;

  ConstructableHouse* Owner() const;

  float BuildProgress() const;
  // A piece with target 0 is never complete.
  bool IsCompleted() const;
  std::int32_t LeftResources() const;
  bool IsSmoothCompleted() const { return SmoothBuildProgress >= 0.99f; }
  float SmoothTime() const { return smoothTime_; }

  // The smoothing of the visible progress, then UpdateState.
  void Update() override;
  virtual Engine::Vector3 GetBuildingCenter() const = 0;
  virtual void UpdateState() = 0;
  virtual void Init(ConstructableHouse* owner);

  void SetupProgress(std::int32_t targetResources, std::int32_t currentResources);
  void SetCurrentProgress(std::int32_t resources);
  void Select();
  void Unselect();
  void ImmediateSinkProgress();
  // Takes the resources unless the piece is complete or they are 0; the
  // amounts never wrap past the 32-bit range.
  BuildResult Build(std::int32_t resources, float smoothDuration);

 protected:
  BuildingObject() = default;

 private:
  float smoothTime_ = 0.f;
  float smoothVelocity_ = 0.f;
  Engine::Ref<ConstructableHouse> owner_;
};

class DirectedBuildingObject : public BuildingObject {
  ENGINE_OBJECT(DirectedBuildingObject, BuildingObject)
 public:
  enum class ProgressType : std::int32_t { Build = 0, Remove = 1 };

  void Init(ConstructableHouse* owner) override;
  // Fills an empty renderer list with the renderers under the piece.
  virtual void OnValidate();
  void Awake() override { OnValidate(); }

  void UpdateProgressPoints();
  // The point of the renderers' box on the side opposite to the direction.
  Engine::Vector3 GetBuildingPoint(const Engine::Vector3& direction) const;
  Engine::Bounds EncapsulateBounds() const;

  Engine::Vector3 StartPoint() const { return startPoint_; }
  Engine::Vector3 EndPoint() const { return endPoint_; }

  // Authored.
  std::vector<Engine::Ref<Engine::Renderer>> _renderers;
  ProgressType _progressType = ProgressType::Build;
  Engine::Vector3 _buildingDirection{0.f, 1.f, 0.f};

 protected:
  DirectedBuildingObject() = default;

 private:
  Engine::Vector3 startPoint_{0.f};  // local
  Engine::Vector3 endPoint_{0.f};    // local
};

class ClipBuildingObject final : public DirectedBuildingObject {
  ENGINE_OBJECT(ClipBuildingObject, DirectedBuildingObject)
 public:
  static constexpr std::string_view kClipPointProperty = "_BuildClipPoint";
  static constexpr std::string_view kClipNormalProperty = "_BuildClipNormal";
  static constexpr std::string_view kClipOnKeyword = "_BUILD_CLIP_ON";
  static constexpr std::string_view kClipOffKeyword = "_BUILD_CLIP_OFF";

  ClipBuildingObject() = default;

  Engine::Vector3 GetBuildingCenter() const override;
  void UpdateState() override;
  void SetActiveClip(bool active);
  bool ClipState() const { return clip_; }

 private:
  void CollectSlots();

  std::vector<Tarnwick::Common::Runtime::MaterialSlot<Engine::Renderer>> slots_;
  bool slotsCollected_ = false;
  bool clip_ = false;
};

// Publishes where the clip plane is, as a global shader matrix.
class BuildClipPlane final : public Engine::Component {
  ENGINE_OBJECT(BuildClipPlane, Engine::Component)
 public:
  static constexpr std::string_view kPlaneMatrix = "_BuildClipPlaneMatrix";

  BuildClipPlane() = default;
  void Start() override;
  // Moves and turns the plane; the published matrix stays as it was.
  void UpdatePlane(const Engine::Vector3& postion, const Engine::Vector3& planeDirection);
};

}  // namespace Game::Scripts::Runtime::Buildings

ENGINE_ENUM_TYPE(Game::Scripts::Runtime::Buildings::DirectedBuildingObject::ProgressType)
