// Contacts and triggers: combined materials, the pairs of a step and their enter, stay and exit calls.
#include "engine/physics/physics_scene.hpp"

#include <algorithm>

#include "engine/physics/physic_material.hpp"

namespace Engine::detail {

namespace {

const PhysicMaterial* MaterialOf(const ColliderImpl* c) { return c ? c->owner->sharedMaterial() : nullptr; }

// The user pointer is read as a BodyImpl only once the kind says Body; other kinds answer false
// before the cast.
bool IsCompound(const btCollisionObject* o) {
  return PhysicsScene::KindOf(o) == ObjectKind::Body && static_cast<const BodyImpl*>(o->getUserPointer())->compound;
}

// A point's friction and bounciness from its colliders' materials, each
// looked up once: a lookup goes through the collider's handle.
void CombineMaterials(btManifoldPoint& pt, const ColliderImpl* c0, const ColliderImpl* c1) {
  const PhysicMaterial* a = MaterialOf(c0);
  const PhysicMaterial* b = MaterialOf(c1);
  pt.m_combinedFriction = PhysicMaterial::CombinedFriction(a, b);
  pt.m_combinedRestitution = PhysicMaterial::CombinedBounciness(a, b);
}

// Bullet calls this as a point enters a manifold, for objects carrying
// CF_CUSTOM_MATERIAL_CALLBACK, the flag AddBodyToWorld sets. The values stay with the point, so
// later material changes need RefreshMaterials.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
  CombineMaterials(cp, PhysicsScene::ColliderOfWrapper(w0), PhysicsScene::ColliderOfWrapper(w1));
  return true;
}

}  // namespace

// Leaves the runs sorted by key with one run per key, which DispatchContacts relies on. With four
// points and runs (key 7, first 0, count 2), (key 3, first 2, count 1), (key 7, first 3, count 1),
// key 3 stays as it is, while points 0, 1 and 3 are copied to 4, 5 and 6 and key 7 becomes first
// 4, count 3. The old copies stay behind, named by no run.
void GroupContactRuns(std::vector<ContactRun>& runs, std::vector<ContactRec>& points) {
  std::sort(runs.begin(), runs.end(), [](const ContactRun& x, const ContactRun& y) {
    return x.key != y.key ? x.key < y.key : x.first < y.first;
  });
  std::size_t out = 0;
  for (std::size_t i = 0; i < runs.size();) {
    ContactRun pair = runs[i];
    std::size_t j = i + 1;
    while (j < runs.size() && runs[j].key == pair.key) ++j;
    if (j > i + 1) {
      pair.first = static_cast<int>(points.size());
      pair.count = 0;
      for (std::size_t k = i; k < j; ++k) {
        const ContactRun& part = runs[k];
        for (int n = 0; n < part.count; ++n)
          points.push_back(ContactRec(points[static_cast<std::size_t>(part.first + n)]));
        pair.count += part.count;
      }
    }
    // Compacting in place works because out never passes i, so no unread run is overwritten.
    runs[out++] = pair;
    i = j;
  }
  runs.resize(out);
}

// The shape is asked first; only when it names no collider is the object asked, with -1 in place
// of a child index.
ColliderImpl* PhysicsScene::ColliderOfWrapper(const btCollisionObjectWrapper* w) {
  if (ColliderImpl* c = PhysicsScene::ColliderOfShape(w->getCollisionShape())) return c;
  return PhysicsScene::ColliderOf(w->getCollisionObject(), -1);
}

// Bullet's hook is one global pointer, so a single install serves every world in the process.
void InstallContactCallback() { gContactAddedCallback = &ContactAdded; }

void PhysicsScene::RefreshMaterials() {
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      btManifoldPoint& pt = m->getContactPoint(k);
      CombineMaterials(pt, ColliderOf(m->getBody0(), pt.m_index0), ColliderOf(m->getBody1(), pt.m_index1));
    }
  }
}

