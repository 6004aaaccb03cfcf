/*
 * Rolls for key drops, adds each won key to the level's counter and shows the keys as a row of
 * icons. A character's death reaches KeyDropOnDeath, which finds the position and calls TryDrop;
 * that reads the remote rule, draws, and hands a win to Drop. The dropper and the label do not
 * call each other: Drop writes the bound counter, and KeysLabel refreshes through its own
 * subscriptions to its two bound counters. Each refresh stamps the time of change, from which
 * Update works out whether the label fades in or out.
 */
#include "meta/keys/keys.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "binding/ui/binding_util.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/rig_controller.hpp"
#include "meta/economy/balance.hpp"

namespace Game::Scripts::Runtime::Keys {

namespace MVVM = Tarnwick::MVVM::Runtime;

ENGINE_REGISTER(KeyDropPoint, "Game.Scripts.Runtime.Keys.KeyDropPoint", "Game.Scripts.Runtime",
                .Field("_dropRate", &KeyDropPoint::_dropRate)
                .Field("_particleFollow", &KeyDropPoint::_particleFollow)
                .Field("_levelKeys", &KeyDropPoint::_levelKeys)
                .Field("_splashFX", &KeyDropPoint::_splashFX)
                .Field("_dropSound", &KeyDropPoint::_dropSound)
                .Field("_dropSoundDelay", &KeyDropPoint::_dropSoundDelay)
                .Field("_rawParams", &KeyDropPoint::_rawParams))
ENGINE_REGISTER(KeyDropOnDeath, "Game.Scripts.Runtime.Keys.KeyDropOnDeath", "Game.Scripts.Runtime", )
ENGINE_REGISTER(KeyLabelElement, "Game.Scripts.Runtime.Keys.KeyLabelElement", "Game.Scripts.Runtime",
                .Field("_inactiveImage", &KeyLabelElement::_inactiveImage)
                .Field("_activeImage", &KeyLabelElement::_activeImage))
ENGINE_REGISTER(KeysLabel, "Game.Scripts.Runtime.Keys.KeysLabel", "Game.Scripts.Runtime",
                .Field("_allKeys", &KeysLabel::_allKeys)
                .Field("_levelKeys", &KeysLabel::_levelKeys)
                .Field("_alwaysVisible", &KeysLabel::_alwaysVisible)
                .Field("_aliveTime", &KeysLabel::_aliveTime)
                .Field("_fadeSpeed", &KeysLabel::_fadeSpeed)
                .Field("_showAtStart", &KeysLabel::_showAtStart))

bool KeyDropPoint::TryDrop(const Engine::Vector3& position) {
  // A missing reader throws just as a malformed text does, so both end here as a logged refusal.
  // The assignment is not reached then, and params_ keeps the values of the last good read.
  try {
    params_ = AdFeatureParamsReader::Read(_rawParams.HasReference() ? _rawParams.Value() : std::string());
  } catch (const std::exception& error) {
    Engine::Debug::LogError(fmt::format("KeyDropPoint {0}: the key drop parameters cannot be read, no key drops: {1}",
                                        gameObject()->name(), error.what()),
                            this);
    return false;
  }
  // A negative start level switches drops off. The level step and the free tries play no part in
  // this decision.
  if (params_.StartLevel < 0) return false;
  // The follower is placed before the draw, so that it already stands at the drop position when
  // Drop plays it. It moves even when the draw then fails.
  if (auto* follow = _particleFollow.Get()) follow->transform()->SetPosition(position);
  const float draw = draw_ ? draw_() : Engine::Random::Shared().Value();
  float rate = 0.f;
  try {
    rate = _dropRate.Value();
  } catch (const std::exception& error) {
    Engine::Debug::LogError(fmt::format("KeyDropPoint {0}: the drop rate cannot be read: {1}", gameObject()->name(),
                                        error.what()),
                            this);
    return false;
  }
  // The comparison is strict, so a rate of 0 never drops, even on a draw of 0. With a rate of
  // 0.25, a draw of 0.2 drops and one of 0.25 does not.
  if (!(draw < rate)) return false;
  Drop();
  return true;
}

void KeyDropPoint::Drop() {
  if (auto* splash = _splashFX.Get()) splash->Play();
  if (auto* follow = _particleFollow.Get()) follow->Play();
  // The effects above have already played when the counter turns out to be unbound; in that case
  // just the count is lost.
  if (_levelKeys.HasReference())
    _levelKeys.SetValue(Economy::AddToBalance(_levelKeys.Value(), 1));
  else
    Engine::Debug::LogError("KeyDropPoint: the level's key counter is not bound; the key is lost", this);
  // The sound waits in a coroutine of this component, so it is started only while the object is
  // active in the hierarchy. The key counts either way.
  if (_dropSound.Enabled && gameObject()->activeInHierarchy()) StartCoroutine(DropSoundLater());
}

Engine::Routine KeyDropPoint::DropSoundLater() {
  co_await Engine::Seconds(_dropSoundDelay);
  // Tested again after the wait, because the event's binding may have changed during the delay.
  if (_dropSound.Enabled && _dropSound.Value.HasReference()) _dropSound.Value.Invoke();
}

void KeyDropOnDeath::Init() {
  dropPoint_ = GetComponent<KeyDropPoint>();
  // A missing drop point is logged but does not stop the subscription below; OnDied returns early
  // in that case.
  if (!dropPoint_) Engine::Debug::LogError("KeyDropOnDeath: no key drop point on its object", this);
  Characters::Character* owner = Owner();
  damagable_ = owner ? owner->Modules().Get<Characters::DamagableCharacter>() : nullptr;
  if (Characters::DamagableCharacter* damagable = damagable_.Get())
    damagable->Died().Add(this, &KeyDropOnDeath::OnDied);
}

void KeyDropOnDeath::OnDestroy() {
  // The handle is resolved again, since the damagable part may be gone before this module.
  if (Characters::DamagableCharacter* damagable = damagable_.Get())
    damagable->Died().Remove(this, &KeyDropOnDeath::OnDied);
}

void KeyDropOnDeath::OnDied(const Characters::DamageResult&) {
  // The subscription lasts from Init to OnDestroy, so a disabled module still hears the death and
  // has to ignore it here.
  if (!isActiveAndEnabled()) return;
  KeyDropPoint* point = dropPoint_.Get();
  if (!point) return;
  // The module's own position is the fallback, used when the ragdoll, its physics rig or the hips
  // transform is absent.
  Engine::Vector3 position = transform()->position();
  if (const Characters::ActiveRagdoll* ragdoll = Ragdoll())
    if (const Characters::RigController* rig = ragdoll->PhysicsRig())
      if (const Engine::Transform* hips = rig->Hips().Transform.Get()) position = hips->position();
  point->TryDrop(position);
}

void KeyLabelElement::SetFilled(bool filled) {
  filled_ = filled;
  if (auto* active = _activeImage.Get()) active->SetEnabled(filled);
  if (auto* inactive = _inactiveImage.Get()) inactive->SetEnabled(!filled);
}

void KeysLabel::Awake() {
  if (Running()) ValidateInit();
}

void KeysLabel::ValidateInit() {
  // Runs once, from Awake or from the first SetKeysCount, whichever comes first. Icons added to
  // the hierarchy afterwards are not collected.
  if (initialised_) return;
  initialised_ = true;
  elements_.clear();
  for (KeyLabelElement* element : GetComponentsInChildren<KeyLabelElement>()) elements_.emplace_back(element);
  canvasGroup_ = GetComponent<Engine::UI::CanvasGroup>();
}

void KeysLabel::SetKeysCount(int count, bool keep) {
  ValidateInit();
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    KeyLabelElement* element = elements_[i].Get();
    if (!element) continue;
    // The index is cast to a signed type because a negative count would otherwise turn into a huge
    // unsigned number and fill every icon. With five icons and a count of 2, icons 0 and 1 are
    // filled; a count of 9 fills all five.
    const bool filled = static_cast<std::int64_t>(i) < count;
    element->SetFilled(filled);
    element->gameObject()->SetActive(filled || keep);
  }
  // Restarts the visible period, even when the count is the same as before.
  lastChange_ = Engine::Time::time();
}

