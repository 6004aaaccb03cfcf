// Which pairs collide: layers, ignored pairs, the broadphase filter and the dispatcher.
#include "engine/physics/physics_scene.hpp"

#include <algorithm>
#include <bit>
#include <limits>

namespace Engine::detail {

namespace {

bool Awake(const btCollisionObject* o) {
  switch (PhysicsScene::KindOf(o)) {
    case ObjectKind::Body: return o->isActive();
    case ObjectKind::Trigger: {
      const auto* c = static_cast<const ColliderImpl*>(o->getUserPointer());
      return c->body && c->body->rb->isActive();
    }
    default: return false;
  }
}

// A trigger needs to know only that the shapes overlap, not how deep: a shape
// inside a trigger (a fighter inside a section's box) would otherwise have
// its penetration solved in full every step. Once the pair is known to
// overlap, a point between the two centres stands for the contact.
class OverlapOnlyDepth final : public btConvexPenetrationDepthSolver {
 public:
  bool calcPenDepth(btSimplexSolverInterface&, const btConvexShape*, const btConvexShape*, const btTransform& transA,
                    const btTransform& transB, btVector3& v, btVector3& pa, btVector3& pb, btIDebugDraw*) override {
    btVector3 d = transB.getOrigin() - transA.getOrigin();
    if (d.length2() < SIMD_EPSILON) d.setValue(0.f, 1.f, 0.f);
    d.normalize();
    pa = (transA.getOrigin() + transB.getOrigin()) * 0.5f;
    pb = pa + d * kDepth;
    v = d;
    return true;
  }

 private:
  static constexpr float kDepth = 1e-3f;
};

bool IsTrigger(const btCollisionObjectWrapper* w) {
  return PhysicsScene::KindOf(w->getCollisionObject()) == ObjectKind::Trigger;
}

class Dispatcher final : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config)
      : btCollisionDispatcher(config),
        convexConvex_(config->getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE)),
        triggerConvex_(&overlapOnly_) {}

  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!Awake(a) && !Awake(b)) return false;
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }

  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                      btPersistentManifold* sharedManifold, ebtDispatcherQueryType type) override {
    if (type == BT_CONTACT_POINT_ALGORITHMS && (IsTrigger(w0) || IsTrigger(w1))) {
      const int t0 = w0->getCollisionShape()->getShapeType(), t1 = w1->getCollisionShape()->getShapeType();
      if (m_doubleDispatchContactPoints[t0][t1] == convexConvex_) {
        btCollisionAlgorithmConstructionInfo ci;
        ci.m_dispatcher1 = this;
        ci.m_manifold = sharedManifold;
        return triggerConvex_.CreateCollisionAlgorithm(ci, w0, w1);
      }
    }
    return btCollisionDispatcher::findAlgorithm(w0, w1, sharedManifold, type);
  }

 private:
  btCollisionAlgorithmCreateFunc* convexConvex_;
  OverlapOnlyDepth overlapOnly_;
  btConvexConvexAlgorithm::CreateFunc triggerConvex_;
};

class OverlapFilter final : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(const PhysicsScene* s) : scene_(s) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return scene_->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

 private:
  const PhysicsScene* scene_;
};

bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  const ColliderImpl* a = PhysicsScene::ColliderOfShape(s0);
  const ColliderImpl* b = PhysicsScene::ColliderOfShape(s1);
  const PhysicsScene* scene = PhysicsScene::Existing();
  if (!a || !b || !scene) return true;
  return scene->ShapesAllowed(a, b);
}

}  // namespace

std::uint32_t LayerBitsOf(const btCollisionObject* o) {
  switch (PhysicsScene::KindOf(o)) {
    case ObjectKind::Body: return static_cast<const BodyImpl*>(o->getUserPointer())->layerBits;
    case ObjectKind::Static:
    case ObjectKind::Trigger: return 1u << (static_cast<const ColliderImpl*>(o->getUserPointer())->layer & 31);
    default: return 0;
  }
}

std::uint64_t PairKey(const Collider* a, const Collider* b) { return PairKey(a->GetInstanceID(), b->GetInstanceID()); }

std::unique_ptr<btCollisionDispatcher> MakeDispatcher(btCollisionConfiguration* config) {
  return std::make_unique<Dispatcher>(config);
}

