/*
 * Applies authored scales, stretches an object by a ray cast, and plays impact sounds behind a
 * chain of checks. The three components are independent: the first two do their work on each
 * enable, while the sound one waits for contacts and for its section to report it inside. Two
 * function-local statics are shared across instances: the hit buffer, which belongs to the latest
 * cast alone, and the table of last play times, which lets one object's sound hold back the same
 * sound on another.
 */
#include "gameplay/level/level_utilities.hpp"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/core/coroutine_ext.hpp"

namespace Game::Scripts::Runtime::Level {

ENGINE_REGISTER(ObjectResizer::ResizeElement, "Game.Scripts.Runtime.Level.ObjectResizer+ResizeElement",
                "Game.Scripts.Runtime",
                .Field("_target", &ObjectResizer::ResizeElement::_target)
                .Field("_size", &ObjectResizer::ResizeElement::_size))
ENGINE_REGISTER(ObjectResizer::SizeData, "Game.Scripts.Runtime.Level.ObjectResizer+SizeData", "Game.Scripts.Runtime",
                .Field("Key", &ObjectResizer::SizeData::Key)
                .Field("Sizes", &ObjectResizer::SizeData::Sizes))
ENGINE_REGISTER(ObjectResizer, "Game.Scripts.Runtime.Level.ObjectResizer", "Game.Scripts.Runtime",
                .Field("_selectedSize", &ObjectResizer::_selectedSize)
                .Field("_sizes", &ObjectResizer::_sizes))
ENGINE_REGISTER(RaycastLenghtAdapter, "Game.Scripts.Runtime.Level.RaycastLenghtAdapter", "Game.Scripts.Runtime",
                .Field("_ownerRigidbody", &RaycastLenghtAdapter::_ownerRigidbody)
                .Field("_layers", &RaycastLenghtAdapter::_layers))
ENGINE_REGISTER(CollisionSoundInvoker, "Game.Scripts.Runtime.Level.CollisionSoundInvoker", "Game.Scripts.Runtime",
                .Field("_rigidbody", &CollisionSoundInvoker::_rigidbody)
                .Field("_minSpeed", &CollisionSoundInvoker::_minSpeed)
                .Field("_playDelay", &CollisionSoundInvoker::_playDelay)
                .Field("_playSelfDelay", &CollisionSoundInvoker::_playSelfDelay)
                .Field("_sound", &CollisionSoundInvoker::_sound))

namespace {
// When each sound (by its member's GUID) last played, for every invoker.
std::unordered_map<std::string, float>& LastPlayed() {
  static std::unordered_map<std::string, float> played;
  return played;
}
std::array<Engine::RaycastHit, RaycastLenghtAdapter::kMaxHits>& HitBuffer() {
  static std::array<Engine::RaycastHit, RaycastLenghtAdapter::kMaxHits> hits;
  return hits;
}
}  // namespace

// The table outlives the components, so it is emptied with the other static state. A time of 50
// kept while the clock restarts at 0 would give negative differences, which count as within the
// delay, and that sound would stay mute.
void CollisionSoundInvoker::Reset() { LastPlayed().clear(); }
ENGINE_STATIC_RESET(&CollisionSoundInvoker::Reset)

// Sizes

void ObjectResizer::ResizeElement::Apply() const {
  if (Engine::Transform* target = _target.Get()) target->SetLocalScale(_size);
}

void ObjectResizer::SizeData::Apply() const {
  for (const ResizeElement& element : Sizes) element.Apply();
}

void ObjectResizer::Resize() {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. An empty preset list fails here too, even with the default index 0.
  if (_selectedSize < 0 || static_cast<std::size_t>(_selectedSize) >= _sizes.size()) {
    Engine::Debug::LogError("ObjectResizer " + gameObject()->name() + ": size " + std::to_string(_selectedSize) +
                                " is not one of its " + std::to_string(_sizes.size()) + " sizes",
                            this);
    return;
  }
  _sizes[static_cast<std::size_t>(_selectedSize)].Apply();
}

std::vector<std::pair<std::string, std::int32_t>> ObjectResizer::GetAllSizeVariables() const {
  std::vector<std::pair<std::string, std::int32_t>> choices;
  // The index prefix keeps labels distinct when presets share a key: two with the default key give
  // "0: Size" and "1: Size".
  for (std::size_t i = 0; i < _sizes.size(); ++i)
    choices.emplace_back(std::to_string(i) + ": " + _sizes[i].Key, static_cast<std::int32_t>(i));
  return choices;
}

// Length

void RaycastLenghtAdapter::Adapt() {
  Engine::Transform* self = transform();
  const Engine::Vector3 forward = self->forward();
  const float length = Engine::Math::Magnitude(forward);
  if (length <= 1e-5f) return;
  auto& hits = HitBuffer();
  // Trigger colliders count as surfaces too. The direction is normalized; only the first `count`
  // entries belong to this cast, the rest may be left from another object's.
  const int count = Engine::Physics::RaycastNonAlloc(Engine::Ray{self->position(), forward / length}, hits,
                                                     Engine::Physics::kInfinity, _layers.value,
                                                     Engine::QueryTriggerInteraction::Collide);
  const Engine::Rigidbody* owner = _ownerRigidbody.Get();
  float nearest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i) {
    const Engine::Collider* collider = hits[static_cast<std::size_t>(i)].collider();
    // With no owner set nothing is skipped. The loop takes the minimum and so does not rely on the
    // order of the hits.
    if (owner && collider && collider->attachedRigidbody() == owner) continue;
    nearest = std::min(nearest, hits[static_cast<std::size_t>(i)].distance());
  }
  if (!std::isfinite(nearest)) return;
  float distance = nearest;
  if (const Engine::Transform* parent = self->parent()) {
    // The distance is in world units but the local scale is multiplied by the parent's: a hit 6
    // away under a parent scaled by 2 gives a local z of 3.
    const float scale = parent->lossyScale().z;
    if (!std::isfinite(scale) || std::fabs(scale) <= std::numeric_limits<float>::min()) return;
    distance /= scale;
  }
  Engine::Vector3 local = self->localScale();
  local.z = distance;
  self->SetLocalScale(local);
}