void PhysicsScene::CollectContacts() {
  contacts_.clear();
  runs_.clear();
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // One object of kind None drops the whole manifold from the events.
    if (KindOf(o0) == ObjectKind::None || KindOf(o1) == ObjectKind::None) continue;
    const bool trigger = KindOf(o0) == ObjectKind::Trigger || KindOf(o1) == ObjectKind::Trigger;
    // Only a compound's points name different colliders, by their child
    // indices; for the rest the pair is the manifold's.
    const bool perPoint = IsCompound(o0) || IsCompound(o1);
    ColliderImpl* c0 = nullptr;
    ColliderImpl* c1 = nullptr;
    std::uint64_t key = 0;
    bool first = false;
    int index0 = 0, index1 = 0;  // the children c0 and c1 were found for
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Bullet keeps points that are still slightly apart. They don't count as touching a trigger,
      // but a solid pair keeps them with a positive separation.
      if (trigger && pt.getDistance() > 0.f) continue;
      if (!c0 || (perPoint && (pt.m_index0 != index0 || pt.m_index1 != index1))) {
        index0 = pt.m_index0;
        index1 = pt.m_index1;
        c0 = ColliderOf(o0, pt.m_index0);
        c1 = ColliderOf(o1, pt.m_index1);
        // Clearing c0 marks the lookup as failed, so the next point tries again instead of using a
        // stale pair.
        if (!c0 || !c1 || c0 == c1) {
          c0 = nullptr;
          continue;
        }
        // The ids kept with the colliders, not read from each component.
        first = c0->id < c1->id;
        key = PairKey(c0->id, c1->id);
      }
      const int at = static_cast<int>(contacts_.size());
      // A run covers neighbouring points of one key. A compound whose points alternate between two
      // children yields several runs per key, joined later by GroupContactRuns.
      if (runs_.empty() || runs_.back().key != key)
        runs_.push_back({key, at, 0, first ? c0 : c1, first ? c1 : c0, trigger});
      ++runs_.back().count;
      ContactRec r;
      r.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 to body 0.
      r.normal = first ? FromBt(pt.m_normalWorldOnB) : -FromBt(pt.m_normalWorldOnB);
      r.separation = pt.getDistance();
      r.impulse = pt.getAppliedImpulse();
      contacts_.push_back(r);
    }
  }
  // Must come before the pairs are built: it rewrites first and count, and its key order becomes
  // the order of pairs_.
  GroupContactRuns(runs_, contacts_);
  pairs_.clear();
  for (const ContactRun& r : runs_) {
    PairRec p;
    p.key = r.key;
    p.a = r.a->owner;
    p.b = r.b->owner;
    p.bodyA = r.a->body ? r.a->body->owner : nullptr;
    p.bodyB = r.b->body ? r.b->body->owner : nullptr;
    // A collider without a body counts as standing still.
    p.velocityA = r.a->body ? r.a->body->preVelocity : Vector3(0.f);
    p.velocityB = r.b->body ? r.b->body->preVelocity : Vector3(0.f);
    p.trigger = r.trigger;
    p.first = r.first;
    p.count = r.trigger ? 0 : r.count;
    pairs_.push_back(p);
  }
}

// Walks this step's and the last step's pairs together, both sorted by key. With keys 3, 7 now and
// 7, 9 before, 3 enters, 7 stays and 9 exits.
void PhysicsScene::DispatchContacts() {
  events_.clear();
  std::size_t i = 0, k = 0;
  while (i < pairs_.size() || k < previous_.size()) {
    if (k == previous_.size() || (i < pairs_.size() && pairs_[i].key < previous_[k].key)) {
      events_.push_back({EventType::Enter, &pairs_[i++]});
    } else if (i == pairs_.size() || previous_[k].key < pairs_[i].key) {
      events_.push_back({EventType::Exit, &previous_[k++]});
    } else {
      // Stay takes the current pair, since only its point indices fit the present contacts_.
      events_.push_back({EventType::Stay, &pairs_[i++]});
      ++k;
    }
  }
  // Swapping the buffers moves no pair: the events still point at theirs.
  std::swap(previous_, pairs_);
  // Exit events point into pairs_, which holds the last step's list after the swap, so neither
  // list may be changed until this loop ends.
  for (const Event& e : events_) {
    Deliver(*e.pair, e.type, true);
    Deliver(*e.pair, e.type, false);
  }
}

