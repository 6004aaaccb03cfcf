#pragma once
// Single-rule visibility: a canvas group or scene object shown or hidden by
// one int comparison (HideIfValue) or one bool (HideIfBoolValue). Unlike
// HideIfConstructor they remember nothing: the current value is applied on
// every enable and every change.

#include <cstdint>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/ui/canvas_group.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/ui/hide_if_constructor.hpp"

namespace Game::Scripts::Runtime::UI {

enum class HideMode : std::int32_t {
  CanvasGroup = 0,  // alpha 1 or 0, interactable while visible
  SetActive = 1,    // the target object active while visible
};
ENGINE_ENUM_TYPE(HideMode)

class HideIfValue : public Engine::Component {
  ENGINE_OBJECT(HideIfValue, Engine::Component)
 public:
  HideIfValue() = default;

  // Without an authored canvas group, the one on this object.
  void Awake() override;
  // An unbound _value is logged and nothing is applied.
  void OnEnable() override;
  void OnDisable() override { subscription_.Unsubscribe(); }

  // Hidden while the comparison of _value with _targetValue holds (inverted:
  // while it does not).
  bool Visible() const { return Holds(_operation, _value.Value(), _targetValue) == _invert; }

  // Authored.
  bool _ignoreInEditor = false;  // authoring only
  Operation _operation = Operation::LowerEquals;
  HideMode _mode = HideMode::CanvasGroup;
  std::int32_t _targetValue = 0;
  Tarnwick::MVVM::Runtime::Property<std::int32_t> _value;
  bool _invert = false;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Engine::Ref<Engine::SceneObject> _targetObject;

 private:
  void Apply();
  MemberSubscription subscription_;
};

class HideIfBoolValue : public Engine::Component {
  ENGINE_OBJECT(HideIfBoolValue, Engine::Component)
 public:
  HideIfBoolValue() = default;

  // An unbound _value is logged and nothing is applied.
  void OnEnable() override;
  void OnDisable() override { subscription_.Unsubscribe(); }

  // Hidden while _value is true (inverted: while it is false).
  bool Visible() const { return _value.Value() == _invert; }

  // Authored.
  HideMode _mode = HideMode::CanvasGroup;
  Tarnwick::MVVM::Runtime::Property<bool> _value;
  bool _invert = false;
  std::vector<Engine::Ref<Engine::UI::CanvasGroup>> _canvasGroups;
  std::vector<Engine::Ref<Engine::SceneObject>> _targetObjects;

 private:
  void Apply();
  MemberSubscription subscription_;
};

}  // namespace Game::Scripts::Runtime::UI
