#pragma once
// The physical rope the rope gun ties between two points of the world: a
// chain of segments (a start segment plus Length more, each a rigid body on
// a spring joint), an anchor at each end fixed to what was hit, the agents
// at both ends told when it attaches or leaves, a pull that grows while it
// is tied, and its drawing through a lattice-deformed mesh.
//
// Ropes are pooled: whoever ends one calls DestroyConnectionAndReturnToPool.
// A rope does not watch the objects at its ends; whoever destroys or pools
// an object that ropes hang on ends those ropes first.
//
// Render positions (world space): index 0 is end A's render point, 1 to
// Length + 1 the segments in EnumerateSegments() order, Length + 2 end B's.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/animation_curve.hpp"
#include "engine/content.hpp"
#include "engine/event.hpp"
#include "engine/rendering/lattice_deformer.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "framework/pooling/pool_element_behaviour.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/forces_config.hpp"
#include "gameplay/ropes/rope_custom_behaviour.hpp"
#include "gameplay/ropes/rope_segment.hpp"
#include "gameplay/ropes/rope_skin.hpp"

namespace Game::Scripts::Runtime::Ropes {

// A rope's connection: made only by MakeConnection and never changed. The
// rope keeps the current one; a listener that needs it after the call keeps
// a copy (it holds only values and handles).
struct RopeConnectionPair {
  bool IsFinite = false;  // tied between two hit points
  ConnectedPoint A;
  ConnectedPoint B;
};

class Rope : public Tarnwick::Pooling::Runtime::PoolElementBehaviour {
  ENGINE_OBJECT(Rope, Tarnwick::Pooling::Runtime::PoolElementBehaviour)
 public:
  using ConnectionCallback = std::function<void(Rope&, const RopeConnectionPair&)>;
  using RopeCallback = std::function<void(Rope&)>;

  Rope();
  ~Rope() override;

  // Authored.
  Engine::Ref<Engine::LatticeDeformer> _ropeDeformer;
  Engine::Ref<RopeSegment> _startSegment;
  Engine::Ref<Engine::Transform> _ropeModel;
  // A prefab whose root carries a RopeSegment.
  Engine::Ref<Engine::Prefab> _segmentTemplate;
  float _3dWidthMutliplier = 0.5f;
  int _startLength = 10;
  float _distanceBetweenSegments = 1.f;
  float _endPointsDefaultDepth = 0.25f;
  float _widthAtCenter = 0.5f;
  ForcesConfig _attractionConfig = ForcesConfig::Default();
  ForcesConfig _noAttractionConfig = ForcesConfig::Default();
  bool _useContiniousAttraction = true;
  float _continiousAttractionLerpSpeed = 0.5f;
  Engine::AnimationCurve _continiousAttractionCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  Engine::Ref<RopeSkin> _defaultSkin;

  // Raised at the end of every MakeConnection.
  static Engine::Event<Rope&, const RopeConnectionPair&> ConnectionMade;
  // At the end of every DestroyConnection.
  Engine::Event<Rope&> ConnectionDestroyed;
  Engine::Event<Rope&> LengthChanged;
  // After every write of CurrentSkin.
  Engine::Event<Rope&> SkinChanged;

  // Unties first when tied. Agents at both ends are told (A, then B), then
  // ConnectionMade is raised. The result lives until the next connection.
  const RopeConnectionPair& MakeConnection(const ConnectionPoint& a, const ConnectionPoint& b, bool isFinite);
  // Throws InvalidOperationError when the rope is not tied.
  void DestroyConnection();
  // Unties and returns to the pool; nothing at all when not tied.
  void DestroyConnectionAndReturnToPool();
  bool IsFiniteConnection() const { return connected_ && connection_.IsFinite; }
  // None while not tied; valid within the call.
  const RopeConnectionPair* CurrentConnection() const { return connected_ ? &connection_ : nullptr; }

  bool AttractionEnabled() const { return attractionEnabled_; }
  void SetAttractionEnabled(bool enabled) { attractionEnabled_ = enabled; }
  float AttractionProgress() const { return attractionProgress_; }
  const ForcesConfig& CurrentForces() const { return currentForces_; }

