/*
 * Model changes and SetProgress only set a target on the lerper; the lerper's Changed event then
 * calls UpdateProgress, the one place that draws. Update feeds it frame time, so the bar keeps
 * moving between model changes. Awake must run first, since it creates the lerper, and until then
 * the other paths return without drawing. Subscriptions are renewed on enabling and after a model
 * is bound, and dropped on disabling and before binding.
 */
#include "binding/ui/progress_bar_applicator.hpp"

#include <algorithm>
#include <string>

#include "binding/models/mvvm_extensions.hpp"
#include "engine/errors.hpp"
#include "engine/time.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER_ENUM(ProgressBarApplicator::Mode, "Tarnwick.MVVM.Runtime.ProgressBarApplicator+Mode", kLibrary,
                     {"Slider", 0}, {"ImageFill", 1})

ENGINE_REGISTER(ProgressBarApplicator, "Tarnwick.MVVM.Runtime.ProgressBarApplicator", kLibrary,
                .Field("_mode", &ProgressBarApplicator::_mode)
                .Field("_slider", &ProgressBarApplicator::_slider)
                .Field("_image", &ProgressBarApplicator::_image)
                .Field("_value", &ProgressBarApplicator::_value)
                .Field("_minValue", &ProgressBarApplicator::_minValue)
                .Field("_maxValue", &ProgressBarApplicator::_maxValue)
                .Field("_lerpColor", &ProgressBarApplicator::_lerpColor)
                .Field("_targetGraphic", &ProgressBarApplicator::_targetGraphic)
                .Field("_gradient", &ProgressBarApplicator::_gradient)
                .Field("_lerpSettings", &ProgressBarApplicator::_lerpSettings))

namespace {

// Red at 0, green from 0.2 on.
Engine::Gradient DefaultGradient() {
  return Engine::Gradient({{Engine::Color(1.f, 0.f, 0.f, 1.f), 0.f},
                           {Engine::Color(0.f, 1.f, 0.f, 1.f), 0.2f},
                           {Engine::Color(0.f, 1.f, 0.f, 1.f), 1.f}},
                          {{1.f, 0.f}, {1.f, 1.f}});
}

// A limit may be a plain constant; only one in property mode with a set reference depends on the
// model.
bool BoundProvider(const ValueProvider<float>& provider) {
  return provider.InPropertyMode() && provider.TypedProperty() && provider.TypedProperty()->HasReference();
}

}  // namespace

ProgressBarApplicator::ProgressBarApplicator() : _gradient(DefaultGradient()) {}

float ProgressBarApplicator::Progress() const { return _lerper ? _lerper->Current() : 0.f; }

void ProgressBarApplicator::SetProgress(float progress, bool immediate) {
  // Before waking there is no lerper, and the request is dropped, not kept for later.
  if (!_lerper) return;
  progress = std::clamp(progress, 0.f, 1.f);
  if (immediate) _lerper->SetValueImmediate(progress);
  else _lerper->SetTargetValue(progress);
}

void ProgressBarApplicator::Awake() {
  if (!Running()) return;
  // The lerper keeps its own copy of the settings, so smoothTime and smoothEase are fixed from
  // here on, while Update reads ignoreTimescale from the component each frame.
  _lerper = std::make_unique<Lerper>(_lerpSettings);
  _lerper->Changed.Add(this, &ProgressBarApplicator::UpdateProgress);
}

void ProgressBarApplicator::OnEnable() {
  DataModelApplicator::OnEnable();
  if (!Running() || !_lerper) return;
  SubscribeForModelUpdate();
  UpdateTargetValue();
  // Jumps to the target just computed, so a bar that is switched on shows its value at once
  // instead of sweeping there: 30 in a range of 0 to 100 appears directly as 0.3.
  SetProgress(_lerper->TargetValue(), true);
}

void ProgressBarApplicator::OnDisable() {
  DataModelApplicator::OnDisable();
  if (Running()) UnsubscribeFromModelUpdate();
}

void ProgressBarApplicator::Update() {
  if (!Running() || !_lerper) return;
  _lerper->Update(_lerpSettings.ignoreTimescale ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime());
}

void ProgressBarApplicator::BeforeModelBinded() { UnsubscribeFromModelUpdate(); }

