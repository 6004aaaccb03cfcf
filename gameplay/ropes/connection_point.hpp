#pragma once
// Rope attach points: where a rope end goes before it is tied
// (ConnectionPoint) and what it holds once tied (ConnectedPoint), the
// anchor object at each end (AnchorPoint), the settings an object gives for
// rope ends on it (ConnectionConfig), and the rope's per-end view (Point).

#include "engine/component.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigidbody.hpp"
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Characters {
class Character;
}  // namespace Game::Scripts::Runtime::Characters

namespace Game::Scripts::Runtime::Ropes {

class AnchorPoint;
class RopeSegment;

struct ConnectionConfig {
  ENGINE_TYPE(ConnectionConfig)
 public:
  bool ShowAnchorPoint = true;
  float Width = 1.f;
  bool OverrideConnectionDepth = false;
  float ConnectionDepth = -1.f;

  ConnectionConfig() = default;
  // No depth override: the rope's default depth applies.
  ConnectionConfig(bool show, float width) : ShowAnchorPoint(show), Width(width) {}
  ConnectionConfig(bool show, float width, float depth)
      : ShowAnchorPoint(show), Width(width), OverrideConnectionDepth(true), ConnectionDepth(depth) {}

  static ConnectionConfig Default() { return ConnectionConfig(true, 1.f); }

  friend bool operator==(const ConnectionConfig&, const ConnectionConfig&) = default;
};

// A point a rope end may be tied to: on a rigid body (dynamic) or on a
// transform (static). Holds its objects through handles.
class ConnectionPoint {
 public:
  ConnectionPoint() = default;

  // Local to the body's transform (dynamic) or to Parent (static).
  Engine::Vector3 LocalPoint() const { return localPoint_; }
  // The rope agent of the hit object; none when it has none or it is gone.
  IRopeAgent* Agent() const;
  // The character whose part was hit, as its root component; none otherwise.
  Engine::Component* CharacterComponent() const { return character_.Get(); }
  template <typename C = Characters::Character>
  C* Character() const {
    return dynamic_cast<C*>(character_.Get());
  }
  bool IsDynamic() const { return isDynamic_; }
  Engine::Rigidbody* Rigidbody() const { return rigidbody_.Get(); }
  // The surface normal as it was given (not normalised).
  Engine::Vector3 Normal() const { return normal_; }
  Engine::Transform* Parent() const { return parent_.Get(); }

  // The local point through the body's or the parent's current pose (the
  // stored local point when that object is gone).
  Engine::Vector3 WorldPoint() const;

  // The agent and character are looked up on `parent` (GetRopeAgent).
  static ConnectionPoint Static(Engine::Transform* parent, const Engine::Vector3& worldPosition,
                                const Engine::Vector3& normal);
  // The agent and character are looked up on the body's transform.
  static ConnectionPoint Dynamic(Engine::Rigidbody* rigidbody, const Engine::Vector3& worldPosition,
                                 const Engine::Vector3& normal);
  // The hit point pushed out by `normalOffset` along the unit hit normal
  // (none for a zero normal); dynamic when the hit has a body.
  static ConnectionPoint FromHit(const Engine::RaycastHit& hit, float normalOffset);
  // At the object's body when it has one, else on its transform; normal up.
  static ConnectionPoint FromSceneObject(Engine::SceneObject* object);

  // The nearest IRopeAgentProvider on `target` or its parents gives the
  // agent; the character comes from a provider that is an IRopeCharacterPart.
  static IRopeAgent* GetRopeAgent(Engine::Transform* target, Engine::Component*& character);

  // Both points hang on the same transform (the body's when dynamic, else
  // Parent's). Two points whose objects are both gone are not equal.
  bool EqualsParent(const ConnectionPoint& other) const;
  // The transform the point hangs on.
  Engine::Transform* Holder() const;

 private:
  Engine::Vector3 localPoint_{0.f};
  Engine::Ref<Engine::Object> agent_;
  Engine::Ref<Engine::Component> character_;
  bool isDynamic_ = false;
  Engine::Ref<Engine::Rigidbody> rigidbody_;
  Engine::Vector3 normal_{0.f};
  Engine::Ref<Engine::Transform> parent_;
  // For WorldPoint when the holder is gone.
  Engine::Vector3 worldPoint_{0.f};

  static ConnectionPoint Make(const Engine::Vector3& worldPoint, Engine::Rigidbody* body, Engine::Transform* parent,
                              const Engine::Vector3& normal);
};

// One tied end of a rope.
struct ConnectedPoint {
  ConnectionPoint OriginalPoint;
  Engine::Ref<AnchorPoint> ConnectedAnchor;
  // The spring joint holding the rope at this end: the first segment's joint
  // at end A, the last segment's last joint at end B.
  Engine::Ref<Engine::SpringJoint> ConnectedJoint;
  Engine::Ref<RopeSegment> ConnectedSegment;
  Engine::Ref<Ropes::Rope> Rope;
};

// The object at each rope end, made from a skin's anchor template.
class AnchorPoint final : public Engine::Component {
  ENGINE_OBJECT(AnchorPoint, Engine::Component)
 public:
  AnchorPoint() = default;

  // Authored: the default model.
  Engine::Ref<Engine::Transform> _model;

  Engine::Rigidbody* Rigidbody() const { return rigidbody_.Get(); }
  Engine::Transform* Model() const { return _model.Get(); }
  // The custom model when there is one, else the default model's object.
  Engine::SceneObject* DisplayModel() const;
  Engine::SceneObject* CustomModel() const { return customModel_.Get(); }
  // Destroys a previous custom model; a given one becomes a child at the
  // anchor's origin. The default model shows only without a custom one.
  void SetCustomModel(Engine::SceneObject* model);

  void Awake() override;

 private:
  Engine::Ref<Engine::SceneObject> customModel_;
  Engine::Ref<Engine::Rigidbody> rigidbody_;
};

// A rope's view of one of its ends. Its render points live in the rope's
// render positions: its own entry and the neighbouring segment's.
class Point {
 public:
  enum class End { A, B };

  Point(Rope& rope, End end, float width, float connectionDepth, float timeAtRope);

  float Width() const { return width_; }
  void SetWidth(float width) { width_ = width; }
  float ConnectionDepth() const { return connectionDepth_; }
  void SetConnectionDepth(float depth) { connectionDepth_ = depth; }
  // 0 for end A, 1 for end B.
  float TimeAtRope() const { return timeAtRope_; }
  End end() const { return end_; }

  Engine::Vector3 RenderPoint() const;
  void SetRenderPoint(const Engine::Vector3& p);
  Engine::Vector3 NextRenderPoint() const;
  void SetNextRenderPoint(const Engine::Vector3& p);

  // This end of a connection (A or B).
  const ConnectedPoint& GetConnectedPoint(const RopeConnectionPair& connection) const;
  // 0 when the rope's skin ignores connection depths, else ConnectionDepth.
  float GetFinalConnectionDepth(const Rope& rope) const;

 private:
  int RenderIndex() const;
  int NextRenderIndex() const;
  // The rope's render position at `index`; none outside them.
  Engine::Vector3* Slot(int index) const;

  Rope* rope_;  // the owner: a Point lives inside its rope
  End end_;
  float width_;
  float connectionDepth_;
  float timeAtRope_;
};

}  // namespace Game::Scripts::Runtime::Ropes
