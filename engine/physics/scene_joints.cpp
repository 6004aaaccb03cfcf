// Joints in the Bullet world: building, refreshing and driving them through their kind's
// operations, following a body's new centre of mass, and breaking.
#include "engine/physics/physics_scene.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace Engine::detail {

namespace {

// Only joints that can break (or were asked) pay for measuring: Bullet adds
// up the force of every row of a joint that has feedback.
bool Measures(const JointImpl& j) {
  const JointSettings& s = j.owner->jointSettings();
  return j.wantsFeedback || std::isfinite(s.breakForce) || std::isfinite(s.breakTorque);
}

// The constraint's tag while the scene's solver measures it.
constexpr int kMeasuredJoint = 0x4D4A;

void SetMeasuring(JointImpl& j, bool on) {
  // The solver below sums only what the break test reads; Bullet's own
  // feedback would add up both bodies' forces and torques for every row.
  j.constraint->setJointFeedback(nullptr);
  j.constraint->enableFeedback(on);
  j.constraint->setUserConstraintPtr(&j);
  j.constraint->setUserConstraintType(on ? kMeasuredJoint : -1);
}

JointImpl* MeasuredJoint(btTypedConstraint* c) {
  return c->getUserConstraintType() == kMeasuredJoint ? static_cast<JointImpl*>(c->getUserConstraintPtr()) : nullptr;
}

// Bullet's solver, measuring the force and torque on the second body of the
// joints that are measured, in the same order and arithmetic as Bullet's
// joint feedback. It notes where each measured joint's rows are when they
// are set up, so the sum reads those rows only.
class MeasuringSolver final : public btSequentialImpulseConstraintSolver {
 public:
  MeasuringSolver() { rows_.reserve(256); }

 protected:
  void convertJoints(btTypedConstraint** constraints, int count, const btContactSolverInfo& info) override {
    btSequentialImpulseConstraintSolver::convertJoints(constraints, count, info);
    // Bullet lays the rows out in constraint order, each constraint's together.
    rows_.clear();
    int first = 0;
    for (int i = 0; i < count; ++i) {
      const int n = m_tmpConstraintSizesPool[i].m_numConstraintRows;
      if (JointImpl* j = MeasuredJoint(constraints[i])) {
        // A joint with rows gets its sums whole at the end of the solve.
        if (n > 0) rows_.push_back({j, constraints[i], &constraints[i]->getRigidBodyB(), first, n});
        else j->feedback = btJointFeedback();
      }
      first += n;
    }
  }

  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int count,
                                         const btContactSolverInfo& info) override {
    // Read before the base clears the rows.
    const int total = m_tmpSolverNonContactConstraintPool.size();
    // Bullet divides a vector by multiplying with the inverse: the same bits.
    const btScalar perSecond = btScalar(1.0) / info.m_timeStep;
    for (const Rows& r : rows_) {
      const int end = std::min(r.first + r.count, total);
      const btVector3& linear = r.body->getLinearFactor();
      const btVector3& angular = r.body->getAngularFactor();
      // Summed in locals from zero, where Bullet's own sums start, and stored once.
#if defined(__SSE2__)
      // Four-wide, each lane rounding as the scalar products and sums below
      // do (a factor of one changes no bit); the fourth lane is dropped.
      const __m128 ps = _mm_set1_ps(perSecond);
      const __m128 lf = _mm_loadu_ps(&linear.x()), af = _mm_loadu_ps(&angular.x());
      __m128 f = _mm_setzero_ps(), t = _mm_setzero_ps();
      for (int i = r.first; i < end; ++i) {
        const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[i];
        if (row.m_originalContactPoint != r.constraint) break;
        const __m128 impulse = _mm_set1_ps(row.m_appliedImpulse);
        f = _mm_add_ps(f, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(&row.m_contactNormal2.x()), impulse), lf), ps));
        t = _mm_add_ps(t, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(&row.m_relpos2CrossNormal.x()), af), impulse), ps));
      }
      alignas(16) float fs[4], ts[4];
      _mm_store_ps(fs, f);
      _mm_store_ps(ts, t);
      const btVector3 force(fs[0], fs[1], fs[2]), torque(ts[0], ts[1], ts[2]);
#else
      // A factor of one changes no bit of a product, so the usual body skips it.
      const btVector3 one(btScalar(1.0), btScalar(1.0), btScalar(1.0));
      const bool unit = linear == one && angular == one;
      btVector3 force(btScalar(0.0), btScalar(0.0), btScalar(0.0)), torque = force;
      for (int i = r.first; i < end; ++i) {
        const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[i];
        if (row.m_originalContactPoint != r.constraint) break;
        const btScalar impulse = row.m_appliedImpulse;
        if (unit) {
          force += row.m_contactNormal2 * impulse * perSecond;
          torque += row.m_relpos2CrossNormal * impulse * perSecond;
        } else {
          force += row.m_contactNormal2 * impulse * linear * perSecond;
          torque += row.m_relpos2CrossNormal * angular * impulse * perSecond;
        }
      }
