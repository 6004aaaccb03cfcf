#pragma once
// A tween described as data: base settings and a list of module templates.
// Runners and tween assets build live tweens from it; the templates are never
// run themselves, each built tween gets pooled copies.

#include <memory>
#include <vector>

#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_module.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

class InlineTween {
  ENGINE_TYPE(InlineTween)
 public:
  using ModuleList = std::vector<std::shared_ptr<ITweenModule>>;

  // The default: BaseTweenData::Default(), no modules, enabled in sequences.
  InlineTween();
  // That base data, no modules, not enabled.
  explicit InlineTween(const BaseTweenData& baseData);

  static InlineTween Default() { return InlineTween(); }
  static std::vector<InlineTween> DefaultArray() { return {InlineTween()}; }
  // Base data copied, every module copied with its Copy(), and enabled.
  static InlineTween CopyOf(const InlineTween& other);
  // The enabled ones, in order.
  static std::vector<InlineTween> GetEnabled(const std::vector<InlineTween>& tweens);

  const BaseTweenData& BaseData() const { return _baseData; }
  void SetBaseData(const BaseTweenData& data) { _baseData = data; }
  // Templates; entries may be empty (skipped when tweens are built).
  const ModuleList& Modules() const { return _tweenModules; }
  ModuleList& Modules() { return _tweenModules; }
  bool EnabledInSequence() const { return _enabledInSequence; }
  void SetEnabledInSequence(bool enabled) { _enabledInSequence = enabled; }

 private:
  bool _enabledInSequence = true;
  BaseTweenData _baseData;
  ModuleList _tweenModules;
};

}  // namespace Tarnwick::Tweening::Runtime
