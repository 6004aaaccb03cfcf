/*
 * Places and drags the widget that opens the debug menu, moves plain draggable rectangles, and
 * measures the frame rate. A press on the widget clears the drag flag, movement sets it, and the
 * release opens the menu only if it is still clear. The end of a drag stores the position, which
 * the next enable reads back. The counter keeps recent frame durations in a ring and rewrites its
 * text every few frames.
 */
#include "debug/sdk/widget.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "debug/sdk/velmora_debug.hpp"
#include "engine/prefs.hpp"
#include "engine/time.hpp"

namespace VelmoraSDK::Module::Debug::DebugPanel {

#define LIB "VelmoraSDK.Module.Debug"
ENGINE_REGISTER(DebugWidget, "VelmoraSDK.Module.Debug.DebugPanel.DebugWidget", LIB,
                .Field("_panel", &DebugWidget::_panel)
                .Field("_defaultPosition", &DebugWidget::_defaultPosition))
ENGINE_REGISTER(Draggable, "VelmoraSDK.Module.Debug.DebugPanel.Draggable", LIB)
ENGINE_REGISTER(FpsCounter, "VelmoraSDK.Module.Debug.DebugPanel.FpsCounter", LIB, .Field("_counter", &FpsCounter::_counter))
#undef LIB

// --- widget -----------------------------------------------------------------------------

void DebugWidget::OnEnable() {
  transform()->SetAsFirstSibling();
  LoadPosition();
}

void DebugWidget::LoadPosition() {
  Engine::UI::RectTransform* panel = _panel.Get();
  if (!panel) return;
  // The X key alone decides, as OnEndDrag writes both keys together.
  if (!Engine::PlayerPrefs::HasKey(PositionX)) return ResetPosition();
  // A stored value that is no finite float reads as the default's.
  panel->anchoredPosition = Engine::Vector2(Engine::PlayerPrefs::GetFloat(PositionX, _defaultPosition.x),
                                            Engine::PlayerPrefs::GetFloat(PositionY, _defaultPosition.y));
}

void DebugWidget::ResetPosition() {
  if (Engine::UI::RectTransform* panel = _panel.Get()) panel->anchoredPosition = _defaultPosition;
}

// The flag is cleared here and not at the end of the drag, so the release sees the right value
// whichever of the two events comes first.
void DebugWidget::OnPointerDown(Engine::UI::PointerEventData&) { _isDrag = false; }

void DebugWidget::OnDrag(Engine::UI::PointerEventData& eventData) {
  if (Engine::UI::RectTransform* panel = _panel.Get()) panel->SetPosition(eventData.position);
  _isDrag = true;
}

void DebugWidget::OnEndDrag(Engine::UI::PointerEventData&) {
  Engine::UI::RectTransform* panel = _panel.Get();
  if (!panel) return;
  // Saves the anchored position, the same property LoadPosition restores, not the pointer position
  // that OnDrag was given.
  Engine::PlayerPrefs::SetFloat(PositionX, panel->anchoredPosition.x);
  Engine::PlayerPrefs::SetFloat(PositionY, panel->anchoredPosition.y);
}

void DebugWidget::OnPointerUp(Engine::UI::PointerEventData&) {
  if (!_isDrag) DebugCore::VelmoraSDKDebug::Instance().SetDebugActive(true);
}

void Draggable::Awake() { _rectTransform = GetComponent<Engine::UI::RectTransform>(); }

void Draggable::OnDrag(Engine::UI::PointerEventData& eventData) {
  if (Engine::UI::RectTransform* rect = _rectTransform.Get()) rect->SetPosition(eventData.position);
}

// --- frame rate -------------------------------------------------------------------------

void FpsCounter::Update() {
  // The slot after the newest frame. With 3 frames held from 0 it is slot 3; when full with _first
  // at 2 it is (2 + 5) % 5 = 2, the oldest, which is overwritten before _first moves to 3.
  const int last = (_first + _count) % _framesBufferShort;
  if (_count < _framesBufferShort) ++_count;
  else _first = (_first + 1) % _framesBufferShort;
  _framesShort[static_cast<std::size_t>(last)] = Engine::Time::unscaledDeltaTime();
  // Durations are recorded above on every frame, so skipping the text loses no samples.
  if (_updatesLeft > 0) {
    --_updatesLeft;
    return;
  }
  float sum = 0.f;
  for (int i = 0; i < _count; ++i) sum += _framesShort[static_cast<std::size_t>((_first + i) % _framesBufferShort)];
  // Frames that took no time (a paused or first frame) have no rate: the
  // text waits for a frame that did.
  if (!(sum > 0.f)) return;
  // Set to 2 only once there is a rate to show, so two frames are skipped and the third writes
  // again. After a zero sum it stays 0 and the very next frame retries.
  _updatesLeft = _updateEvery - 1;
  // Divides by the frames actually held, so the rate is right before the ring fills: 5 frames of
  // 0.02 s give 5 / 0.1 = 50.
  const float fps = static_cast<float>(_count) / sum;
  if (!std::isfinite(fps)) return;
  Engine::UI::Text* counter = _counter.Get();
  if (!counter) return;
  // "##": the nearest whole number, halves away from zero, and nothing for 0.
  const double whole = std::round(static_cast<double>(fps));
  // The largest finite float has 39 digits before the point, so 48 characters hold any rate.
  std::array<char, 48> text{};
  const auto written = whole >= 1.0 ? fmt::format_to_n(text.data(), text.size(), "{:.0f}", whole).size : 0;
  counter->SetText(std::string_view(text.data(), std::min<std::size_t>(written, text.size())));
}

}  // namespace VelmoraSDK::Module::Debug::DebugPanel
