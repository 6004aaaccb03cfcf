#pragma once
// Keeps user-interface elements in proportion on screens of another aspect
// than the authored one: the current size of a reference rectangle against
// the size captured when authoring gives a width and a height factor, and
// every late update rescales the targets and the paddings of the masks by
// the chosen factor, then caps the targets' scale.

#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Game::Scripts::Runtime::UI {

class ScaleByAspectRatio : public Engine::Component {
  ENGINE_OBJECT(ScaleByAspectRatio, Engine::Component)
 public:
  enum class AspectRatioType : std::int32_t { None = 0, Width = 1, Height = 2, MinSize = 3, MaxSize = 4 };
  enum class TargetType : std::int32_t { Self = 0, OneSiblingChildren = 1 };

  struct RectMaskRef {
    ENGINE_TYPE(RectMaskRef)
   public:
    Engine::Ref<Engine::UI::RectMask2D> RectMask;
    Engine::Vector4 Padding{0.f};  // the reference padding
  };

  // Self: this transform; OneSiblingChildren: its direct children. Another
  // value throws ArgumentOutOfRangeError.
  void InitTargets();
  // Authoring: the references from the current state. Without a parent an
  // error is logged and nothing changes.
  void UpdateRefs();
  // Nothing without a parent, and nothing while either rectangle (the
  // current one or the captured one) has no area: the scale would not be a number.
  void UpdateScale();
  const std::vector<Engine::Ref<Engine::Transform>>& Targets() const { return targets_; }

  void Start() override { InitTargets(); }
  void LateUpdate() override {
    if (initialized_) UpdateScale();
  }

  // Authored.
  AspectRatioType _aspectRatio = AspectRatioType::None;
  Engine::Ref<Engine::UI::RectTransform> _parent;
  TargetType _targetType = TargetType::Self;
  float _maxAxisScale = 1.f;
  float _weight = 1.f;  // used clamped to [0, 1]
  bool _invertScale = false;
  bool _onlyDecrecreaseModifier = false;
  Engine::Vector3 _refScale{1.f};
  Engine::Vector2 _refCanvasSize{0.f};
  std::vector<RectMaskRef> _maskRefs;

 private:
  std::vector<Engine::Ref<Engine::Transform>> targets_;
  bool initialized_ = false;
};

ENGINE_ENUM_TYPE(ScaleByAspectRatio::AspectRatioType)
ENGINE_ENUM_TYPE(ScaleByAspectRatio::TargetType)

}  // namespace Game::Scripts::Runtime::UI
