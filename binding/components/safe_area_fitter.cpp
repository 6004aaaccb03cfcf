/*
 * Sets a rectangle's anchors to the safe area as fractions of the screen size. All fitters share
 * one static switch for the bottom inset, and changing it raises an event that calls Fit on the
 * subscribed ones. Fitters subscribe only between OnEnable and OnDisable, so each remembers the
 * switch value of its last fit to catch up when enabled again.
 */
#include "binding/components/safe_area_fitter.hpp"

#include "engine/player.hpp"
#include "engine/ui/screen.hpp"

namespace Tarnwick::Components::Runtime {

ENGINE_REGISTER(SafeAreaFitter, "Tarnwick.Components.Runtime.SafeAreaFitter", "Tarnwick.Components.Runtime",
                .Field("m_target", &SafeAreaFitter::m_target))

namespace {
bool g_isUpdateBottomArea = true;
}  // namespace

Engine::Event<> SafeAreaFitter::onChangedUpdatingBottomArea;

ENGINE_STATIC_RESET([] {
  g_isUpdateBottomArea = true;
  SafeAreaFitter::onChangedUpdatingBottomArea.Clear();
})

bool SafeAreaFitter::IsUpdateBottomArea() { return g_isUpdateBottomArea; }

void SafeAreaFitter::SetIsUpdateBottomArea(bool value) {
  if (value == g_isUpdateBottomArea) return;
  // Stored before raising, because Fit reads the switch.
  g_isUpdateBottomArea = value;
  onChangedUpdatingBottomArea.Raise();
}

void SafeAreaFitter::Fit() {
  Engine::UI::RectTransform* target = m_target.Get();
  if (!target) return;
  const float width = static_cast<float>(Engine::Screen::width());
  const float height = static_cast<float>(Engine::Screen::height());
  if (width <= 0.f || height <= 0.f) return;
  const Engine::Rect safe = Engine::Screen::safeArea();
  const bool bottom = g_isUpdateBottomArea;
  // On a 1000 by 2000 screen with a safe area at (0, 100) sized 1000 by 1800, the anchors are (0,
  // 0.05) and (1, 0.95).
  target->anchorMin = bottom ? Engine::Vector2(safe.x / width, safe.y / height) : Engine::Vector2(0.f, 0.f);
  target->anchorMax = Engine::Vector2((safe.x + safe.width) / width, (safe.y + safe.height) / height);
  _lastUpdatedBottomArea = bottom;
}

void SafeAreaFitter::Awake() {
  // Our content has no editor to fill the target, so an empty one is filled here.
  if (!m_target) m_target = GetComponent<Engine::UI::RectTransform>();
  Fit();
}

void SafeAreaFitter::OnEnable() {
  onChangedUpdatingBottomArea.Add(this, &SafeAreaFitter::Fit);
  // An empty value means that no fit has completed, for instance because Fit returned early on a
  // zero-sized screen, so enabling tries again.
  if (!_lastUpdatedBottomArea || *_lastUpdatedBottomArea != g_isUpdateBottomArea) Fit();
}

void SafeAreaFitter::OnDisable() { onChangedUpdatingBottomArea.Remove(this, &SafeAreaFitter::Fit); }

}  // namespace Tarnwick::Components::Runtime