std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter(const PhysicsScene* scene) {
  return std::make_unique<OverlapFilter>(scene);
}

void InstallPairCallbacks() {
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

// --- pair rules --------------------------------------------------------------------------

bool PhysicsScene::ShapesAllowed(const ColliderImpl* a, const ColliderImpl* b) const {
  if (!LayersCollide(a->layer, b->layer)) return false;
  // Asked for every overlapping pair in every step: the ignore sets answer
  // the common pairs (bones of one ragdoll, a bone and anything outside its
  // ragdoll) without a search.
  if (a->ignoreSet != 0 && a->ignoreSet == b->ignoreSet) return false;
  if (a->ignoresOutsideSet == 0 || b->ignoresOutsideSet == 0) return true;
  // A short list of ids in the collider itself is quicker to search than the set.
  const ColliderImpl* shorter = a->ignorePartners.size() <= b->ignorePartners.size() ? a : b;
  const std::vector<int>& list = shorter->ignorePartners;
  if (list.size() > 16) return !ignored_.contains(PairKey(a->owner, b->owner));
  const int other = shorter == a ? b->id : a->id;
  return std::find(list.begin(), list.end(), other) == list.end();
}

namespace {
// A body's ignore summary is kept in its collision object as well (user
// index 2 the set all its shapes share, user index 3 the filter epoch it was
// made at, cut to 32 bits), so the commonest pair, two bones of one ragdoll,
// is turned away reading only the two objects.
int SummaryStamp(std::uint64_t epoch) { return static_cast<int>(static_cast<std::uint32_t>(epoch)); }
}  // namespace

bool PhysicsScene::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  const ObjectKind ka = KindOf(a), kb = KindOf(b);
  if (ka == ObjectKind::None || kb == ObjectKind::None) return true;
  // Every shape pair of the two in one set: ignored, whatever else holds.
  if (ka == ObjectKind::Body && kb == ObjectKind::Body) {
    const int set = a->getUserIndex2();
    const int stamp = SummaryStamp(filterEpoch_);
    if (set > 0 && set == b->getUserIndex2() && a->getUserIndex3() == stamp && b->getUserIndex3() == stamp)
      return false;
  }
  const BodyImpl* ba = ka == ObjectKind::Body ? static_cast<const BodyImpl*>(a->getUserPointer())
                                              : static_cast<const ColliderImpl*>(a->getUserPointer())->body;
  const BodyImpl* bb = kb == ObjectKind::Body ? static_cast<const BodyImpl*>(b->getUserPointer())
                                              : static_cast<const ColliderImpl*>(b->getUserPointer())->body;
  if (ba && ba == bb) return false;
  const bool ta = ka == ObjectKind::Trigger, tb = kb == ObjectKind::Trigger;
  if (!ta && !tb) {
    const bool da = ka == ObjectKind::Body && !ba->kinematicBuilt;
    const bool db = kb == ObjectKind::Body && !bb->kinematicBuilt;
    if (!da && !db) return false;
  } else if (!ba && !bb) {
    return false;
  }
  const std::uint32_t la = LayerBitsOf(a), lb = LayerBitsOf(b);
  bool layers = false;
  for (std::uint32_t bits = la; bits && !layers; bits &= bits - 1)
    layers = (matrix_[std::countr_zero(bits)] & lb) != 0;
  if (!layers) return false;
  if (ignored_.empty()) return true;
  // The common pairs answered from the two objects' ignore sets alone. With
  // one layer on each side every shape pair has the layers just tested, so
  // only the ignores decide.
  if (std::has_single_bit(la) && std::has_single_bit(lb)) {
    auto summary = [this](const btCollisionObject* o, ObjectKind k, int& set, bool& outside) {
      if (k == ObjectKind::Body) {
        const auto* body = static_cast<const BodyImpl*>(o->getUserPointer());
        if (body->filterEpoch != filterEpoch_) SummariseIgnores(*body);
        set = body->shapesIgnoreSet;
        outside = body->shapesIgnoreOutside;
        return body->hasShapes;
      }
      const auto* c = static_cast<const ColliderImpl*>(o->getUserPointer());
      set = c->ignoreSet;
      outside = c->ignoresOutsideSet != 0;
      return true;
    };
    int sa = 0, sb = 0;
    bool oa = true, ob = true;
    if (summary(a, ka, sa, oa) && summary(b, kb, sb, ob)) {
      if (sa != 0 && sa == sb) return false;  // every shape pair in one set
      if (!oa || !ob) return true;            // one side ignores nothing outside its sets
    }
  }
  // Allowed unless every pair of shapes is ignored or filtered.
  auto each = [](const btCollisionObject* o, auto&& fn) {
    if (KindOf(o) == ObjectKind::Body) {
      for (const ColliderImpl* c : static_cast<const BodyImpl*>(o->getUserPointer())->colliders)
        if (c->shape && fn(c)) return true;
      return false;
    }
    return fn(static_cast<const ColliderImpl*>(o->getUserPointer()));
  };
  return each(a, [&](const ColliderImpl* ca) { return each(b, [&](const ColliderImpl* cb) { return ShapesAllowed(ca, cb); }); });
}