  Point& PointA() { return pointA_; }
  Point& PointB() { return pointB_; }
  const Point& PointA() const { return pointA_; }
  const Point& PointB() const { return pointB_; }
  std::array<Point*, 2> EnumeratePoints() { return {&pointA_, &pointB_}; }

  Engine::MeshRenderer* Renderer() const { return renderer_.Get(); }

  // Segments behind the first; writing another value adds or removes segments.
  int Length() const { return length_; }
  void SetLength(int length);
  int FullLength() const { return length_ + 1; }
  int RenderLength() const { return length_ + 3; }
  std::span<const Engine::Vector3> GetRenderPositions() const { return renderPositions_; }
  std::span<Engine::Vector3> RenderPositions() { return renderPositions_; }

  RopeSkin* CurrentSkin() const { return currentSkin_.Get(); }
  // Stores and applies the skin, then raises SkinChanged.
  void SetCurrentSkin(RopeSkin* skin);
  RopeCustomBehaviour* CustomBehaviour() const { return customBehaviour_.Get(); }

  const Engine::AnimationCurve& CurrentWidthCurve() const;
  float CurrentWidthMultiplier() const;
  float GetRopeWidthAtTime(float t) const;
  static float GetAnchorPointScale(const ConnectionConfig& config, const RopeSkin& skin, float ropeT);

  static AnchorPoint* CreateAnchor(const RopeSkin& skin, const ConnectionPoint& point, bool randomZRotation);
  AnchorPoint* CreateAnchor(const ConnectionPoint& point, bool randomZRotation) const;

  // The start segment, then the added ones in order. Valid within the call.
  template <typename F>
  void EnumerateSegments(F&& visit) const {
    if (RopeSegment* first = _startSegment.Get()) visit(*first);
    for (const auto& s : segments_)
      if (RopeSegment* segment = s.Get()) visit(*segment);
  }
  int SegmentCount() const { return static_cast<int>(segments_.size()); }
  RopeSegment* GetFirstSegment() const { return _startSegment.Get(); }
  // The last added segment, or the start segment when none was added.
  RopeSegment* GetLastSegment() const;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  void OnGetInPool() override;
  void OnReleaseInPool() override;

 private:
  void UpdateSegmentCount();
  void ApplySkin();
  void ProcessEnd(Point& point, const ConnectedPoint& end, bool isNew);
  void StepAttraction(float dt);
  void StepSegments();
  void StepEndRenderPoints();
  void RebuildWidthCurve();
  // Untied anchors are kept, inactive in all but their body, for the next
  // tie of this rope: tying from the pool then makes no objects.
  AnchorPoint* TieAnchor(const RopeSkin& skin, const ConnectionPoint& point, bool randomZRotation);
  static void PlaceAnchor(AnchorPoint& anchor, const ConnectionPoint& point, bool randomZRotation);
  void ParkAnchor(AnchorPoint& anchor);
  void DestroySpareAnchors();

  Engine::Ref<RopeSkin> currentSkin_;
  Engine::Ref<Engine::MeshRenderer> renderer_;
  Engine::Ref<RopeCustomBehaviour> customBehaviour_;
  std::array<Engine::Ref<AnchorPoint>, 2> spareAnchors_;
  Engine::Ref<Engine::Prefab> spareTemplate_;  // the template that made the spares
  std::vector<Engine::Ref<RopeSegment>> segments_;
  std::vector<Engine::Vector3> renderPositions_;
  Point pointA_;
  Point pointB_;
  RopeConnectionPair connection_;
  bool connected_ = false;
  bool destroying_ = false;
  std::array<bool, 2> told_{false, false};  // the agent at end A / B was registered
  std::uint64_t connectionSerial_ = 0;  // counts connections made
  int length_ = 0;
  bool attractionEnabled_ = true;
  float attractionProgress_ = 0.f;
  ForcesConfig currentForces_ = ForcesConfig::Default();
  Engine::AnimationCurve widthCurve_;
  std::array<float, 3> widthKeys_{-1.f, -1.f, -1.f};  // the values widthCurve_ was built from
};

}  // namespace Game::Scripts::Runtime::Ropes
