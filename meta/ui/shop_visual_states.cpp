/*
 * Applies the active or inactive look of shop elements: a colour on a graphic, or one of two tween
 * runners. The records keep no current state, so each call applies the look in full, even when the
 * state is unchanged.
 */
#include "meta/ui/shop_visual_states.hpp"

namespace Game::Scripts::Runtime::UI {

using S = ShopVisualStates;
ENGINE_REGISTER(S::ShopItemState, "Game.Scripts.Runtime.UI.ShopVisualStates+ShopItemState", "Game.Scripts.Runtime",
                .Field("RootObject", &S::ShopItemState::RootObject)
                .Field("Icon", &S::ShopItemState::Icon))
ENGINE_REGISTER(S::TabColors, "Game.Scripts.Runtime.UI.ShopVisualStates+TabColors", "Game.Scripts.Runtime",
                .Field("Target", &S::TabColors::Target)
                .Field("Active", &S::TabColors::Active)
                .Field("Inactive", &S::TabColors::Inactive))
ENGINE_REGISTER(S::TweenState, "Game.Scripts.Runtime.UI.ShopVisualStates+TweenState", "Game.Scripts.Runtime",
                .Field("Active", &S::TweenState::Active)
                .Field("Inactive", &S::TweenState::Inactive))

void S::TabColors::Apply(bool isActive) const {
  // Both colours default to white, so a record with only its target set turns that target white in
  // either state.
  if (Engine::UI::Graphic* target = Target.Get()) target->SetColor(Get(isActive));
}

void S::TweenState::Apply(bool isActive) const {
  Tarnwick::Tweening::Runtime::TweenRunnerBase* run = (isActive ? Active : Inactive).Get();
  Tarnwick::Tweening::Runtime::TweenRunnerBase* stop = (isActive ? Inactive : Active).Get();
  // Either runner may be missing. The two should differ, since a single runner in both places
  // would be started and then stopped.
  if (run) run->Run();
  if (stop) stop->Stop();
}

}  // namespace Game::Scripts::Runtime::UI