void PhysicsScene::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  if (!world_) return;
  for (BodyImpl* body : bodies_)
    if (body->inWorld) RefreshProxy(body->rb.get());
  for (ColliderImpl* c : colliders_)
    if (c->objectInWorld) RefreshProxy(c->object.get());
}

btCollisionObject* PhysicsScene::ObjectOf(const ColliderImpl& c) const {
  if (c.objectInWorld) return c.object.get();
  if (c.body && c.body->inWorld && !c.trigger) return c.body->rb.get();
  return nullptr;
}

void PhysicsScene::SetIgnore(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  const std::uint64_t key = PairKey(a, b);
  ColliderImpl& ca = *a->impl();
  ColliderImpl& cb = *b->impl();
  ++filterEpoch_;
  if (ignore) {
    if (!ignored_.insert(key).second) return;
    ca.ignorePartners.push_back(b->GetInstanceID());
    cb.ignorePartners.push_back(a->GetInstanceID());
    ++ca.ignoresOutsideSet;
    ++cb.ignoresOutsideSet;
    ignorers_[ca.id] = &ca;
    ignorers_[cb.id] = &cb;
    JoinIgnoreSets(ca, cb);
  } else {
    if (ignored_.erase(key) == 0) return;
    // The two no longer ignore each other, so they cannot share a set.
    if (ca.ignoreSet != 0 && ca.ignoreSet == cb.ignoreSet) LeaveIgnoreSet(ca);
    if (auto it = std::find(ca.ignorePartners.begin(), ca.ignorePartners.end(), b->GetInstanceID());
        it != ca.ignorePartners.end())
      ca.ignorePartners.erase(it);
    if (auto it = std::find(cb.ignorePartners.begin(), cb.ignorePartners.end(), a->GetInstanceID());
        it != cb.ignorePartners.end())
      cb.ignorePartners.erase(it);
    --ca.ignoresOutsideSet;
    --cb.ignoresOutsideSet;
  }
  if (!world_) return;
  btCollisionObject* oa = ObjectOf(ca);
  btCollisionObject* ob = ObjectOf(cb);
  if (!oa || !ob || oa == ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;
  btOverlappingPairCache* cache = world_->getPairCache();
  if (ignore) {
    if (btBroadphasePair* pair = cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle())) {
      if (!PairAllowed(oa, ob)) cache->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(), dispatcher_.get());
      else cache->cleanOverlappingPair(*pair, dispatcher_.get());
    }
  } else {
    // Pair the two again if their boxes touch; their other contacts go on.
    btBroadphaseProxy* pa = oa->getBroadphaseHandle();
    btBroadphaseProxy* pb = ob->getBroadphaseHandle();
    if (TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
      if (btBroadphasePair* pair = cache->findPair(pa, pb)) cache->cleanOverlappingPair(*pair, dispatcher_.get());
      else cache->addOverlappingPair(pa, pb);
    }
  }
}

bool PhysicsScene::Ignored(const Collider* a, const Collider* b) const {
  if (!a || !b) return false;
  return ignored_.contains(PairKey(a, b));
}