#endif
      btJointFeedback& fb = r.joint->feedback;
      fb.m_appliedForceBodyA = fb.m_appliedTorqueBodyA = btVector3(btScalar(0.0), btScalar(0.0), btScalar(0.0));
      fb.m_appliedForceBodyB = force;
      fb.m_appliedTorqueBodyB = torque;
    }
    rows_.clear();
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, count, info);
  }

 private:
  struct Rows {
    JointImpl* joint;
    const btTypedConstraint* constraint;
    const btRigidBody* body;  // the second
    int first, count;
  };
  std::vector<Rows> rows_;
};

}  // namespace

std::unique_ptr<btSequentialImpulseConstraintSolver> MakeSolver() { return std::make_unique<MeasuringSolver>(); }

void PhysicsScene::ShiftFrames(BodyImpl& b, const btTransform& oldPrincipal) {
  const btTransform shift = b.principal.inverse() * oldPrincipal;
  for (JointImpl* j : joints_) {
    if (!j->constraint) continue;
    btTransform fa = j->constraint->getFrameOffsetA(), fb = j->constraint->getFrameOffsetB();
    bool changed = false;
    if (j->builtBody == &b) {
      fb = shift * fb;
      changed = true;
    }
    if (j->builtConnected == &b) {
      fa = shift * fa;
      changed = true;
    }
    if (changed) {
      j->constraint->setFrames(fa, fb);
      j->anchorB = j->constraint->getFrameOffsetB().getOrigin();
    }
  }
}

void PhysicsScene::DropConstraint(JointImpl& j) {
  if (!j.constraint) return;
  if (world_) world_->removeConstraint(j.constraint.get());
  if (j.builtBody && j.builtBody->rb) j.builtBody->rb->activate(true);
  if (j.builtConnected && j.builtConnected->rb) j.builtConnected->rb->activate(true);
  j.constraint.reset();
  j.builtBody = j.builtConnected = nullptr;
}

void PhysicsScene::DropJointsOf(BodyImpl& b, bool bodyLeaving) {
  for (JointImpl* j : joints_) {
    if (!j->constraint) continue;
    if (j->builtConnected == &b) {
      if (bodyLeaving && b.rb) {
        j->worldFrame = b.rb->getCenterOfMassTransform() * j->constraint->getFrameOffsetA();
        j->holdWorld = true;
      }
      DropConstraint(*j);
      j->rebuild = true;
    } else if (j->builtBody == &b) {
      DropConstraint(*j);
      j->rebuild = true;
    }
  }
}

void PhysicsScene::SyncJoints() {
  measuredDirty_ = true;
  for (JointImpl* jp : joints_) {
    JointImpl& j = *jp;
    if (j.broken) continue;
    Joint* joint = j.owner;
    Rigidbody* ownBody = j.ownBody.Get();
    if (!ownBody || ownBody->gameObject() != joint->gameObject()) {
      ownBody = joint->gameObject()->GetComponent<Rigidbody>();
      j.ownBody = ownBody;
    }
    BodyImpl* own = ownBody && ownBody->impl()->inWorld ? ownBody->impl() : nullptr;
    if (!own) {
      DropConstraint(j);
      j.rebuild = true;
      continue;
    }
    Rigidbody* cb = joint->jointSettings().connectedBody.Get();
    BodyImpl* conn = cb && cb->impl()->inWorld && cb != ownBody ? cb->impl() : nullptr;
    const bool set = joint->jointSettings().connectedBody.IsSet();
    if (set && !conn) {
      if (!j.holdWorld) {
        // Never joined (or already gone): hold where the joint's anchor is now.
        j.holdWorld = true;
        const Pose bp = BodyPose(*own);
        j.worldFrame = ToBt(bp.Apply(joint->jointSettings().anchor), bp.q);
        j.rebuild = true;
      }
    } else if (j.holdWorld) {
      j.holdWorld = false;
      j.rebuild = true;
    }
    if (j.constraint && (j.builtBody != own || j.builtConnected != conn)) j.rebuild = true;
    if (j.rebuild) {
      DropConstraint(j);
      BuildJoint(j, *own, conn);
      j.rebuild = false;
      j.refresh = true;
    }
    if (j.refresh) {
      j.refresh = false;
      RefreshJoint(j);
    }
  }
}