void KeysLabel::BeforeModelBinded() { Unsubscribe(); }

KeysLabel::References KeysLabel::GetUsedMembers() {
  References references;
  // Unbound counters are left out, as there is no reference to report for them.
  if (_allKeys.HasReference()) references.push_back(MVVM::MVVMExtensions::GetReference(_allKeys));
  if (_levelKeys.HasReference()) references.push_back(MVVM::MVVMExtensions::GetReference(_levelKeys));
  return references;
}

void KeysLabel::AfterModelBinded() {
  allKeysSubscription_.Subscribe(_allKeys, this, [this] { Refresh(); });
  levelKeysSubscription_.Subscribe(_levelKeys, this, [this] { Refresh(); });
  Refresh();
  // Must follow Refresh, which stamps the current time and would show the label. The lowest float
  // makes the elapsed time far longer than _aliveTime, and the zero alpha hides the label at once
  // instead of fading it.
  if (!_showAtStart) {
    lastChange_ = std::numeric_limits<float>::lowest();
    if (auto* group = canvasGroup_.Get()) group->alpha = 0.f;
  }
}

void KeysLabel::Refresh() {
  // Both counters are needed for the sum; with one unbound the icons stay as they are.
  if (!_allKeys.HasReference() || !_levelKeys.HasReference()) return;
  SetKeysCount(Economy::AddToBalance(_allKeys.Value(), _levelKeys.Value()), true);
}

void KeysLabel::Unsubscribe() {
  allKeysSubscription_.Unsubscribe();
  levelKeysSubscription_.Unsubscribe();
}

void KeysLabel::Update() {
  if (!Running()) return;
  const float now = Engine::Time::time();
  if (_alwaysVisible) lastChange_ = now;
  Engine::UI::CanvasGroup* group = canvasGroup_.Get();
  if (!group) return;
  const float target = now - lastChange_ <= _aliveTime ? 1.f : 0.f;
  // The step is the share of the remaining distance covered this frame: at speed 3 and a frame of
  // 0.1 s it is 0.3, so a fade-out goes 1, 0.7, 0.49. The clamp keeps a long frame from
  // overshooting the target.
  const float step = std::clamp(Engine::Time::unscaledDeltaTime() * _fadeSpeed, 0.f, 1.f);
  group->alpha += (target - group->alpha) * step;
}

}  // namespace Game::Scripts::Runtime::Keys