void ProgressBarApplicator::AfterModelBinded() {
  SubscribeForModelUpdate();
  // Unlike enabling, this does not jump: the bar moves from what it shows to the new model's
  // value.
  UpdateTargetValue();
}

ProgressBarApplicator::References ProgressBarApplicator::GetUsedMembers() {
  References references;
  if (_value.HasReference()) references.push_back(MVVMExtensions::GetReference(_value));
  if (BoundProvider(_minValue)) references.push_back(MVVMExtensions::GetReference(_minValue));
  if (BoundProvider(_maxValue)) references.push_back(MVVMExtensions::GetReference(_maxValue));
  return references;
}

void ProgressBarApplicator::UpdateTargetValue() {
  // Without a bound value the target stays as it was, so progress set through SetProgress is kept.
  if (!_lerper || !_value.HasReference()) return;
  const float min = _minValue.Value();
  const float max = _maxValue.Value();
  const float v = _value.Value();
  // Equal limits would divide by zero, so they count as empty. Otherwise 30 between 20 and 40
  // gives 10 / 20 = 0.5, and 50 gives 1.5, clamped to 1. Reversed limits work too: 25 between 100
  // and 0 gives -75 / -100 = 0.75.
  const float progress = min == max ? 0.f : std::clamp((v - min) / (max - min), 0.f, 1.f);
  _lerper->SetTargetValue(progress);
}

void ProgressBarApplicator::UpdateProgress() {
  const float current = _lerper->Current();
  switch (_mode) {
    case Mode::ImageFill: {
      Engine::UI::Image* image = _image.Get();
      // A missing target throws out of the Changed event, and so out of whichever call moved the
      // lerper.
      if (!image) throw Engine::NullReferenceError("ProgressBarApplicator: no image to fill");
      image->SetFillAmount(current);
      break;
    }
    case Mode::Slider: {
      Engine::UI::Slider* slider = _slider.Get();
      if (!slider) throw Engine::NullReferenceError("ProgressBarApplicator: no slider to move");
      // The lerper's value is already normalised, so the slider's range is forced to 0 to 1
      // whatever was authored on it.
      slider->SetMinValue(0.f);
      slider->SetMaxValue(1.f);
      slider->SetValue(current);
      break;
    }
    default:
      throw Engine::ArgumentOutOfRangeError("ProgressBarApplicator: unknown mode " +
                                            std::to_string(static_cast<std::int32_t>(_mode)));
  }
  if (_lerpColor) {
    Engine::UI::Graphic* graphic = _targetGraphic.Get();
    if (!graphic) throw Engine::NullReferenceError("ProgressBarApplicator: no graphic to tint");
    // The tint uses the shown value, not the target, so the colour travels together with the bar.
    graphic->SetColor(_gradient.Evaluate(current));
  }
}

void ProgressBarApplicator::SubscribeForModelUpdate() {
  // Enabling and binding can both lead here; leaving first keeps a single set of listeners.
  UnsubscribeFromModelUpdate();
  const auto subscribe = [this](std::weak_ptr<DataModelProperty<>>& slot, const Property<>& property) {
    auto member = std::dynamic_pointer_cast<DataModelProperty<>>(property.Reference());
    if (!member) return;
    member->VoidValueChanged().Add(this, &ProgressBarApplicator::OnModelValueChanged);
    // The slot is filled only after a listener was added, so a filled slot marks one to remove.
    slot = member;
  };
  subscribe(subscribed_[0], _value);
  // Limits are watched as well, because a new maximum changes the progress even when the value
  // stays the same.
  if (_minValue.InPropertyMode() && _minValue.TypedProperty()) subscribe(subscribed_[1], *_minValue.TypedProperty());
  if (_maxValue.InPropertyMode() && _maxValue.TypedProperty()) subscribe(subscribed_[2], *_maxValue.TypedProperty());
}

void ProgressBarApplicator::UnsubscribeFromModelUpdate() {
  for (auto& slot : subscribed_) {
    if (auto member = slot.lock()) member->VoidValueChanged().Remove(this, &ProgressBarApplicator::OnModelValueChanged);
    slot.reset();
  }
}

}  // namespace Tarnwick::MVVM::Runtime