void PhysicsScene::BuildJoint(JointImpl& j, BodyImpl& own, BodyImpl* conn) {
  Joint* joint = j.owner;
  const Pose bp = BodyPose(own);
  const Vector3 anchorWorld = bp.Apply(joint->jointSettings().anchor);
  const Quaternion frame = j.ops->frame(*joint, bp.q);
  btTransform worldA;
  if (j.holdWorld) {
    worldA = j.worldFrame;
    if (joint->autoConfigureConnectedAnchor()) joint->SetConnectedAnchor(FromBt(worldA.getOrigin()));
  } else {
    Vector3 connectedWorld;
    if (joint->jointSettings().autoConfigureConnectedAnchor) {
      connectedWorld = anchorWorld;
      if (conn) {
        const Pose cp = BodyPose(*conn);
        const Vector3 local = glm::inverse(cp.q) * (anchorWorld - cp.p);
        // With the anchor configured automatically, this does not ask for a rebuild.
        joint->SetConnectedAnchor({cp.s.x != 0.f ? local.x / cp.s.x : 0.f, cp.s.y != 0.f ? local.y / cp.s.y : 0.f,
                                   cp.s.z != 0.f ? local.z / cp.s.z : 0.f});
      } else {
        joint->SetConnectedAnchor(anchorWorld);
      }
    } else {
      connectedWorld = conn ? BodyPose(*conn).Apply(joint->jointSettings().connectedAnchor) : joint->jointSettings().connectedAnchor;
    }
    worldA = ToBt(connectedWorld, frame);
  }
  const btTransform frameInB = own.rb->getCenterOfMassTransform().inverse() * ToBt(anchorWorld, frame);
  btRigidBody& rbA = conn ? *conn->rb : btTypedConstraint::getFixedBody();
  const btTransform frameInA = conn ? conn->rb->getCenterOfMassTransform().inverse() * worldA : worldA;
  j.constraint.emplace(rbA, *own.rb, frameInA, frameInB, RO_XYZ);
  j.bodyB = own.rb.get();
  j.anchorB = j.constraint->getFrameOffsetB().getOrigin();
  SetMeasuring(j, Measures(j));
  for (int i = 0; i < 6; ++i) j.constraint->setLimit(i, 1.f, -1.f);
  j.feedback = btJointFeedback();
  world_->addConstraint(j.constraint.get(), !joint->jointSettings().enableCollision);
  j.builtBody = &own;
  j.builtConnected = conn;
  own.rb->activate(true);
  if (conn) conn->rb->activate(true);
  j.cfmRows = 0;
}

void PhysicsScene::RefreshJoint(JointImpl& j) {
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  j.ops->limits(*j.owner, c);
  // Firm limits: correct most of a limit's error each step.
  for (int i = 0; i < 6; ++i) c.setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
  if (j.builtBody) j.builtBody->rb->activate(true);
}


void PhysicsScene::RefreshMeasured() {
  bool waiting = false;
  measured_.clear();
  for (JointImpl* jp : joints_) {
    JointImpl& j = *jp;
    if (!j.constraint || j.broken) continue;
    const bool measure = Measures(j);
    if (j.constraint->needsFeedback() != measure) {
      // Measured from the next step on: this one's feedback was not gathered.
      SetMeasuring(j, measure);
      j.feedback = btJointFeedback();
      waiting = waiting || measure;
      continue;
    }
    if (measure) measured_.push_back(&j);
  }
  // A joint switched on just now joins the list after the next step.
  measuredDirty_ = waiting;
}

void PhysicsScene::DetectBreaks(float) {
  breaks_.clear();
  if (measuredDirty_) RefreshMeasured();
  for (JointImpl* jp : measured_) {
    JointImpl& j = *jp;
    if (!j.constraint || j.broken) continue;
    const btJointFeedback& fb = j.feedback;
    // The torque about the anchor, from the one Bullet measures about the
    // centre of mass. The body and the anchor are the constraint's, kept
    // beside the sums so that the check reads none of the constraint.
    const btVector3 arm = j.bodyB->getCenterOfMassTransform().getBasis() * j.anchorB;
    const btVector3 torque = fb.m_appliedTorqueBodyB - arm.cross(fb.m_appliedForceBodyB);
    j.force = FromBt(fb.m_appliedForceBodyB);
    j.torque = FromBt(torque);
    const float f = fb.m_appliedForceBodyB.length();
    const float t = torque.length();
    const Joint* joint = j.owner;
    if (f > joint->jointSettings().breakForce || t > joint->jointSettings().breakTorque) {
      j.broken = true;
      DropConstraint(j);
      breaks_.push_back({Ref<Joint>(j.owner), f > joint->jointSettings().breakForce ? f : t});
    }
  }
}

}  // namespace Engine::detail
