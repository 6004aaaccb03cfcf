/*
 * Builds and resolves the places where rope ends attach. The public factories all end in Make,
 * which stores the position relative to a body or a transform and looks up the rope agent and
 * character there; WorldPoint later turns that local position back into a world one, so the point
 * follows its holder. AnchorPoint swaps a custom model in for its default one. Point keeps no
 * positions of its own and reads and writes the first or last two render positions of its rope.
 */
#include "gameplay/ropes/connection_point.hpp"

#include <cmath>

#include "engine/log.hpp"
#include "gameplay/ropes/rope.hpp"
#include "gameplay/ropes/rope_skin.hpp"

namespace Game::Scripts::Runtime::Ropes {

ENGINE_REGISTER(ConnectionConfig, "Game.Scripts.Runtime.Ropes.ConnectionConfig", "Game.Scripts.Runtime",
                .Field("ShowAnchorPoint", &ConnectionConfig::ShowAnchorPoint)
                .Field("Width", &ConnectionConfig::Width)
                .Field("OverrideConnectionDepth", &ConnectionConfig::OverrideConnectionDepth)
                .Field("ConnectionDepth", &ConnectionConfig::ConnectionDepth))

ENGINE_REGISTER(AnchorPoint, "Game.Scripts.Runtime.Ropes.AnchorPoint", "Game.Scripts.Runtime",
                .Field("_model", &AnchorPoint::_model))

// ConnectionPoint

IRopeAgent* ConnectionPoint::Agent() const { return dynamic_cast<IRopeAgent*>(agent_.Get()); }

// A dynamic point whose body is gone has no holder: Make leaves parent_ empty for such points, so
// there is no transform to fall back on.
Engine::Transform* ConnectionPoint::Holder() const {
  if (isDynamic_) {
    Engine::Rigidbody* body = rigidbody_.Get();
    return body ? body->transform() : nullptr;
  }
  return parent_.Get();
}

// Without a holder this gives the world position recorded at creation. Made at (1, 2, 0) on an
// unrotated, unscaled holder at (1, 0, 0), the local point is (0, 2, 0); with the holder moved to
// (4, 0, 0) the result is (4, 2, 0), and once the holder is gone it is (1, 2, 0) again.
Engine::Vector3 ConnectionPoint::WorldPoint() const {
  Engine::Transform* holder = Holder();
  return holder ? holder->TransformPoint(localPoint_) : worldPoint_;
}

// Checking one side for null is enough, since a live holder can't equal a null one.
bool ConnectionPoint::EqualsParent(const ConnectionPoint& other) const {
  Engine::Transform* mine = Holder();
  return mine && mine == other.Holder();
}

// character is cleared before the first return, so a caller never reads a stale value. It can be
// set even when the provider returns no agent.
IRopeAgent* ConnectionPoint::GetRopeAgent(Engine::Transform* target, Engine::Component*& character) {
  character = nullptr;
  if (!Engine::IsAlive(target)) return nullptr;
  auto* provider = target->gameObject()->GetComponentInParent<IRopeAgentProvider>(true);
  if (!provider) return nullptr;
  if (auto* part = dynamic_cast<IRopeCharacterPart*>(provider)) character = part->GetRopeCharacter();
  return provider->GetRopetAgent();
}

ConnectionPoint ConnectionPoint::Make(const Engine::Vector3& worldPoint, Engine::Rigidbody* body,
                                      Engine::Transform* parent, const Engine::Vector3& normal) {
  ConnectionPoint p;
  p.isDynamic_ = body != nullptr;
  p.rigidbody_ = body;
  // A body takes precedence over a parent, and only one of the two is stored, which keeps Holder
  // unambiguous.
  p.parent_ = body ? nullptr : parent;
  p.normal_ = normal;
  p.worldPoint_ = worldPoint;
  Engine::Transform* holder = body ? body->transform() : parent;
  // With no holder the local point is simply the world point.
  p.localPoint_ = holder ? holder->InverseTransformPoint(worldPoint) : worldPoint;
  Engine::Component* character = nullptr;
  IRopeAgent* agent = GetRopeAgent(holder, character);
  if (agent) {
    // Handles need an engine object; an agent that is not one is not kept.
    auto* object = dynamic_cast<Engine::Object*>(agent);
    if (object) p.agent_ = object;
    else Engine::Debug::LogError("A rope agent must be an engine component; the rope end ignores it.");
  }
  // Kept even when the agent was rejected above; the two lookups are independent.
  p.character_ = character;
  return p;
}

ConnectionPoint ConnectionPoint::Static(Engine::Transform* parent, const Engine::Vector3& worldPosition,
                                        const Engine::Vector3& normal) {
  return Make(worldPosition, nullptr, parent, normal);
}

ConnectionPoint ConnectionPoint::Dynamic(Engine::Rigidbody* rigidbody, const Engine::Vector3& worldPosition,
                                         const Engine::Vector3& normal) {
  return Make(worldPosition, rigidbody, nullptr, normal);
}

ConnectionPoint ConnectionPoint::FromHit(const Engine::RaycastHit& hit, float normalOffset) {
  const Engine::Vector3 normal = hit.normal();
  const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  // Near-zero normals skip the division and leave the point unmoved. A normal of (0, 2, 0) with
  // offset 0.1 becomes (0, 1, 0) and lifts the point by 0.1, while the normal passed on is still
  // (0, 2, 0).
  const Engine::Vector3 n = length > 0.00001f ? normal / length : Engine::Vector3(0.f);
  const Engine::Vector3 p = hit.point() + n * normalOffset;
  if (Engine::Rigidbody* body = hit.rigidbody()) return Dynamic(body, p, normal);
  return Static(hit.transform(), p, normal);
}

ConnectionPoint ConnectionPoint::FromSceneObject(Engine::SceneObject* object) {
  const Engine::Vector3 up(0.f, 1.f, 0.f);
  // A dead or null object still yields a usable point: static, without a holder, at the world
  // origin.
  if (!Engine::IsAlive(object)) return Static(nullptr, Engine::Vector3(0.f), up);
  if (auto* body = object->GetComponent<Engine::Rigidbody>()) return Dynamic(body, body->position(), up);
  return Static(object->transform(), object->transform()->position(), up);
}

// AnchorPoint

void AnchorPoint::Awake() { rigidbody_ = GetComponent<Engine::Rigidbody>(); }

Engine::SceneObject* AnchorPoint::DisplayModel() const {
  if (Engine::SceneObject* custom = customModel_.Get()) return custom;
  Engine::Transform* model = _model.Get();
  return model ? model->gameObject() : nullptr;
}

void AnchorPoint::SetCustomModel(Engine::SceneObject* model) {
  // Passing the current custom model again must not destroy it, hence the comparison; it is then
  // just re-attached and re-centred.
  if (Engine::SceneObject* previous = customModel_.Get(); previous && previous != model) Engine::Destroy(previous);
  if (Engine::IsAlive(model)) {
    model->transform()->SetParent(transform(), true);
    model->transform()->SetLocalPosition(Engine::Vector3(0.f));
    model->transform()->SetLocalRotation(Engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    customModel_ = model;
  } else {
    // A null or dead model clears the handle, so the line below brings the default model back.
    customModel_.Reset();
  }
  if (Engine::Transform* def = _model.Get()) def->gameObject()->SetActive(!customModel_.Get());
}

// Point

Point::Point(Rope& rope, End end, float width, float connectionDepth, float timeAtRope)
    : rope_(&rope), end_(end), width_(width), connectionDepth_(connectionDepth), timeAtRope_(timeAtRope) {}

// With 10 render positions, end A uses 0 and 1 and end B uses 9 and 8. With none, end B gets -1
// and -2, which Slot rejects.
int Point::RenderIndex() const { return end_ == End::A ? 0 : rope_->RenderLength() - 1; }
int Point::NextRenderIndex() const { return end_ == End::A ? 1 : rope_->RenderLength() - 2; }

// The pointer leads into the rope's own render positions, so the setters change the rope directly.
// For an index out of range the getters return a zero vector and the setters do nothing.
Engine::Vector3* Point::Slot(int index) const {
  auto positions = rope_->RenderPositions();
  return index >= 0 && index < static_cast<int>(positions.size()) ? &positions[index] : nullptr;
}

Engine::Vector3 Point::RenderPoint() const {
  const Engine::Vector3* p = Slot(RenderIndex());
  return p ? *p : Engine::Vector3(0.f);
}
void Point::SetRenderPoint(const Engine::Vector3& p) {
  if (Engine::Vector3* slot = Slot(RenderIndex())) *slot = p;
}
Engine::Vector3 Point::NextRenderPoint() const {
  const Engine::Vector3* p = Slot(NextRenderIndex());
  return p ? *p : Engine::Vector3(0.f);
}
void Point::SetNextRenderPoint(const Engine::Vector3& p) {
  if (Engine::Vector3* slot = Slot(NextRenderIndex())) *slot = p;
}

const ConnectedPoint& Point::GetConnectedPoint(const RopeConnectionPair& connection) const {
  return end_ == End::A ? connection.A : connection.B;
}

// The skin is read on each call, so a skin change takes effect without touching the stored depth.
float Point::GetFinalConnectionDepth(const Rope& rope) const {
  const RopeSkin* skin = rope.CurrentSkin();
  return skin && skin->DontUseConnectionsDepth() ? 0.f : connectionDepth_;
}

}  // namespace Game::Scripts::Runtime::Ropes