// Impact sounds

void CollisionSoundInvoker::Start() {
  // Contacts made while spawning make no sound.
  Tarnwick::Core::Runtime::CoroutineExt::WaitForFrame(*this, [this] { ready_ = true; });
}

void CollisionSoundInvoker::OnCollisionEnter(const Engine::Collision&) {
  if (!ready_ || !inSection_) return;
  const float now = Engine::Time::time();
  if (now - lastOwnSound_ <= _playSelfDelay) return;
  const auto member = _sound.Reference();
  if (!member) return;  // no sound to play
  const std::string& key = member->GUID();
  auto& played = LastPlayed();
  // The key is the sound, not the object, so two crates sharing one sound share this delay: after
  // a play at 5.000 a contact at 5.005 is silent with the default 0.01. Because of the <=, even a
  // zero delay allows one play per clock value.
  if (auto found = played.find(key); found != played.end() && now - found->second <= _playDelay) return;
  // The test uses the body's own velocity at the callback, not the contact's. With the limit
  // enabled and no body set, the object stays silent.
  if (_minSpeed.Enabled) {
    const Engine::Rigidbody* body = _rigidbody.Get();
    if (!body || Engine::Math::Magnitude(body->velocity()) < _minSpeed.Value) return;
  }
  // Times are written only once every check has passed, so a rejected contact does not prolong a
  // delay. They are set before the invoke, so a contact handled during it already finds both
  // delays running.
  played[key] = now;
  lastOwnSound_ = now;
  _sound.Invoke();
}

}  // namespace Game::Scripts::Runtime::Level
