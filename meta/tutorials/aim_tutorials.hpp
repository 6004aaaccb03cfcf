#pragma once
// Markers of the gameplay tutorials: an image on a camera-space canvas that
// covers a point of the world, the stage panels that keep it on their
// target (the first enemy of the active section, or a marked level element),
// and the registry of marked level elements.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "binding/ui/component_reference.hpp"
#include "engine/animation/avatar.hpp"
#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/ui/image.hpp"
#include "framework/core/optional.hpp"
#include "platform/localization/localize.hpp"

namespace Game::Scripts::Runtime::Characters {
class Character;
}

namespace Game::Scripts::Runtime::Tutorials {

class DynamicAimTutorial final : public Engine::Component {
  ENGINE_OBJECT(DynamicAimTutorial, Engine::Component)
 public:
  DynamicAimTutorial() = default;

  void OnEnable() override;
  void OnDisable() override;

  // Moves the marker over the world point, as the world camera sees it.
  // Without both cameras or an image the marker stays where it is.
  void Aim(const Engine::Vector3& worldPoint);
  // The point of the marker's canvas plane under a screen point (pixels);
  // the image's own position without a user-interface camera.
  Engine::Vector3 ScreenPosToWorldPosInRect(const Engine::Vector3& screenPoint) const;

  // The world point aimed at in the last frame that aimed, and that frame.
  // What the headless player reads to tap where the tutorial points.
  const Engine::Vector3& AimedPoint() const { return aimedPoint_; }
  std::uint64_t AimedFrame() const { return aimedFrame_; }
  bool AimedThisFrame() const;
  // The enabled markers, in the order they were enabled.
  static const std::vector<Engine::Ref<DynamicAimTutorial>>& Enabled();

  // Authored.
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::Camera> _uiCameraRef;
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::Camera> _worldCameraRef;
  Engine::Ref<Engine::UI::Image> _aimImage;

 private:
  Engine::Vector3 aimedPoint_{0.f};
  std::uint64_t aimedFrame_ = 0;
  bool aimed_ = false;
  bool reportedMissing_ = false;
};

// A stage panel whose marker follows a bone of the active section's first enemy.
class EnemyAimTutorialStage final : public Engine::Component {
  ENGINE_OBJECT(EnemyAimTutorialStage, Engine::Component)
 public:
  EnemyAimTutorialStage() = default;

  void OnEnable() override;
  void Update() override;

  // None without an active section or enemies in it.
  Characters::Character* Target() const { return target_.Get(); }

  // Authored.
  Engine::Ref<DynamicAimTutorial> _dynamicAim;
  Engine::HumanBodyBones _targetBone = Engine::HumanBodyBones::Hips;

 private:
  Engine::Ref<Characters::Character> target_;
};

class LevelElementTutorialPoint;

// A stage panel whose marker follows a marked level element and whose text
// names it.
class LevelElementAimTutorialStage final : public Engine::Component {
  ENGINE_OBJECT(LevelElementAimTutorialStage, Engine::Component)
 public:
  LevelElementAimTutorialStage() = default;

  void OnEnable() override;
  void Update() override;

  LevelElementTutorialPoint* Target() const;

  // Authored.
  Engine::Ref<DynamicAimTutorial> _dynamicAim;
  Tarnwick::Core::Runtime::Optional<std::string> _useStoreId;
  Engine::Ref<Platform::Localization::LocalizationParamsManager> _localizationParamsManager;

 private:
  Engine::Ref<LevelElementTutorialPoint> target_;
};

// A level element a tutorial may point at. Enabled points are listed by id,
// or among the points without one.
class LevelElementTutorialPoint final : public Engine::Component {
  ENGINE_OBJECT(LevelElementTutorialPoint, Engine::Component)
 public:
  LevelElementTutorialPoint() = default;

  static constexpr const char* kDefaultTerm = "Tutorial/LevelElement";
  static constexpr const char* kFallbackName = "target";

  void OnEnable() override;
  void OnDisable() override;

  // The term's translation; the fallback name without a term.
  std::string Name() const;
  // The override's position when it is set, else the element's own.
  Engine::Vector3 Position() const;

  // Enabled points without an id, in the order they were enabled.
  static const std::vector<Engine::Ref<LevelElementTutorialPoint>>& CurrentPoints();
  // Enabled points by id. A second enabled point with a taken id is a
  // content fault: logged, and the first one keeps the id.
  static const std::unordered_map<std::string, Engine::Ref<LevelElementTutorialPoint>>& CurrentPointsByID();
  static LevelElementTutorialPoint* FindByID(const std::string& id);
  static LevelElementTutorialPoint* FirstPoint();

  // Authored.
  Tarnwick::Core::Runtime::Optional<Engine::Ref<Engine::Transform>> _overridePosition;
  Tarnwick::Core::Runtime::Optional<std::string> _soreByID;
  std::string _term = kDefaultTerm;
};

}  // namespace Game::Scripts::Runtime::Tutorials
