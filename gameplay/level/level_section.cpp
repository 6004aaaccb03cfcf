/*
 * Tracks which section of the level is active and which actors stand in each section's trigger
 * box. At most one section is active: Activate does nothing until the current one is deactivated
 * or destroyed. Trigger callbacks keep the actor list, and ActivateActors and DeactivateActors
 * pass calls on to it; these are separate from Activate and Deactivate, so the caller has to make
 * both.
 */
#include "gameplay/level/level_section.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/player.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/enemies/hostage.hpp"
#include "gameplay/level/section_transition.hpp"

namespace Game::Scripts::Runtime::Level {

ENGINE_REGISTER(LevelSection, "Game.Scripts.Runtime.Level.LevelSection", "Game.Scripts.Runtime",
                .Field("_startSection", &LevelSection::_startSection)
                .Field("_playerStandPoint", &LevelSection::_playerStandPoint)
                .Field("_zoneActivationEvent", &LevelSection::_zoneActivationEvent))

namespace {
Engine::Ref<LevelSection> g_active;
}  // namespace

LevelSection::SectionCallback LevelSection::sSectionActivated;
LevelSection::SectionCallback LevelSection::sSectionDeactivated;

// Handlers and the active section are static and outlast a scene, so they are dropped together
// here.
void LevelSection::Reset() {
  g_active = {};
  sSectionActivated.Clear();
  sSectionDeactivated.Clear();
}
ENGINE_STATIC_RESET(&LevelSection::Reset)

LevelSection* LevelSection::ActiveSection() { return g_active.Get(); }
void LevelSection::SetActiveSection(LevelSection* section) { g_active = section; }

void LevelSection::Awake() {
  // Kinematic and without gravity, the body is not moved by physics and the box stays where it was
  // placed.
  if (auto* body = GetComponent<Engine::Rigidbody>()) {
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
  }
  auto* box = GetComponent<Engine::BoxCollider>();
  if (box) box->SetIsTrigger(true);
  else Engine::Debug::LogError("LevelSection " + gameObject()->name() + ": no box collider to be its trigger", this);
  box_ = box;
  Collect();
}

// Runs once, from Awake or from the first getter, so the lists can be read before Awake. Children
// added afterwards are not picked up.
void LevelSection::Collect() {
  if (collected_) return;
  collected_ = true;
  for (Characters::Enemy* enemy : GetComponentsInChildren<Characters::Enemy>()) enemies_.emplace_back(enemy);
  for (Characters::Hostage* hostage : GetComponentsInChildren<Characters::Hostage>()) hostages_.emplace_back(hostage);
}

const std::vector<Engine::Ref<Characters::Enemy>>& LevelSection::Enemies() {
  Collect();
  return enemies_;
}

const std::vector<Engine::Ref<Characters::Hostage>>& LevelSection::Hostages() {
  Collect();
  return hostages_;
}

void LevelSection::OnDestroy() {
  // Frees the slot so another section can activate. No deactivation event is raised on this path.
  if (g_active.Get() == this) g_active = {};
}

SectionTransition* LevelSection::Transition() {
  // The flag remembers a failed search too, so a section with no transition is not searched again
  // on each call.
  if (!transitionLooked_) {
    transition_ = GetComponent<SectionTransition>();
    transitionLooked_ = true;
  }
  return transition_.Get();
}

Engine::Bounds LevelSection::Bounds() const {
  const Engine::BoxCollider* box = box_.Get();
  // Without a box the bounds shrink to a zero-size point at the section's position.
  return box ? box->bounds() : Engine::Bounds{transform()->position(), Engine::Vector3(0.f)};
}

void LevelSection::Activate() {
  if (g_active.Get()) return;
  // Set before the events so that handlers already see this section as active. The section's own
  // event comes before the static one.
  g_active = this;
  SectionActivated.Raise(this);
  sSectionActivated.Raise(this);
  if (_zoneActivationEvent.Enabled && _zoneActivationEvent.Value.HasReference()) _zoneActivationEvent.Value.Invoke();
}

void LevelSection::Deactivate() {
  if (g_active.Get() != this) return;
  // Cleared before the events, so a handler may activate the next section at once; Activate would
  // refuse while this one still held the slot.
  g_active = {};
  SectionDeactivated.Raise(this);
  sSectionDeactivated.Raise(this);
}

void LevelSection::ActivateActors() {
  // An actor's call may move actors in or out: the calls walk a copy.
  calling_.assign(currentActors_.begin(), currentActors_.end());
  for (const Engine::Ref<Engine::Component>& ref : calling_)
    if (auto* actor = dynamic_cast<ISectionActor*>(ref.Get())) actor->OnActorActivated();
}

void LevelSection::DeactivateActors() {
  calling_.assign(currentActors_.begin(), currentActors_.end());
  for (const Engine::Ref<Engine::Component>& ref : calling_)
    if (auto* actor = dynamic_cast<ISectionActor*>(ref.Get())) actor->OnActorDeactivated();
}

void LevelSection::SetTransformToStartPoint(Engine::Transform& target) const {
  const Engine::Transform* point = _playerStandPoint.Get();
  if (!point) {
    Engine::Debug::LogError("LevelSection " + gameObject()->name() + ": no player stand point", this);
    return;
  }
  target.SetPositionAndRotation(point->position(), point->rotation());
}

// Searches from the collider's object up through its parents, so a collider on a limb finds an
// actor on the root of the body. Inactive objects are passed over.
void LevelSection::FindActors(Engine::Collider& other) {
  lookup_.clear();
  if (Engine::SceneObject* object = other.gameObject())
    for (const Engine::SceneObject* o = object; o; o = o->parentObject())
      if (o->activeInHierarchy()) o->GetComponents(lookup_);
}

void LevelSection::OnTriggerEnter(Engine::Collider& other) {
  FindActors(other);
  // Handles of what enters first: an actor's call may destroy another.
  calling_.clear();
  for (ISectionActor* actor : lookup_) calling_.emplace_back(dynamic_cast<Engine::Component*>(actor));
  for (const Engine::Ref<Engine::Component>& ref : calling_) {
    auto* actor = dynamic_cast<ISectionActor*>(ref.Get());
    // A body with several colliders enters once per collider; the list check turns that into a
    // single OnSectionEnter. Actors destroyed by an earlier call in this loop are skipped.
    if (!actor || std::find(currentActors_.begin(), currentActors_.end(), ref) != currentActors_.end()) continue;
    currentActors_.push_back(ref);
    actor->OnSectionEnter(*this);
  }
}

void LevelSection::OnTriggerExit(Engine::Collider& other) {
  FindActors(other);
  calling_.clear();
  for (ISectionActor* actor : lookup_) calling_.emplace_back(dynamic_cast<Engine::Component*>(actor));
  for (const Engine::Ref<Engine::Component>& ref : calling_) {
    auto found = std::find(currentActors_.begin(), currentActors_.end(), ref);
    // Only a listed actor gets the exit call, so when a second collider of the same body leaves,
    // nothing more happens.
    if (found == currentActors_.end()) continue;
    // Removed before the call, so the actor is no longer listed while its OnSectionExit runs.
    currentActors_.erase(found);
    if (auto* actor = dynamic_cast<ISectionActor*>(ref.Get())) actor->OnSectionExit(*this);
  }
}

}  // namespace Game::Scripts::Runtime::Level
