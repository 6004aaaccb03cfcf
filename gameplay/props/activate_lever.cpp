/*
 * A finite rope connection becomes one activation: effect, targets, sound, event and press tween,
 * with _activated as the guard against a second one. The targets' completion events lead back into
 * OnTargetCompleted, which counts them and, with retraction on, plays the expand tween and lowers
 * the guard. The rest pose, the press and the return all use the same tween handle.
 */
#include "gameplay/props/activate_lever.hpp"

#include "binding/tweening/tweening_extentions.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "gameplay/props/tutorial_marker.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "gameplay/ropes/rope.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"

namespace Game::Scripts::Runtime::Props {

using Tarnwick::Core::Runtime::CoroutineExt;
using Tarnwick::Tweening::Runtime::TweeningExtentions;

ENGINE_REGISTER(ActivateLever, "Game.Scripts.Runtime.Props.ActivateLever", "Game.Scripts.Runtime",
                .Field("_pressTween", &ActivateLever::_pressTween)
                .Field("_expandTween", &ActivateLever::_expandTween)
                .Field("_retract", &ActivateLever::_retract)
                .Field("_activationFX", &ActivateLever::_activationFX)
                .Field("_fxDealy", &ActivateLever::_fxDealy)
                .Field("_tutorial", &ActivateLever::_tutorial)
                .Field("_activationSound", &ActivateLever::_activationSound)
                .Field("_activatable", &ActivateLever::_activatable)
                .Field("_event", &ActivateLever::_event)
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>())

ActivateLever::~ActivateLever() = default;

void ActivateLever::Start() {
  // Stand in the rest pose.
  if (auto* runner = _expandTween.Get()) TweeningExtentions::ConstructTweenAndComplete(*runner, _tween, true);
}

// The targets are visited only if a press has subscribed to them.
void ActivateLever::OnDestroy() {
  if (_tween) _tween->StopIfAlive();
  if (!_listensToTargets) return;
  for (auto& target : _activatable)
    if (ButtonActivatable* t = target.Get()) t->ActivationCompleted().Remove(this, &ActivateLever::OnTargetCompleted);
}

void ActivateLever::OnActorActivated() {
  if (ITutorialMarker* marker = TutorialMarkerOf(_tutorial.Get())) marker->Show();
}

void ActivateLever::RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection,
                                 const Ropes::ConnectedPoint& point, bool /*isNewConnection*/) {
  const Ropes::RopeSkin* skin = rope.CurrentSkin();
  Ropes::StaticRopeMesh* mesh = nullptr;
  // This comes before the guard, so a mesh is also tried for open ropes and for a lever that is
  // already pressed.
  Ropes::FeedbackUtility::TrySpawn(skin ? skin->SmallStaticMesh() : nullptr, point, mesh);
  if (ITutorialMarker* marker = TutorialMarkerOf(_tutorial.Get())) marker->Hide();
  if (_activated || !connection.IsFinite) return;

  // The delayed callback keeps a Ref and checks it again, because the particle system may be gone
  // when the delay ends.
  Engine::Ref<Engine::ParticleSystem> fx = _activationFX;
  CoroutineExt::WaitForSeconds(*this, _fxDealy, [fx] {
    if (Engine::ParticleSystem* system = fx.Get()) system->Play();
  });
  // The handler is added during the first press only; adding it again after a retract could count
  // one completion twice.
  const bool subscribe = !_listensToTargets;
  _listensToTargets = true;
  for (auto& target : _activatable) {
    ButtonActivatable* t = target.Get();
    if (!t) continue;
    t->OnLeverActivate();
    if (subscribe) t->ActivationCompleted().Add(this, &ActivateLever::OnTargetCompleted);
  }
  Characters::RaiseSound(_activationSound, this);
  _event.Invoke();

  _activated = true;
  if (auto* runner = _pressTween.Get()) TweeningExtentions::ConstructTweenAndPush(*runner, _tween, false);
}

void ActivateLever::OnTargetCompleted() {
  ++_completedCount;
  // With three targets the counts 1 and 2 return here and 3 goes on. With retraction off nothing
  // lowers _activated, so the lever stays pressed.
  if (_completedCount < static_cast<int>(_activatable.size()) || !_retract.Value()) return;
  _completedCount = 0;
  auto* runner = _expandTween.Get();
  // With no expand tween there is no animation to wait for, so the lever is ready at once.
  if (!runner) {
    _activated = false;
    return;
  }
  TweeningExtentions::ConstructTweenAndPush(*runner, _tween, false);
  Engine::Ref<ActivateLever> self = this;
  // The guard falls only when the return animation completes, so a rope tied before that does not
  // press the lever.
  _tween->AddOnCompleteIfAlive([self](auto&) {
    if (ActivateLever* lever = self.Get()) lever->_activated = false;
  });
}

}  // namespace Game::Scripts::Runtime::Props
