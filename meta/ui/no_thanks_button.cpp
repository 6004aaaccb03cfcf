/*
 * Fades a decline button in through its canvas group and provides a plain show and hide switch for
 * such groups. Enabling the button locks and hides the group, then hands a tween to tween_, which
 * the disable handler stops. The group is unlocked in the tween's completion callback, or at once
 * when there is no delay.
 */
#include "meta/ui/no_thanks_button.hpp"

#include "binding/tweening/color_module.hpp"
#include "binding/tweening/tween.hpp"
#include "engine/log.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(NoThanksButton, "Game.Scripts.Runtime.UI.NoThanksButton", "Game.Scripts.Runtime",
                .Field("_noThanksAppearTime", &NoThanksButton::_noThanksAppearTime)
                .Field("_alphaCurve", &NoThanksButton::_alphaCurve))
ENGINE_REGISTER(CanvasGroupSwitch, "Game.Scripts.Runtime.UI.CanvasGroupSwitch", "Game.Scripts.Runtime", )

namespace Tweening = Tarnwick::Tweening::Runtime;

Engine::UI::Button* NoThanksButton::Button() {
  // Looked up on first use and again whenever the handle reads as none, so callers need not wait
  // for an enable.
  if (!button_.Get()) button_ = GetComponent<Engine::UI::Button>();
  return button_.Get();
}

void NoThanksButton::OnEnable() {
  Engine::UI::CanvasGroup* group = GetComponent<Engine::UI::CanvasGroup>();
  if (!group) {
    Engine::Debug::LogError("NoThanksButton: no canvas group on its object; it is not faded in", this);
    return;
  }
  // The test below is written as a negated comparison so that a delay that is not a number also
  // takes the no-delay path.
  const float seconds = _noThanksAppearTime.Value();
  // A tween of no length never ends: no delay shows the button at once.
  if (!(seconds > 0.f)) {
    group->alpha = 1.f;
    group->interactable = true;
    return;
  }
  group->alpha = 0.f;
  group->interactable = false;
  // The ease works on its own copy of the curve, so it does not reach back into this component
  // while the fade runs.
  const Engine::AnimationCurve curve = _alphaCurve;
  // The completion callback holds a handle and not the raw pointer, because the group may be
  // destroyed before the fade ends.
  Engine::Ref<Engine::UI::CanvasGroup> target = group;
  tween_ = Tweening::Tween::Create(seconds)
               .AddModule(Tweening::ColorModule::Get(group, 1.f))
               .SetEase([curve](float progress) { return curve.Evaluate(progress); })
               .SetIgnoreTimescale(true)
               .AddOnComplete([target] {
                 if (Engine::UI::CanvasGroup* g = target.Get()) {
                   g->interactable = true;
                   g->alpha = 1.f;
                 }
               });
  tween_.Push(Tweening::UpdateType::Update);
}

void CanvasGroupSwitch::SetActive(bool active) {
  if (Engine::UI::CanvasGroup* group = GetComponent<Engine::UI::CanvasGroup>()) group->alpha = active ? 1.f : 0.f;
}

}  // namespace Game::Scripts::Runtime::UI