void PhysicsScene::ForgetIgnores(ColliderImpl& c) {
  ++filterEpoch_;
  LeaveIgnoreSet(c);
  const auto self = static_cast<std::uint32_t>(c.owner->GetInstanceID());
  for (int partner : c.ignorePartners) {
    const auto p = static_cast<std::uint32_t>(partner);
    ignored_.erase(self < p ? (std::uint64_t(self) << 32 | p) : (std::uint64_t(p) << 32 | self));
    if (const auto it = ignorers_.find(partner); it != ignorers_.end()) {
      ColliderImpl& other = *it->second;
      if (const auto at = std::find(other.ignorePartners.begin(), other.ignorePartners.end(), c.id);
          at != other.ignorePartners.end()) {
        other.ignorePartners.erase(at);
        --other.ignoresOutsideSet;
      }
    }
  }
  c.ignorePartners.clear();
  c.ignoresOutsideSet = 0;
  ignorers_.erase(c.id);
}

void PhysicsScene::SummariseIgnores(const BodyImpl& b) const {
  b.filterEpoch = filterEpoch_;
  b.hasShapes = false;
  b.shapesIgnoreSet = 0;
  b.shapesIgnoreOutside = false;
  for (const ColliderImpl* c : b.colliders) {
    if (!c->shape) continue;
    if (!b.hasShapes) b.shapesIgnoreSet = c->ignoreSet;
    else if (c->ignoreSet != b.shapesIgnoreSet) b.shapesIgnoreSet = 0;
    b.hasShapes = true;
    b.shapesIgnoreOutside = b.shapesIgnoreOutside || c->ignoresOutsideSet != 0;
  }
  if (btRigidBody* rb = b.rb.get()) {
    rb->setUserIndex2(b.hasShapes ? b.shapesIgnoreSet : 0);
    rb->setUserIndex3(SummaryStamp(filterEpoch_));
  }
}

// --- ignore sets ---------------------------------------------------------------------------
//
// A set only ever holds colliders that all ignore one another: a collider
// joins one when it ignores every member, and leaves it when it stops
// ignoring one of them. The pairwise ignores of a ragdoll's bones build one
// set per ragdoll as they are made.

namespace {
int g_lastIgnoreSet = 0;  // process-wide, so a set id never comes back
}

int PhysicsScene::IgnoreSetSize(int set) const {
  const auto it = ignoreSetSizes_.find(set);
  return it == ignoreSetSizes_.end() ? 0 : it->second;
}

void PhysicsScene::JoinIgnoreSets(ColliderImpl& a, ColliderImpl& b) {
  if (a.ignoreSet != 0 && a.ignoreSet == b.ignoreSet) return;
  if (a.ignoreSet == 0 && b.ignoreSet == 0) {
    if (g_lastIgnoreSet == std::numeric_limits<int>::max()) g_lastIgnoreSet = 0;
    const int set = ++g_lastIgnoreSet;
    a.ignoreSet = b.ignoreSet = set;
    ignoreSetSizes_[set] = 2;
    --a.ignoresOutsideSet;
    --b.ignoresOutsideSet;
    return;
  }
  if (a.ignoreSet != 0 && TryJoinIgnoreSet(b, a.ignoreSet)) return;
  if (b.ignoreSet != 0) TryJoinIgnoreSet(a, b.ignoreSet);
}

bool PhysicsScene::TryJoinIgnoreSet(ColliderImpl& c, int set) {
  if (c.ignoreSet != 0) return false;
  const int size = IgnoreSetSize(set);
  int members = 0;
  for (int partner : c.ignorePartners)
    if (const auto it = ignorers_.find(partner); it != ignorers_.end() && it->second->ignoreSet == set) ++members;
  if (size == 0 || members != size) return false;
  c.ignoreSet = set;
  ++ignoreSetSizes_[set];
  c.ignoresOutsideSet -= members;
  for (int partner : c.ignorePartners)
    if (const auto it = ignorers_.find(partner); it != ignorers_.end() && it->second->ignoreSet == set &&
                                                 it->second != &c)
      --it->second->ignoresOutsideSet;
  return true;
}

void PhysicsScene::LeaveIgnoreSet(ColliderImpl& c) {
  const int set = c.ignoreSet;
  if (set == 0) return;
  c.ignoreSet = 0;
  c.ignoresOutsideSet = static_cast<int>(c.ignorePartners.size());
  for (int partner : c.ignorePartners)
    if (const auto it = ignorers_.find(partner); it != ignorers_.end() && it->second->ignoreSet == set)
      ++it->second->ignoresOutsideSet;
  if (const auto it = ignoreSetSizes_.find(set); it != ignoreSetSizes_.end() && --it->second <= 0)
    ignoreSetSizes_.erase(it);
}

}  // namespace Engine::detail