void PhysicsScene::Deliver(const PairRec& pair, EventType type, bool sideA) {
  const Ref<Collider>& selfRef = sideA ? pair.a : pair.b;
  const Ref<Collider>& otherRef = sideA ? pair.b : pair.a;
  const Ref<Rigidbody>& bodyRef = sideA ? pair.bodyA : pair.bodyB;
  Collider* self = selfRef.Get();
  if (!self) return;
  // The collider's object, then its body's object when that is another one.
  // Everything is looked up again for each, since callbacks may destroy.
  SceneObject* targets[2] = {self->gameObject(), nullptr};
  if (Rigidbody* body = bodyRef.Get())
    if (body->gameObject() != targets[0]) targets[1] = body->gameObject();
  // Most objects in a fight (bones, props) have no component that handles
  // the message: nothing is built for them.
  const std::uint8_t handlers = pair.trigger ? kTriggerCallbacks : kCollisionCallbacks;
  if (!AnyHandles(targets[0], handlers) && !AnyHandles(targets[1], handlers)) return;
  // Held as a Ref because callbacks on the first object may destroy the second.
  const Ref<SceneObject> second(targets[1]);
  if (pair.trigger) {
    for (int t = 0; t < 2; ++t) {
      Collider* other = otherRef.Get();
      SceneObject* target = t == 0 ? (selfRef.Get() ? selfRef->gameObject() : nullptr) : second.Get();
      if (!other || !target) continue;
      // The other collider is looked up for each component, since the one called before may have
      // destroyed it.
      Send(target, kTriggerCallbacks, [type, &otherRef](Component* c) {
        Collider* o = otherRef.Get();
        if (!o) return;
        switch (type) {
          case EventType::Enter: c->OnTriggerEnter(*o); break;
          case EventType::Stay: c->OnTriggerStay(*o); break;
          case EventType::Exit: c->OnTriggerExit(*o); break;
        }
      });
    }
    return;
  }
  // May be null here; unlike a trigger message, a collision is still sent then.
  Collider* other = otherRef.Get();
  scratch_.clear();
  Vector3 impulse{0.f};
  // A pair that left has no points (its indices are of an earlier step's points).
  const int count = type == EventType::Exit ? 0 : pair.count;
  for (int n = 0; n < count; ++n) {
    const ContactRec& r = contacts_[static_cast<std::size_t>(pair.first + n)];
    ContactPoint p;
    p.point = r.point;
    // The stored normal points toward side a, so after the flip the normal and the impulse point
    // toward the receiver on both sides.
    p.normal = sideA ? r.normal : -r.normal;
    p.impulse = p.normal * r.impulse;
    p.separation = r.separation;
    p.thisCollider = self;
    p.otherCollider = other;
    impulse += p.impulse;
    scratch_.push_back(p);
  }
  // The other side's velocity as seen from the receiver: falling at (0, -4, 0) onto something at
  // rest gives (0, 4, 0).
  const Vector3 relative = sideA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
  // The collision refers to scratch_ without copying in the span, and both are reused by the next
  // delivery.
  collision_.Set(other, sideA ? pair.bodyB.Get() : pair.bodyA.Get(), relative, impulse,
                 std::span<const ContactPoint>(scratch_.data(), scratch_.size()));
  const Collision& col = collision_;
  auto call = [type, &col](Component* c) {
    switch (type) {
      case EventType::Enter: c->OnCollisionEnter(col); break;
      case EventType::Stay: c->OnCollisionStay(col); break;
      case EventType::Exit: c->OnCollisionExit(col); break;
    }
  };
  Send(targets[0], kCollisionCallbacks, call);
  Send(second.Get(), kCollisionCallbacks, call);
}

}  // namespace Engine::detail
