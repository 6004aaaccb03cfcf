#pragma once
// Fits a user-interface rectangle to the screen's safe area (the part not
// covered by notches and rounded corners). One game-wide switch decides
// whether the bottom inset is honoured; with it off the minimum anchor is the
// screen's corner, so the left inset goes with the bottom one.

#include <optional>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Tarnwick::Components::Runtime {

class SafeAreaFitter : public Engine::Component {
  ENGINE_OBJECT(SafeAreaFitter, Engine::Component)
 public:
  SafeAreaFitter() = default;

  // True until set otherwise. Setting a different value raises
  // onChangedUpdatingBottomArea, which refits every enabled fitter.
  static bool IsUpdateBottomArea();
  static void SetIsUpdateBottomArea(bool value);
  static Engine::Event<> onChangedUpdatingBottomArea;

  // Sets the anchors of m_target from the safe area (offsets stay as
  // authored). Nothing happens on a screen without pixels.
  void Fit();

  // Fits; an empty target is the fitter's own rectangle.
  void Awake() override;
  // Refits when the switch changed since the last fit.
  void OnEnable() override;
  void OnDisable() override;

  // The switch at the last fit; none before the first.
  std::optional<bool> lastUpdatedBottomArea() const { return _lastUpdatedBottomArea; }

  // Authored.
  Engine::Ref<Engine::UI::RectTransform> m_target;

 private:
  std::optional<bool> _lastUpdatedBottomArea;
};

}  // namespace Tarnwick::Components::Runtime
