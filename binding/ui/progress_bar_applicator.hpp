#pragma once
// Shows a float property as the fill of a slider or an image, normalised
// between a minimum and a maximum, moving smoothly towards each new value
// and optionally tinting a graphic along a gradient.

#include <cstdint>
#include <memory>
#include <optional>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "binding/ui/data_model_applicator.hpp"
#include "binding/ui/lerp_settings.hpp"
#include "binding/ui/lerper.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"

namespace Tarnwick::MVVM::Runtime {

class ProgressBarApplicator : public DataModelApplicator {
  ENGINE_OBJECT(ProgressBarApplicator, DataModelApplicator)
 public:
  enum class Mode : std::int32_t { Slider = 0, ImageFill = 1 };

  ProgressBarApplicator();

  // The shown progress, 0 to 1.
  float Progress() const;
  // Clamped to [0, 1]; immediate jumps, otherwise the bar moves there.
  void SetProgress(float progress, bool immediate = false);

  void BeforeModelBinded() override;
  References GetUsedMembers() override;
  void AfterModelBinded() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Authored.
  Mode _mode = Mode::Slider;
  Engine::Ref<Engine::UI::Slider> _slider;
  Engine::Ref<Engine::UI::Image> _image;
  Property<float> _value;
  ValueProvider<float> _minValue{0.f};
  ValueProvider<float> _maxValue{1.f};
  bool _lerpColor = false;
  Engine::Ref<Engine::UI::Graphic> _targetGraphic;
  Engine::Gradient _gradient;
  LerpSettings _lerpSettings;

  // Created when the component wakes; none before.
  Lerper* lerper() const { return _lerper.get(); }

 private:
  // Normalised target from the bound value (step 4).
  void UpdateTargetValue();
  // Draws the lerper's Current (step 5).
  void UpdateProgress();
  void OnModelValueChanged() { UpdateTargetValue(); }
  void SubscribeForModelUpdate();
  void UnsubscribeFromModelUpdate();

  std::unique_ptr<Lerper> _lerper;
  // The members subscribed to, so that exactly those are left again.
  std::weak_ptr<DataModelProperty<>> subscribed_[3];
};
ENGINE_ENUM_TYPE(ProgressBarApplicator::Mode)

}  // namespace Tarnwick::MVVM::Runtime
