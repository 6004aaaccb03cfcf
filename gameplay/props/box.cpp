/*
 * Start turns the rigidbodies below the box into fragments, held kinematic with their colliders
 * off, and builds convex parts to collide in their place. A collision that passes the
 * destructible, invincibility, speed and cooldown checks selects the attached fragment nearest to
 * the first contact. UnregisterFragment then moves it from _attached to _detached, reparents it,
 * frees it and rebuilds the parts. From there the fragment's own coroutine runs its lifetime,
 * while OnActorDeactivated hides the box and its detached fragments after a delay.
 */
#include "gameplay/props/box.hpp"

#include <algorithm>
#include <limits>

#include "binding/tweening/easing.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(Box::Fragment, "Game.Scripts.Runtime.Props.Box+Fragment", "Game.Scripts.Runtime")

ENGINE_REGISTER(Box, "Game.Scripts.Runtime.Props.Box", "Game.Scripts.Runtime",
                .Field("_destructible", &Box::_destructible)
                .Field("_minBreakVelocity", &Box::_minBreakVelocity)
                .Field("_dynamicColliderScale", &Box::_dynamicColliderScale)
                .Field("_startInvinciblityTime", &Box::_startInvinciblityTime)
                .Field("_invincibilityBetweenFragments", &Box::_invincibilityBetweenFragments)
                .Field("_fragmentLifetime", &Box::_fragmentLifetime)
                .Field("_fragmentRemoveDuration", &Box::_fragmentRemoveDuration)
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>())

namespace {

// Broken fragments of every box lie under one container in the scene of
// the box that made it; it is made again once that scene is gone.
Engine::Ref<Engine::SceneObject>& Container() {
  static Engine::Ref<Engine::SceneObject> container;
  return container;
}
ENGINE_STATIC_RESET([] { Container() = nullptr; })

Engine::Transform* ContainerFor(Engine::Component& box) {
  Engine::Ref<Engine::SceneObject>& container = Container();
  if (!container.Get()) {
    Engine::SceneObject* made = Engine::SceneObject::Create("Box Fragments");
    // Made a child it joins the box's scene, and stays there as a root.
    made->transform()->SetParent(box.transform(), false);
    made->transform()->SetParent(nullptr, false);
    made->transform()->SetPosition(Engine::Vector3(0.f));
    container = made;
  }
  return container.Get()->transform();
}

}  // namespace

Box::Fragment* Box::Fragment::Attach(Engine::Rigidbody& body) {
  return body.gameObject()->AddComponent<Fragment>();
}

