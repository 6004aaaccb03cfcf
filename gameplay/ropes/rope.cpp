/*
 * Ties a chain of spring-jointed segments between two anchors, steps its forces and bends its mesh
 * to follow. MakeConnection places the anchors, hooks the first and last segments to them and
 * tells the agents; DestroyConnection undoes this and parks the anchors for the next tie.
 * FixedUpdate blends the forces, applies them and records the segment positions, from which Update
 * shapes the lattice. SetLength keeps the segments, the render positions and the lattice rows at
 * matching counts. A skin must be set before the rope can be tied.
 */
#include "gameplay/ropes/rope.hpp"

#include <algorithm>
#include <string>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "gameplay/ropes/rope_custom_behaviour.hpp"
#include "gameplay/ropes/rope_mesh_utility.hpp"
#include "gameplay/ropes/rope_skin.hpp"

namespace Game::Scripts::Runtime::Ropes {

ENGINE_REGISTER(Rope, "Game.Scripts.Runtime.Ropes.Rope", "Game.Scripts.Runtime",
                .Field("_ropeDeformer", &Rope::_ropeDeformer)
                .Field("_startSegment", &Rope::_startSegment)
                .Field("_ropeModel", &Rope::_ropeModel)
                .Field("_segmentTemplate", &Rope::_segmentTemplate)
                .Field("_3dWidthMutliplier", &Rope::_3dWidthMutliplier)
                .Field("_startLength", &Rope::_startLength)
                .Field("_distanceBetweenSegments", &Rope::_distanceBetweenSegments)
                .Field("_endPointsDefaultDepth", &Rope::_endPointsDefaultDepth)
                .Field("_widthAtCenter", &Rope::_widthAtCenter)
                .Field("_attractionConfig", &Rope::_attractionConfig)
                .Field("_noAttractionConfig", &Rope::_noAttractionConfig)
                .Field("_useContiniousAttraction", &Rope::_useContiniousAttraction)
                .Field("_continiousAttractionLerpSpeed", &Rope::_continiousAttractionLerpSpeed)
                .Field("_continiousAttractionCurve", &Rope::_continiousAttractionCurve)
                .Field("_defaultSkin", &Rope::_defaultSkin))

Engine::Event<Rope&, const RopeConnectionPair&> Rope::ConnectionMade;
// The event is static and belongs to no single rope, so its listeners are cleared here and not in
// a rope's teardown.
ENGINE_STATIC_RESET([] { Rope::ConnectionMade.Clear(); })

namespace {

constexpr const char* kSegmentPrefix = "segment_";
// The lattice holds Length + 3 rows at most.
constexpr int kMaxLength = Engine::LatticeDeformer::kMaxResolution - 3;

const Engine::Vector3 kForward(0.f, 0.f, 1.f);
const Engine::Vector3 kUp(0.f, 1.f, 0.f);

// An agent's throw must not leave the rope half tied or half untied.
template <typename F>
void TellAgent(const Rope& rope, F&& call) {
  // The exception is logged and goes no further, so the caller carries on with its next step.
  try {
    call();
  } catch (const std::exception& e) {
    Engine::Debug::LogException(e, &rope);
  }
}

}  // namespace

// The depth of 0.25 only holds until Awake, which builds both points again from the authored
// value.
Rope::Rope()
    : pointA_(*this, Point::End::A, 1.f, 0.25f, 0.f), pointB_(*this, Point::End::B, 1.f, 0.25f, 1.f) {}

Rope::~Rope() = default;

// Creation

void Rope::Awake() {
  // Found before the skin is set below, since ApplySkin gives this renderer its material.
  if (Engine::Transform* model = _ropeModel.Get())
    renderer_ = model->gameObject()->GetComponentInChildren<Engine::MeshRenderer>(true);
  pointA_ = Point(*this, Point::End::A, 1.f, _endPointsDefaultDepth, 0.f);
  pointB_ = Point(*this, Point::End::B, 1.f, _endPointsDefaultDepth, 1.f);
  segments_.clear();
  renderPositions_.clear();
  SetLength(_startLength);
  SetCurrentSkin(_defaultSkin.Get());
}

void Rope::SetLength(int length) {
  if (length < 0 || length > kMaxLength) {
    Engine::Debug::LogError("A rope holds 0 to " + std::to_string(kMaxLength) + " segments behind its first; " +
                                std::to_string(length) + " was asked.",
                            this);
    length = std::clamp(length, 0, kMaxLength);
  }
  length_ = length;
  // Comparing the segment count alone would miss a fresh rope of length 0: it has 0 segments as
  // asked, but 0 render positions where 3 are needed.
  if (length_ != SegmentCount() || static_cast<int>(renderPositions_.size()) != RenderLength()) UpdateSegmentCount();
}

void Rope::UpdateSegmentCount() {
  const int count = SegmentCount();
  // Only one of the two loops runs. Going from 7 to 10 gives d = 3 and adds segment_7 to
  // segment_9; going from 10 to 8 gives d = -2 and removes index 9, then 8.
  const int d = length_ - count;
  for (int i = 0; i < d; ++i) {
    RopeSegment* last = GetLastSegment();
    Engine::Prefab* prefab = _segmentTemplate.Get();
    Engine::SceneObject* made = prefab ? Engine::Instantiate(prefab, transform()) : nullptr;
    RopeSegment* segment = made ? made->GetComponent<RopeSegment>() : nullptr;
    if (!segment) {
      if (made) Engine::Destroy(made);
      Engine::Debug::LogError("The rope's segment template is missing or has no RopeSegment at its root.", this);
      // The length falls back to what was really built, so that the render positions and lattice
      // rows sized below still match the segments.
      length_ = SegmentCount();
      break;
    }
    made->SetName(kSegmentPrefix + std::to_string(count + i));
    const Engine::Vector3 offset(0.f, 0.f, -_distanceBetweenSegments);
    if (last) {
      // Each new segment is placed relative to the one before it, at the same offset that Connect
      // is given, so the chain grows from its current end and not from the rope's origin.
      made->transform()->SetPosition(last->transform()->TransformPoint(offset));
      segment->Connect(last->Rigidbody(), offset);
    }
    segments_.push_back(segment);
  }
  for (int i = 0; i < -d; ++i) {
    const int index = count - 1 - i;
    if (RopeSegment* segment = segments_[index].Get()) Engine::Destroy(segment->gameObject());
    segments_.erase(segments_.begin() + index);
  }
  // The positions are only zeroed here; the next FixedUpdate fills in the segments' places. The
  // lattice gets one row per render position, so a length of 10 makes 13 rows.
  renderPositions_.assign(RenderLength(), Engine::Vector3(0.f));
  if (Engine::LatticeDeformer* deformer = _ropeDeformer.Get()) deformer->SetResolution({2, RenderLength(), 2});
  LengthChanged.Raise(*this);
}

RopeSegment* Rope::GetLastSegment() const {
  // Entries whose segment was destroyed are skipped. The result is null only when the start
  // segment is gone as well, which is why callers test it.
  for (auto it = segments_.rbegin(); it != segments_.rend(); ++it)
    if (RopeSegment* segment = it->Get()) return segment;
  return _startSegment.Get();
}

// Skins

void Rope::SetCurrentSkin(RopeSkin* skin) {
  currentSkin_ = skin;
  ApplySkin();
  SkinChanged.Raise(*this);
}

void Rope::ApplySkin() {
  RopeSkin* skin = currentSkin_.Get();
  if (!skin) return;
  if (Engine::MeshRenderer* renderer = renderer_.Get()) {
    renderer->SetSharedMaterial(skin->RopeMaterial());
    renderer->gameObject()->SetActive(skin->MeshRendererActive());
  }
  // The old behaviour goes before the new skin's is looked at, and the handle is cleared with it,
  // so the early returns below leave the rope with none.
  if (RopeCustomBehaviour* old = customBehaviour_.Get()) Engine::Destroy(old->gameObject());
  customBehaviour_.Reset();
  if (!skin->UseCustomBehaviour()) return;
  Engine::Prefab* prefab = skin->CustomBehaviour();
  if (!prefab) {
    Engine::Debug::LogError("The rope skin " + skin->name() + " uses a custom behaviour but names none.", this);
    return;
  }
  Engine::SceneObject* made = Engine::Instantiate(prefab, _ropeModel.Get() ? _ropeModel.Get() : transform());
  RopeCustomBehaviour* behaviour = made->GetComponent<RopeCustomBehaviour>();
  if (!behaviour) {
    Engine::Destroy(made);
    Engine::Debug::LogError("The custom behaviour of the rope skin " + skin->name() +
                                " has no RopeCustomBehaviour at its root.",
                            this);
    return;
  }
  // Stored before Init runs, so CustomBehaviour() already returns it to code called from there.
  customBehaviour_ = behaviour;
  behaviour->Init(*this);
}

const Engine::AnimationCurve& Rope::CurrentWidthCurve() const {
  const RopeSkin* skin = currentSkin_.Get();
  // Without a constant-width skin this is the three-key curve that RebuildWidthCurve makes from
  // the widths of the two ends and the centre.
  return skin && skin->UseConstantWidth() ? skin->ConstantWidthCurve() : widthCurve_;
}

float Rope::CurrentWidthMultiplier() const {
  const RopeSkin* skin = currentSkin_.Get();
  if (!skin) return 1.f;
  return skin->UseConstantWidth() ? skin->ConstantWidthMultiplier() : skin->WidthMultiplier();
}

float Rope::GetRopeWidthAtTime(float t) const { return CurrentWidthCurve().Evaluate(t) * CurrentWidthMultiplier(); }

float Rope::GetAnchorPointScale(const ConnectionConfig& config, const RopeSkin& skin, float ropeT) {
  // Needs no tied rope. Here ropeT picks the place on the skin's curve; otherwise only the end's
  // own width counts, so a multiplier of 2 and a width of 1.5 give 3.
  if (skin.UseConstantWidth()) return skin.ConstantWidthCurve().Evaluate(ropeT) * skin.ConstantWidthMultiplier();
  return skin.WidthMultiplier() * config.Width;
}

// Anchors

AnchorPoint* Rope::CreateAnchor(const RopeSkin& skin, const ConnectionPoint& point, bool randomZRotation) {
  Engine::Prefab* prefab = skin.AnchorPointStagesSettings().BaseTemplate.Get();
  if (!prefab) throw Engine::InvalidOperationError("The rope skin " + skin.name() + " has no anchor template.");
  Engine::SceneObject* made = Engine::Instantiate(prefab);
  AnchorPoint* anchor = made->GetComponent<AnchorPoint>();
  if (!anchor || !anchor->Rigidbody()) {
    Engine::Destroy(made);
    throw Engine::InvalidOperationError("The anchor template of the rope skin " + skin.name() +
                                        " needs an AnchorPoint and a Rigidbody at its root.");
  }
  PlaceAnchor(*anchor, point, randomZRotation);
  return anchor;
}

void Rope::PlaceAnchor(AnchorPoint& anchor, const ConnectionPoint& point, bool randomZRotation) {
  Engine::Rigidbody* body = anchor.Rigidbody();
  // The pose comes first, so that the joint or the parent set below takes hold of an anchor that
  // already stands at the hit point.
  body->transform()->SetPositionAndRotation(point.WorldPoint(), Engine::Math::LookRotation(point.Normal()));
  Engine::Rigidbody* target = point.IsDynamic() ? point.Rigidbody() : nullptr;
  auto* joint = anchor.GetComponent<Engine::FixedJoint>();
  if (target) {
    // A reused anchor may come in kinematic from ParkAnchor; it must be free to move again to
    // follow the target through the joint.
    body->SetIsKinematic(false);
    if (!joint) joint = anchor.gameObject()->AddComponent<Engine::FixedJoint>();
    joint->SetConnectedBody(target);
    joint->SetAnchor(point.LocalPoint());
  } else {
    // A static point, or a dynamic one whose body is gone: held in place.
    if (joint) joint->SetConnectedBody(nullptr);
    body->SetIsKinematic(true);
    if (Engine::Transform* parent = point.Parent()) anchor.transform()->SetParent(parent, true);
  }
  if (Engine::Transform* model = anchor.Model()) {
    // Turns the model about its own forward axis. Without the random turn the rotation is still
    // written, which clears one left from an earlier tie of a reused anchor.
    const float angle = randomZRotation ? Engine::Random::Shared().Range(0.f, 360.f) : 0.f;
    model->SetLocalRotation(randomZRotation ? Engine::Math::AngleAxis(angle, kForward) : Engine::Math::Identity());
  }
}

AnchorPoint* Rope::TieAnchor(const RopeSkin& skin, const ConnectionPoint& point, bool randomZRotation) {
  // A spare fits when the same template made it; one with a fixed joint suits a dynamic point.
  Engine::Prefab* prefab = skin.AnchorPointStagesSettings().BaseTemplate.Get();
  // A missing template also goes to CreateAnchor, which throws for it.
  if (!prefab || prefab != spareTemplate_.Get()) return CreateAnchor(skin, point, randomZRotation);
  const bool dynamic = point.IsDynamic() && point.Rigidbody();
  Engine::Ref<AnchorPoint>* pick = nullptr;
  for (Engine::Ref<AnchorPoint>& spare : spareAnchors_) {
    AnchorPoint* anchor = spare.Get();
    if (!anchor || !anchor->Rigidbody()) continue;
    // The first usable spare is taken as a fallback, and a later one replaces it only when its
    // joint suits the point. For a dynamic point, a spare without a joint followed by one with a
    // joint gives the second. A fallback that does not suit still works, because PlaceAnchor adds
    // the joint or disconnects it.
    if (!pick || (anchor->GetComponent<Engine::FixedJoint>() != nullptr) == dynamic) pick = &spare;
  }
  if (!pick) return CreateAnchor(skin, point, randomZRotation);
  AnchorPoint* anchor = pick->Get();
  // Empties the slot, so that the anchor has one holder and ParkAnchor finds room at the next
  // untie.
  pick->Reset();
  PlaceAnchor(*anchor, point, randomZRotation);
  return anchor;
}

void Rope::ParkAnchor(AnchorPoint& anchor) {
  const RopeSkin* skin = currentSkin_.Get();
  Engine::Prefab* prefab = skin ? skin->AnchorPointStagesSettings().BaseTemplate.Get() : nullptr;
  // Spares are kept for one template at a time. When the current skin names another, the ones
  // parked so far are destroyed before this anchor is considered.
  if (prefab != spareTemplate_.Get()) {
    DestroySpareAnchors();
    spareTemplate_ = prefab;
  }
  Engine::Ref<AnchorPoint>* slot = nullptr;
  for (Engine::Ref<AnchorPoint>& spare : spareAnchors_)
    if (!spare.Get()) slot = &spare;
  // With no free slot, no template or no body the anchor cannot be kept, so it is destroyed.
  if (!slot || !prefab || !anchor.Rigidbody()) {
    Engine::Destroy(anchor.gameObject());
    return;
  }
  // What hung on the anchor (a custom model, a feedback mesh) goes, as it
  // would have gone with the anchor.
  anchor.SetCustomModel(nullptr);
  Engine::Transform* model = anchor.Model();
  const auto& children = anchor.transform()->children();
  // Goes backwards and tests the index again, because destroying a child may shorten the list that
  // is being walked.
  for (std::size_t i = children.size(); i-- > 0;)
    if (i < children.size() && children[i] != model) Engine::Destroy(children[i]->gameObject());
  if (auto* joint = anchor.GetComponent<Engine::FixedJoint>()) joint->SetConnectedBody(nullptr);
  Engine::Rigidbody* body = anchor.Rigidbody();
  // The parked anchor stays in the scene, so its body is held still and loses the motion of the
  // last tie.
  body->SetIsKinematic(true);
  body->SetVelocity(Engine::Vector3(0.f));
  body->SetAngularVelocity(Engine::Vector3(0.f));
  // Taken off the object it hung on, which could otherwise take the spare with it when destroyed.
  anchor.transform()->SetParent(nullptr, true);
  // Only the model is hidden; ProcessEnd sets whether it shows at the next tie.
  if (model) model->gameObject()->SetActive(false);
  *slot = &anchor;
}

void Rope::DestroySpareAnchors() {
  for (Engine::Ref<AnchorPoint>& spare : spareAnchors_) {
    if (AnchorPoint* anchor = spare.Get()) Engine::Destroy(anchor->gameObject());
    spare.Reset();
  }
}

AnchorPoint* Rope::CreateAnchor(const ConnectionPoint& point, bool randomZRotation) const {
  // Makes a new anchor each time and leaves the spares alone. The rope keeps no handle to it, so
  // the caller has to destroy it.
  const RopeSkin* skin = currentSkin_.Get();
  if (!skin) throw Engine::InvalidOperationError("The rope has no skin to make anchors from.");
  return CreateAnchor(*skin, point, randomZRotation);
}

// Connections

const RopeConnectionPair& Rope::MakeConnection(const ConnectionPoint& a, const ConnectionPoint& b, bool isFinite) {
  RopeSkin* skin = currentSkin_.Get();
  if (!skin) throw Engine::InvalidOperationError("The rope has no skin to tie with.");
  bool isNewA = true, isNewB = true;
  if (connected_) {
    // Compared end by end with the old connection before it is untied. Moving only end B to
    // another object gives false for A and true for B, and ProcessEnd passes this on to the
    // agents.
    isNewA = !connection_.A.OriginalPoint.EqualsParent(a);
    isNewB = !connection_.B.OriginalPoint.EqualsParent(b);
    DestroyConnection();
  }
  // Both anchors are made before any segment is touched, since TieAnchor may throw. If the second
  // one fails, the first is destroyed and the rope stays untied.
  AnchorPoint* anchorA = TieAnchor(*skin, a, skin->RandomAnchorLocalZRotation());
  AnchorPoint* anchorB = nullptr;
  try {
    anchorB = TieAnchor(*skin, b, skin->RandomAnchorLocalZRotation());
  } catch (...) {
    Engine::Destroy(anchorA->gameObject());
    throw;
  }
  RopeSegment* first = GetFirstSegment();
  // With no added segments this is the start segment itself, which then carries both the joint to
  // anchor A and the last joint to anchor B.
  RopeSegment* last = GetLastSegment();
  if (!first) {
    Engine::Destroy(anchorA->gameObject());
    Engine::Destroy(anchorB->gameObject());
    throw Engine::InvalidOperationError("The rope has no start segment.");
  }
  // The segment is moved onto the anchor before it is connected with a zero offset, so the spring
  // does not start out stretched; the last segment is treated the same way.
  first->transform()->SetPosition(anchorA->Rigidbody()->position());
  first->Connect(anchorA->Rigidbody(), Engine::Vector3(0.f));
  last->transform()->SetPosition(anchorB->Rigidbody()->position());
  last->ConnectToLastJoint(anchorB->Rigidbody(), Engine::Vector3(0.f));

  // The connection is complete and marked as made before any agent hears of it, so a callback can
  // read it or untie the rope.
  connection_.IsFinite = isFinite;
  connection_.A = ConnectedPoint{a, anchorA, first->Joint(), first, this};
  connection_.B = ConnectedPoint{b, anchorB, last->LastJoint(), last, this};
  connected_ = true;
  told_ = {false, false};
  // Tells this connection from one made inside a callback. If this is number 5 and end A's agent
  // ties the rope anew, connected_ is true again but the counter reads 6, so the rest of this call
  // tells nobody about number 5.
  const std::uint64_t serial = ++connectionSerial_;

  if (Engine::LatticeDeformer* deformer = _ropeDeformer.Get())
    deformer->transform()->SetLocalRotation(Engine::Math::AngleAxis(Engine::Random::Shared().Range(0.f, 360.f), kUp));

  // An agent may end the rope from its callback: stop once this connection is gone.
  ProcessEnd(pointA_, connection_.A, isNewA);
  if (connected_ && serial == connectionSerial_) ProcessEnd(pointB_, connection_.B, isNewB);
  if (connected_ && serial == connectionSerial_) ConnectionMade.Raise(*this, connection_);
  return connection_;
}

void Rope::ProcessEnd(Point& point, const ConnectedPoint& end, bool isNew) {
  IRopeAgent* agent = end.OriginalPoint.Agent();
  ConnectionConfig config = ConnectionConfig::Default();
  // If the agent throws here, config keeps its defaults and the end is still set up.
  if (agent) TellAgent(*this, [&] { config = agent->ConnectionConfig(); });
  // Width and depth are set before RegisterRope, so the agent finds the end in its final state.
  point.SetWidth(config.Width);
  point.SetConnectionDepth(config.OverrideConnectionDepth ? config.ConnectionDepth : _endPointsDefaultDepth);
  const RopeSkin* skin = currentSkin_.Get();
  if (AnchorPoint* anchor = end.ConnectedAnchor.Get())
    if (Engine::Transform* model = anchor->Model())
      model->gameObject()->SetActive((skin && skin->AlwaysShowAnchorPoint()) || config.ShowAnchorPoint);
  if (!agent) return;
  // Set before the call, so an agent that unties the rope from inside RegisterRope, or throws
  // there, still gets its UnregisterRope.
  told_[point.end() == Point::End::A ? 0 : 1] = true;
  TellAgent(*this, [&] { agent->RegisterRope(*this, connection_, end, isNew); });
}

void Rope::DestroyConnection() {
  if (!connected_) throw Engine::InvalidOperationError("The rope has no connection to destroy.");
  if (destroying_) return;  // an agent untying the rope from its own unregistering
  // While the agents are told, connected_ stays true, so CurrentConnection() still gives them the
  // connection that is ending.
  destroying_ = true;
  for (Point* point : EnumeratePoints()) {
    const ConnectedPoint& end = point->GetConnectedPoint(connection_);
    // Only an end whose agent heard of the tie hears of the untie: an agent
    // may end the rope before the other end was told.
    const bool told = told_[point->end() == Point::End::A ? 0 : 1];
    if (IRopeAgent* agent = end.OriginalPoint.Agent(); agent && told)
      TellAgent(*this, [&] { agent->UnregisterRope(*this, connection_, end); });
    // The segment lets go of the anchor before the anchor is parked; otherwise the rope would stay
    // hooked to a spare.
    if (Engine::SpringJoint* joint = end.ConnectedJoint.Get()) joint->SetConnectedBody(nullptr);
    // An anchor on a static point may have gone with the object it hung on.
    if (AnchorPoint* anchor = end.ConnectedAnchor.Get()) ParkAnchor(*anchor);
  }
  // Both flags are settled before the event, so listeners see an untied rope.
  connected_ = false;
  destroying_ = false;
  ConnectionDestroyed.Raise(*this);
}

void Rope::DestroyConnectionAndReturnToPool() {
  // Keeps the rope from going back to the pool twice: a second call, or one made by an agent
  // during the untie, does nothing.
  if (!connected_ || destroying_) return;
  DestroyConnection();
  ReturnToPool();
}

// Physics steps

void Rope::FixedUpdate() {
  // The order matters: StepSegments applies the forces blended here, and the end points are aimed
  // at neighbours whose positions it has just recorded.
  StepAttraction(Engine::Time::fixedDeltaTime());
  StepSegments();
  if (connected_) StepEndRenderPoints();
}

void Rope::StepAttraction(float dt) {
  // Without the gradual pull the forces switch at once between the two configs, and the progress
  // is left alone.
  if (!_useContiniousAttraction) {
    currentForces_ = attractionEnabled_ ? _attractionConfig : _noAttractionConfig;
    return;
  }
  // Turning the attraction off holds the progress where it is; only OnGetInPool sets it back to 0.
  // At a speed of 0.5 and steps of 0.02 s it gains 0.01 a step and is full after 100 steps, or 2
  // seconds.
  if (attractionEnabled_) attractionProgress_ += dt * _continiousAttractionLerpSpeed;
  attractionProgress_ = Engine::Math::Clamp01(attractionProgress_);
  // The curve may leave the range of 0 to 1, so its result is clamped too. At t = 0.5, spring
  // forces of 100 without and 200 with attraction blend to 150.
  const float t = Engine::Math::Clamp01(_continiousAttractionCurve.Evaluate(attractionProgress_));
  currentForces_ = ForcesConfig::Lerp(_noAttractionConfig, _attractionConfig, t);
}

void Rope::StepSegments() {
  const Engine::Vector3 anchor(0.f, 0.f, -_distanceBetweenSegments);
  // Index 0 belongs to end A. With a length of 10 the segments fill 1 to 11, and 12 is left for
  // end B.
  int k = 1;
  EnumerateSegments([&](RopeSegment& segment) {
    Engine::Rigidbody* body = segment.Rigidbody();
    if (Engine::SpringJoint* joint = segment.Joint()) {
      if (body) currentForces_.Apply(*body, *joint);
      // Written at every step, so a changed _distanceBetweenSegments takes effect at the next one.
      joint->SetAnchor(anchor);
    }
    // The last joint is the one MakeConnection ties to anchor B, and it pulls with the same forces
    // as the rest of the chain.
    if (Engine::SpringJoint* lastJoint = segment.LastJoint(); lastJoint && body) currentForces_.Apply(*body, *lastJoint);
    if (k < static_cast<int>(renderPositions_.size())) renderPositions_[k] = segment.transform()->position();
    ++k;
  });
}

void Rope::StepEndRenderPoints() {
  for (Point* point : EnumeratePoints()) {
    AnchorPoint* anchor = point->GetConnectedPoint(connection_).ConnectedAnchor.Get();
    if (!anchor) continue;  // gone with the object it hung on: the end keeps its last point
    Engine::Rigidbody* body = anchor->Rigidbody();
    const Engine::Vector3 p = body ? body->position() : anchor->transform()->position();
    // Points from the anchor to the neighbouring render point. Closer than 0.1 units (0.01
    // squared) it gives no steady direction, and identity is used.
    const Engine::Vector3 v = point->NextRenderPoint() - p;
    const Engine::Quaternion r =
        Engine::Math::SqrMagnitude(v) > 0.01f ? Engine::Math::LookRotation(v) : Engine::Math::Identity();
    // Pushes the end past the anchor, away from the rope, so the mesh reaches into what was hit.
    // With the anchor at the origin, the neighbour at z = 2 and a depth of 0.25, the end lies at z
    // = -0.25.
    point->SetRenderPoint(p + Engine::Math::Rotate(r, Engine::Vector3(0.f, 0.f, -point->GetFinalConnectionDepth(*this))));
  }
}

// Frames

void Rope::RebuildWidthCurve() {
  const std::array<float, 3> keys{pointA_.Width(), _widthAtCenter, pointB_.Width()};
  // The three keys change only when the rope is tied: rebuilt only then.
  if (keys == widthKeys_ && widthCurve_.length() == 3) return;
  widthKeys_ = keys;
  widthCurve_ = Engine::AnimationCurve{{0.f, keys[0]}, {0.5f, keys[1]}, {1.f, keys[2]}};
}

void Rope::Update() {
  const RopeSkin* skin = currentSkin_.Get();
  // Done first, because the anchor scales and the lattice below read this curve. A constant-width
  // skin brings its own.
  if (!skin || !skin->UseConstantWidth()) RebuildWidthCurve();
  if (connected_) {
    for (Point* point : EnumeratePoints()) {
      AnchorPoint* anchor = point->GetConnectedPoint(connection_).ConnectedAnchor.Get();
      Engine::Transform* model = anchor ? anchor->Model() : nullptr;
      if (!model) continue;
      model->SetLocalScale(Engine::Vector3(GetRopeWidthAtTime(point->TimeAtRope())));
      if (skin && skin->RotateAnchorPoints()) {
        // Runs from the neighbour to the end, so the anchor model faces outward along the rope.
        const Engine::Vector3 v = point->RenderPoint() - point->NextRenderPoint();
        model->SetRotation(Engine::Math::SqrMagnitude(v) > 0.01f ? Engine::Math::LookRotation(v)
                                                                 : Engine::Math::Identity());
      }
    }
    if (Engine::LatticeDeformer* deformer = _ropeDeformer.Get(); deformer && skin) {
      Engine::Transform* t = deformer->transform();
      const Engine::Vector3 euler = t->localEulerAngles();
      t->SetLocalEulerAngles(Engine::Vector3(euler.x, skin->TargetRendererYLocalRotation(), euler.z));
    }
  }
  // Runs for an untied rope as well, but is skipped when the skin hides the mesh. The curve goes
  // in without the skin's multiplier, which is part of the last argument, so it counts once: 0.5
  // times a multiplier of 2 gives 1.
  if (skin && skin->MeshRendererActive()) {
    Engine::LatticeDeformer* deformer = _ropeDeformer.Get();
    Engine::Transform* model = _ropeModel.Get();
    if (deformer && model)
      RopeMeshUtility::UpdateDeformer(renderPositions_, *model, *deformer, CurrentWidthCurve(),
                                      _3dWidthMutliplier * CurrentWidthMultiplier());
  }
}

// Pool

void Rope::OnGetInPool() { attractionProgress_ = 0.f; }

void Rope::OnReleaseInPool() {
  // Lays the chain out straight for the next use, with the segments at local z 0, -1, -2 and so on
  // for a spacing of 1.
  const Engine::Vector3 step(0.f, 0.f, -_distanceBetweenSegments);
  RopeSegment* previous = nullptr;
  EnumerateSegments([&](RopeSegment& segment) {
    if (Engine::Rigidbody* body = segment.Rigidbody()) {
      body->SetVelocity(Engine::Vector3(0.f));
      // Spin left in a segment would carry into the next use as well.
      body->SetAngularVelocity(Engine::Vector3(0.f));
    }
    Engine::Transform* t = segment.transform();
    // The previous segment has already been moved, so each step builds on its new place and not on
    // where the rope last hung.
    t->SetLocalPosition(previous ? previous->transform()->localPosition() + step : Engine::Vector3(0.f));
    previous = &segment;
  });
}

void Rope::OnDestroy() {
  // Anchors on dynamic points are objects of their own: they go with the
  // rope. Nobody is told: this runs in teardown, when listeners may be gone.
  DestroySpareAnchors();
  // Once untied, the anchors have been parked or destroyed, so only a tied rope still has a pair
  // to remove here.
  if (!connected_) return;
  for (const ConnectedPoint* end : {&connection_.A, &connection_.B})
    if (AnchorPoint* anchor = end->ConnectedAnchor.Get()) Engine::Destroy(anchor->gameObject());
  connected_ = false;
}

}  // namespace Game::Scripts::Runtime::Ropes