// While attached, a fragment neither simulates nor collides by itself; Detach reverses both
// settings.
void Box::Fragment::Awake() {
  _rigidbody = GetComponent<Engine::Rigidbody>();
  _collider = GetComponent<Engine::Collider>();
  _meshFilter = GetComponent<Engine::MeshFilter>();
  if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(true);
  if (Engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
}

// The flag makes this a one-time step, so a second call cannot start another Shrink that competes
// for the same scale.
void Box::Fragment::Detach(float lifetime, float removeDuration) {
  if (_detached) return;
  _detached = true;
  if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(false);
  if (Engine::Collider* collider = _collider.Get()) collider->SetEnabled(true);
  _shrink = StartCoroutine(Shrink(lifetime, removeDuration));
}

Engine::Routine Box::Fragment::Shrink(float lifetime, float removeDuration) {
  co_await Engine::Seconds(lifetime);
  const Engine::Vector3 from = transform()->localScale();
  const Engine::Vector3 to(0.001f);
  float elapsed = 0.f;
  // A duration of 0 or less skips the loop, so the division never sees a zero and the fragment
  // goes straight to its final scale.
  while (elapsed < removeDuration) {
    // A back ease-in dips below 0 first, so the fragment swells a little before it shrinks: from
    // scale 1, k = -0.1 gives about 1.1.
    const float k = Tarnwick::Tweening::Runtime::Easing::Back::In(elapsed / removeDuration);
    transform()->SetLocalScale(from + (to - from) * k);
    co_await Engine::NextFrame{};
    elapsed += Engine::Time::deltaTime();
  }
  transform()->SetLocalScale(to);
  gameObject()->SetActive(false);
}

bool Box::Destructible() const {
  try {
    return _destructible.Value();
  } catch (const std::exception&) {
    return false;  // bound to nothing: nothing breaks
  }
}

void Box::Start() {
  // Raised before the coroutine starts and lowered by it, so hits during the first
  // _startInvinciblityTime seconds break nothing.
  _startInvincible = true;
  StartCoroutine(EndStartInvincibility());
  _rigidbody = GetComponent<Engine::Rigidbody>();
  _meshCollider = GetComponent<Engine::MeshCollider>();
  std::vector<Engine::Rigidbody*> bodies;
  gameObject()->GetComponentsInChildren(bodies);
  for (Engine::Rigidbody* body : bodies) {
    // The box's own body must not become a fragment: Awake would make it kinematic and switch off
    // a collider on it.
    if (body == _rigidbody.Get()) continue;
    _attached.emplace_back(Fragment::Attach(*body));
  }
  UpdateCollisionMesh();
}

Engine::Routine Box::EndStartInvincibility() {
  co_await Engine::Seconds(_startInvinciblityTime);
  _startInvincible = false;
}

std::size_t Box::ColliderParts() const {
  return static_cast<std::size_t>(
      std::count_if(_parts.begin(), _parts.end(), [](const auto& part) { return part.Get() != nullptr; }));
}

// Throws away the old parts and builds new ones from _attached, so that list has to be up to date
// before the call.
void Box::UpdateCollisionMesh() {
  for (auto& part : _parts) {
    if (Engine::SceneObject* object = part.Get()) Engine::Destroy(object);
  }
  _parts.clear();
  // The authored mesh collider stands for the whole box: the parts replace it.
  if (Engine::MeshCollider* root = _meshCollider.Get()) root->SetEnabled(false);
  for (const auto& ref : _attached) {
    Fragment* fragment = ref.Get();
    Engine::MeshFilter* filter = fragment ? fragment->MeshFilter() : nullptr;
    Engine::Mesh* mesh = filter ? filter->sharedMesh.Get() : nullptr;
    // A fragment that is gone or has no mesh gets no part, so there can be fewer parts than list
    // entries.
    if (!mesh) continue;
    Engine::SceneObject* part = Engine::SceneObject::Create("Box Collider Part");
    Engine::Transform* t = part->transform();
    t->SetParent(transform(), false);
    Engine::Transform* source = fragment->transform();
    t->SetLocalPosition(source->localPosition());
    t->SetLocalRotation(source->localRotation());
    // At the default factor of 0.95 a fragment with local scale 2 gets a part of scale 1.9,
    // slightly smaller than what is seen.
    t->SetLocalScale(source->localScale() * _dynamicColliderScale);
    auto* collider = part->AddComponent<Engine::MeshCollider>();
    collider->SetConvex(true);
    collider->SetSharedMesh(mesh);
    _parts.emplace_back(part);
  }
}

bool Box::UnregisterFragment(Fragment* fragment) {
  auto found = std::find_if(_attached.begin(), _attached.end(),
                            [fragment](const auto& ref) { return ref.Get() == fragment; });
  if (!fragment || found == _attached.end()) return false;
  // The entry leaves _attached before the rebuild below; otherwise the box would keep colliding
  // through the part of a fragment that has broken off.
  _attached.erase(found);
  _detached.emplace_back(fragment);
  // Moved out of the box with its world pose kept, the fragment no longer follows the box once it
  // falls.
  fragment->transform()->SetParent(ContainerFor(*this), true);
  const float lifetime = Engine::Random::Shared().Range(_fragmentLifetime.x, _fragmentLifetime.y);
  fragment->Detach(lifetime, _fragmentRemoveDuration);
  UpdateCollisionMesh();
  return true;
}

void Box::OnCollisionEnter(const Engine::Collision& collision) {
  // Entries of destroyed fragments go first, which is why the search below can use each fragment
  // without a null check.
  std::erase_if(_attached, [](const auto& ref) { return !ref.Get(); });
  if (!Destructible() || _attached.empty() || _startInvincible) return;
  if (Engine::Math::Magnitude(collision.relativeVelocity()) < _minBreakVelocity) return;
  const float now = Engine::Time::time();
  // _everBroke lets the first break through whatever the clock says. With the default 0.2, a break
  // at 10.0 s blocks a hit at 10.1 s and allows one at 10.3 s.
  if (_everBroke && now - _lastBreakTime < _invincibilityBetweenFragments) return;
  // Without a contact point there is no nearest fragment: nothing breaks.
  if (collision.contactCount() == 0) return;
  const Engine::Vector3 point = collision.GetContact(0).point;
  Fragment* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const auto& ref : _attached) {
    Fragment* fragment = ref.Get();
    const Engine::Vector3 d = fragment->transform()->position() - point;
    // The squared distance orders the fragments just as well and needs no square root.
    const float distance = Engine::Math::Dot(d, d);
    if (distance < best) {
      best = distance;
      nearest = fragment;
    }
  }
  if (UnregisterFragment(nearest)) {
    _everBroke = true;
    _lastBreakTime = now;
  }
}

void Box::OnActorDeactivated() {
  // A box that is already inactive starts no timer.
  if (gameObject()->activeInHierarchy()) StartCoroutine(HideLater());
}

Engine::Routine Box::HideLater() {
  co_await Engine::Seconds(5.f);
  gameObject()->SetActive(false);
  // Detached fragments lie under the shared container, so hiding the box does not hide them; each
  // is switched off here.
  for (const auto& ref : _detached) {
    if (Fragment* fragment = ref.Get()) fragment->gameObject()->SetActive(false);
  }
}

}  // namespace Game::Scripts::Runtime::Props
