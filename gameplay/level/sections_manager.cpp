/*
 * Moves a level forward as its enemies and hostages are completed, counting each kind in its own
 * ActorProgress. Start orders the sections, builds the trackers and subscribes the handlers;
 * OnLevelStarted then selects the first section's actors, and OnSectionActivated selects those of
 * later sections. A death or a rescue passes through OnCompleted, TestSection and
 * UpdateLevelProgress, and once nothing selected remains SectionCleared starts the ClearRoutine
 * coroutine. OnDestroy takes the handlers off again, which matters because several of the events
 * are static and outlive this component.
 */
#include "gameplay/level/sections_manager.hpp"

#include <algorithm>
#include <exception>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/rig_controller.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/enemies/hostage.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/hero/player_camera.hpp"
#include "gameplay/level/finish_behaviour.hpp"
#include "gameplay/level/level_advertising.hpp"
#include "gameplay/level/level_section.hpp"
#include "gameplay/level/model_event.hpp"
#include "gameplay/level/section_transition.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "meta/observers/level_run_events.hpp"

namespace Game::Scripts::Runtime::Level {

ENGINE_REGISTER(SectionsManager, "Game.Scripts.Runtime.Level.SectionsManager", "Game.Scripts.Runtime",
                .Field("_isHostageInProgress", &SectionsManager::_isHostageInProgress)
                .Field("_finishDelay", &SectionsManager::_finishDelay)
                .Field("_alternativeFinishDelay", &SectionsManager::_alternativeFinishDelay)
                .Field("_levelUIProgress", &SectionsManager::_levelUIProgress)
                .Field("_levelKills", &SectionsManager::_levelKills)
                .Field("_gameEvents", &SectionsManager::_gameEvents)
                .Field("_winHaptic", &SectionsManager::_winHaptic)
                .Field("_failHaptic", &SectionsManager::_failHaptic)
                .Field("_finishBehaviour", &SectionsManager::_finishBehaviour)
                .Field("_winInterType", &SectionsManager::_winInterType))

bool SectionsManager::NextTransitionImmediate = false;

// The flag is static, so a value set during one run would otherwise carry over into the next.
void SectionsManager::Reset() { NextTransitionImmediate = false; }
ENGINE_STATIC_RESET(&SectionsManager::Reset)

const Engine::Bounds& SectionsManager::CurrentSectionEnemiesBounds() { return Hero::SectionEnemiesBounds::Current(); }

namespace {

// Published when no selected enemy has a rig, so readers of the box still get a defined value.
const Engine::Bounds kNoEnemies{Engine::Vector3(0.f), Engine::Vector3(0.5f)};

// Widens typed references to the component references ActorProgress stores. Empty references are
// kept here; SelectSection drops them through ValidateActors.
template <typename T>
SectionsManager::ActorProgress::Actors AsActors(const std::vector<Engine::Ref<T>>& actors) {
  SectionsManager::ActorProgress::Actors out;
  out.reserve(actors.size());
  for (const Engine::Ref<T>& actor : actors) out.emplace_back(actor.Get());
  return out;
}

// Gathers one kind of actor over all sections in order of first appearance, skipping sections and
// actors that are gone. An actor listed by two sections is added once: lists {A, B} and {B, C}
// give A, B, C, so the level total is 3 and not 4.
template <typename T, typename Get>
SectionsManager::ActorProgress::Actors UnionOf(const std::vector<Engine::Ref<LevelSection>>& sections, Get get) {
  SectionsManager::ActorProgress::Actors out;
  for (const Engine::Ref<LevelSection>& ref : sections)
    if (LevelSection* section = ref.Get())
      for (const Engine::Ref<T>& actor : get(*section))
        if (actor.Get() && std::find(out.begin(), out.end(), Engine::Ref<Engine::Component>(actor.Get())) == out.end())
          out.emplace_back(actor.Get());
  return out;
}

}  // namespace

// Actor progress

SectionsManager::ActorProgress::ActorProgress(Actors all) : all_(std::move(all)) {
  // Both counts start at the full list, active or not, while the selection is still empty. They
  // become exact only after RecalculateLevelProgress and SelectSection have run.
  AllProgressCount = static_cast<int>(all_.size());
  SelectedProgressCount = static_cast<int>(all_.size());
}

// An actor counts only while it exists and its object and all parents are active; a null actor is
// refused, not an error.
bool SectionsManager::ActorProgress::ValidateActors(const Engine::Component* actor) {
  return actor && actor->gameObject() && actor->gameObject()->activeInHierarchy();
}

// Recounts the total without trimming the list, so an actor that is inactive now can still be
// counted by a later call.
void SectionsManager::ActorProgress::RecalculateLevelProgress() {
  AllProgressCount = static_cast<int>(
      std::count_if(all_.begin(), all_.end(), [](const Engine::Ref<Engine::Component>& a) { return ValidateActors(a.Get()); }));
}

// Replaces the previous selection; an actor left over from it can no longer be completed. Inactive
// and repeated actors are skipped: for {A, A, B} with B inactive the selection is A alone and
// SelectedProgressCount is 1.
SectionsManager::ActorProgress& SectionsManager::ActorProgress::SelectSection(const Actors& actors) {
  selection_.clear();
  SelectedProgressCount = 0;
  for (const Engine::Ref<Engine::Component>& actor : actors) {
    if (!ValidateActors(actor.Get()) || std::find(selection_.begin(), selection_.end(), actor) != selection_.end())
      continue;
    selection_.push_back(actor);
    ++SelectedProgressCount;
  }
  return *this;
}

bool SectionsManager::ActorProgress::OnCompleted(const Engine::Component* actor) {
  if (!actor) return false;
  auto found = std::find_if(selection_.begin(), selection_.end(),
                            [actor](const Engine::Ref<Engine::Component>& a) { return a.Get() == actor; });
  if (found == selection_.end()) return false;
  // Erasing the actor makes a second report of the same one return false, so nothing is counted
  // twice. The count drops with it and stays equal to the size of the selection.
  selection_.erase(found);
  ++CurrentProgressCount;
  --SelectedProgressCount;
  return true;
}

// Order

std::vector<Engine::Ref<LevelSection>> SectionsManager::SectionOrder(LevelSection* first,
                                                                     const std::vector<LevelSection*>& collected) {
  // Follows the transitions from the first section and appends whatever the chain did not reach.
  // With C, A, D, B collected, A first and the chain A to B to C, the result is A, B, C, D.
  std::vector<Engine::Ref<LevelSection>> ordered;
  std::vector<LevelSection*> remaining(collected.begin(), collected.end());
  // With no first section there is no chain to follow, so the collected order is kept.
  if (!first) {
    for (LevelSection* s : remaining) ordered.emplace_back(s);
    return ordered;
  }
  // The first section is placed by hand, so it must leave the remaining ones or it would be listed
  // twice.
  remaining.erase(std::remove(remaining.begin(), remaining.end(), first), remaining.end());
  ordered.emplace_back(first);
  // Holds every section the walk has passed, including those that were not collected, so that a
  // loop through any of them still ends the walk.
  std::vector<const LevelSection*> visited{first};
  for (LevelSection* current = first;;) {
    SectionTransition* transition = current->Transition();
    if (!transition) {
      Engine::Debug::LogError("SectionsManager: section " + current->gameObject()->name() +
                                  " carries no section transition; the rest follow in scene order",
                              current);
      break;
    }
    LevelSection* next = transition->ConnectedSection();
    // A transition that leads nowhere is the normal end of the chain and is not logged.
    if (!next) break;
    if (std::find(visited.begin(), visited.end(), next) != visited.end()) {
      Engine::Debug::LogError("SectionsManager: the transitions lead back to section " + next->gameObject()->name() +
                                  "; the rest follow in scene order",
                              next);
      break;
    }
    visited.push_back(next);
    auto found = std::find(remaining.begin(), remaining.end(), next);
    // A section that was not collected is left out of the result, but the walk continues through
    // it to the sections behind it.
    if (found != remaining.end()) {
      remaining.erase(found);
      ordered.emplace_back(next);
    }
    current = next;
  }
  for (LevelSection* s : remaining) ordered.emplace_back(s);
  return ordered;
}

// Start-up

void SectionsManager::Start() {
  NextTransitionImmediate = false;
  // The kill count lives in a referenced property that may still hold an earlier value, so it is
  // set to zero before any death is counted.
  if (_levelKills.HasReference()) _levelKills.SetValue(0);
  std::vector<LevelSection*> collected = Engine::FindObjectsOfType<LevelSection>();
  _player = Hero::Player::Instance().GetValue();
  // If several sections are marked as the start, the first one found is taken.
  auto first = std::find_if(collected.begin(), collected.end(), [](LevelSection* s) { return s->StartSection(); });
  if (first == collected.end()) {
    Engine::Debug::LogError("SectionsManager " + gameObject()->name() + ": no section is the start section", this);
    // Leaves before any handler is added and with started_ still false, so OnDestroy has nothing
    // to undo.
    return;
  }
  firstSection_ = *first;
  _sections = SectionOrder(*first, collected);
  // Both trackers are built from _sections, so the ordering must be finished before this line and
  // the next.
  enemy_.emplace(UnionOf<Characters::Enemy>(_sections, [](LevelSection& s) -> decltype(auto) { return s.Enemies(); }));
  ApplyHostageSetting();
  // The setting can be watched only when it comes from a property; a plain value cannot change
  // through an event.
  if (_isHostageInProgress.InPropertyMode() && _isHostageInProgress.Property())
    hostageToken_ = _isHostageInProgress.VoidValueChanged().Add(this, [this] { ApplyHostageSetting(); });
  if (Engine::Event<>* started = InvokedOrNull(_gameEvents.LevelStarted()))
    started->Add(this, &SectionsManager::OnLevelStarted);
  if (Hero::Player* player = _player.Get()) {
    firstSection_->SetTransformToStartPoint(*player->transform());
    // The hero eases toward his targets every frame: they move with him.
    player->TargetPosition = player->transform()->position();
    player->TargetRotation = player->transform()->rotation();
  } else Engine::Debug::LogError("SectionsManager " + gameObject()->name() + ": no hero to place", this);
  // The handlers are added before the first section is activated below, so that nothing raised by
  // the activation is missed.
  LevelSection::sSectionActivated.Add(this, &SectionsManager::OnSectionActivated);
  Characters::DamagableCharacter::sDied.Add(this, &SectionsManager::OnCharacterDied);
  Characters::Hostage::sSaved.Add(this, &SectionsManager::OnHostageSaved);
  Hero::Player::sDied.Add(this, &SectionsManager::OnPlayerDied);
  Hero::Player::sReviveRejected.Add(this, &SectionsManager::OnReviveRejected);
  started_ = true;
  firstSection_->Deactivate();
  firstSection_->Activate();
  // Nothing is completed yet, so this sets the displayed progress to 0 in place of any earlier
  // value.
  UpdateLevelProgress();
  Tarnwick::Core::Runtime::CoroutineExt::WaitForFrame(*this, [this] {
    PlaceFinish();
    if (FinishBehaviour* finish = Finish()) {
      finish->onEnableChenged.Add(this, &SectionsManager::PlaceFinish);
      // Remembers the object subscribed to, so OnDestroy removes the handler from that one even if
      // the authored finish has since been changed or switched off.
      finishSubscribed_ = finish;
    }
  });
  StartCoroutine(StartLevelAfterFirstStep());
}

Engine::Routine SectionsManager::StartLevelAfterFirstStep() {
  // The sections' triggers learn who stands in them in the first physics step.
  co_await Engine::FixedStep{};
  co_await Engine::NextFrame{};
  // The level may have been started by someone else during the waits, and then the event is not
  // raised again. OnLevelStarted is reached through the subscription made in Start.
  if (!_isLevelStarted && InvokedOrNull(_gameEvents.LevelStarted())) _gameEvents.InvokeLevelStart();
}

void SectionsManager::OnDestroy() {
  // Without a completed Start there are no subscriptions to remove.
  if (!started_) return;
  if (Engine::Event<>* started = InvokedOrNull(_gameEvents.LevelStarted()))
    started->Remove(this, &SectionsManager::OnLevelStarted);
  if (FinishBehaviour* finish = finishSubscribed_.Get()) finish->onEnableChenged.Remove(this, &SectionsManager::PlaceFinish);
  // Checked again because the setting may no longer be bound to a property by the time the
  // component is destroyed.
  if (hostageToken_ && _isHostageInProgress.InPropertyMode() && _isHostageInProgress.Property())
    _isHostageInProgress.VoidValueChanged().Remove(hostageToken_);
  LevelSection::sSectionActivated.Remove(this, &SectionsManager::OnSectionActivated);
  Characters::DamagableCharacter::sDied.Remove(this, &SectionsManager::OnCharacterDied);
  Characters::Hostage::sSaved.Remove(this, &SectionsManager::OnHostageSaved);
  Hero::Player::sDied.Remove(this, &SectionsManager::OnPlayerDied);
  Hero::Player::sReviveRejected.Remove(this, &SectionsManager::OnReviveRejected);
}

// A setting that cannot be read counts as false: the failure is logged and the level runs on its
// enemies alone.
bool SectionsManager::HostageInProgress() const {
  try {
    return _isHostageInProgress.Value();
  } catch (const std::exception& error) {
    Engine::Debug::LogError("SectionsManager " + gameObject()->name() +
                                ": whether hostages count cannot be read: " + error.what(),
                            this);
    return false;
  }
}

void SectionsManager::ApplyHostageSetting() {
  // Once the level runs the setting is frozen. Building a new tracker then would lose the rescues
  // already counted and the current selection.
  if (_isLevelStarted) return;
  if (!HostageInProgress()) {
    // An empty tracker means hostages do not count at all: TestSection treats them as done and
    // UpdateLevelProgress leaves them out of the total.
    hostage_.reset();
    return;
  }
  hostage_.emplace(UnionOf<Characters::Hostage>(_sections, [](LevelSection& s) -> decltype(auto) { return s.Hostages(); }));
}

FinishBehaviour* SectionsManager::Finish() const {
  return _finishBehaviour.Enabled ? _finishBehaviour.Value.Get() : nullptr;
}

// The level

void SectionsManager::OnLevelStarted() {
  // A repeated start event must not select the first section again, as that would bring back its
  // actors after the hero has moved on.
  if (_isLevelStarted || !firstSection_.Get()) return;
  // Start counted every actor; now that the level begins, the totals are narrowed to those active
  // in the hierarchy.
  if (enemy_) enemy_->RecalculateLevelProgress();
  if (hostage_) hostage_->RecalculateLevelProgress();
  SelectSection(*firstSection_);
  _isLevelStarted = true;
  firstSection_->ActivateActors();
}

void SectionsManager::SelectSection(LevelSection& section) {
  if (enemy_) enemy_->SelectSection(AsActors(section.Enemies()));
  if (hostage_) hostage_->SelectSection(AsActors(section.Hostages()));
}

void SectionsManager::OnSectionActivated(LevelSection* section) {
  // The first section is activated in Start, before the level begins; its actors are selected by
  // OnLevelStarted instead.
  if (section && section != firstSection_.Get()) SelectSection(*section);
}

void SectionsManager::OnCharacterDied(Characters::DamagableCharacter* character, const Characters::DamageResult&) {
  if (!character || !enemy_) return;
  Characters::Character* owner = character->Owner();
  // The enemy is looked up among the owner's modules when the damaged part has an owner, otherwise
  // on the same object.
  Characters::Enemy* enemy = owner ? owner->Modules().Get<Characters::Enemy>() : character->GetComponent<Characters::Enemy>();
  // Only a selected enemy counts. The death of one from another section, or a second report for
  // the same one, changes neither the kills nor the progress.
  if (!enemy || !enemy_->OnCompleted(enemy)) return;
  if (_levelKills.HasReference()) _levelKills.SetValue(_levelKills.Value() + 1);
  TestSection();
  UpdateLevelProgress();
}

void SectionsManager::OnHostageSaved(Characters::Hostage* hostage) {
  if (!hostage_ || !hostage_->OnCompleted(hostage)) return;
  TestSection();
  UpdateLevelProgress();
}

// Runs after each counted completion. A kind without a tracker counts as done, so with hostages
// switched off the last enemy alone clears the section.
void SectionsManager::TestSection() {
  if (hostage_ && !_onlyHostagesLeftRaised && (!enemy_ || enemy_->CurrentSelectionProgressActors().empty())) {
    // Set before the event is raised, so it goes out at most once per section, even if a handler
    // leads back here. SectionCleared resets it.
    _onlyHostagesLeftRaised = true;
    SectionsManagerEvents::OnlyHostagesLeft.Raise();
  }
  const bool enemiesDone = !enemy_ || enemy_->SelectedProgressCount <= 0;
  const bool hostagesDone = !hostage_ || hostage_->SelectedProgressCount <= 0;
  if (enemiesDone && hostagesDone) SectionCleared();
}

void SectionsManager::UpdateLevelProgress() {
  int all = 0;
  int done = 0;
  for (const std::optional<ActorProgress>* tracker : {&enemy_, &hostage_})
    if (*tracker) {
      all += (*tracker)->AllProgressCount;
      done += (*tracker)->CurrentProgressCount;
    }
  // Enemies and hostages weigh the same: 3 of 8 enemies and 1 of 2 hostages give 4 / 10 = 0.4. An
  // empty level gives 0 instead of dividing by zero, and the clamp holds the result at 1 if more
  // are completed than the total counts.
  const float progress = all == 0 ? 0.f : Engine::Math::Clamp01(static_cast<float>(done) / static_cast<float>(all));
  if (_levelUIProgress.HasReference()) _levelUIProgress.SetValue(progress);
}

void SectionsManager::SectionCleared() {
  // Taken before Deactivate and handed to the coroutine, which works on this section and does not
  // ask for the active one again.
  LevelSection* cleared = LevelSection::ActiveSection();
  _onlyHostagesLeftRaised = false;
  if (!cleared) {
    Engine::Debug::LogError("SectionsManager " + gameObject()->name() + ": a section was cleared while none is active",
                            this);
    return;
  }
  cleared->Deactivate();
  cleared->DeactivateActors();
  StartCoroutine(ClearRoutine(cleared));
}

// Holds the section as a reference because it may be destroyed during the waits. The section is
// the last one when it has no transition or an invalid one.
Engine::Routine SectionsManager::ClearRoutine(Engine::Ref<LevelSection> cleared) {
  SectionTransition* transition = cleared.Get() ? cleared->Transition() : nullptr;
  const bool last = !transition || !transition->Valid();
  float wait = _finishDelay;
  // The finish sequence plays only after the last section, and its shorter authored delay then
  // replaces the usual one.
  if (FinishBehaviour* finish = Finish(); last && finish && finish->ValidBehaviour()) {
    wait = _alternativeFinishDelay;
    Engine::Routine sequence = finish->Transition(_player, NextTransitionImmediate);
    co_await std::move(sequence);
  }
  // The flag is read again here, so setting it while the finish sequence runs still skips the wait
  // and the interstitial.
  if (!NextTransitionImmediate) {
    co_await Engine::Seconds(wait);
    if (last) {
      // Without the game's advertising the level simply has no interstitial.
      ILevelAdvertising* ads = LevelAdvertising::Find();
      // The placement must be allowed and an interstitial ready; otherwise the level goes straight
      // on to completion.
      if (ads && ads->IsLocalPassInterstitial(LevelAdvertising::kWinPlacement) &&
          ads->IsInterstitialAvailable(LevelAdvertising::kWinPlacement)) {
        const bool offered = _winInterType.HasReference() && _winInterType.Value() == 0;
        if (offered) ads->TryToShowInterstitial(LevelAdvertising::kWinPlacement);
        co_await Engine::EndOfFrame{};
        if (offered)
          co_await Engine::Until([] {
            // Looked up on every check: if the advertising disappears while the ad is pending, the
            // wait ends instead of blocking the level.
            ILevelAdvertising* now = LevelAdvertising::Find();
            return !now || (!now->IsShowingInterstitial() && !now->IsRequestedShowingInterstitial());
          });
      }
    }
  }
  if (!last) {
    // Fetched anew after each wait, since a pointer taken earlier may refer to an object destroyed
    // in the meantime.
    transition = cleared.Get() ? cleared->Transition() : nullptr;
    if (transition) {
      Engine::Routine move = transition->Transition(_player, NextTransitionImmediate);
      co_await std::move(move);
    }
    transition = cleared.Get() ? cleared->Transition() : nullptr;
    LevelSection* next = transition ? transition->ConnectedSection() : nullptr;
    if (!next) throw Engine::InvalidOperationError("SectionsManager: the next section is gone");
    next->Activate();
    next->ActivateActors();
  } else {
    Hero::Player* player = _player.Get();
    // The hero can die during the delay or the interstitial, and a dead hero does not complete the
    // level.
    if (player && !player->Dead()) {
      // From here on OnPlayerDied ignores a death, so a completed level cannot also report one.
      _isLevelCompleted = true;
      Ropes::FeedbackUtility::Play(_winHaptic);
      Tarnwick::SceneManagement::Runtime::WorldGraphManager::TryCompleteLevel();
    }
  }
  // The flag covers a single clear. Both branches arrive here, so TransitionEnded is raised after
  // the last section as well.
  NextTransitionImmediate = false;
  SectionsManagerEvents::TransitionEnded.Raise();
}

void SectionsManager::OnPlayerDied() {
  if (_isLevelCompleted) return;
  if (InvokedOrNull(_gameEvents.PlayerDied())) _gameEvents.InvokePlayerDeath();
  Ropes::FeedbackUtility::Play(_failHaptic);
}

// Only this refusal fails the level; the death itself merely raises the player-died event and
// plays the haptic.
void SectionsManager::OnReviveRejected() {
  if (ILevelAdvertising* ads = LevelAdvertising::Find()) ads->TryToShowInterstitial(LevelAdvertising::kFailPlacement);
  SectionsManagerEvents::LevelFailed.Raise();
  GameObservers::LevelRunEvents::SectionsManagerLevelFailed().Raise();
  if (InvokedOrNull(_gameEvents.LevelFailed())) _gameEvents.InvokeLevelFail();
}

// The finish

void SectionsManager::PlaceFinish() {
  FinishBehaviour* finish = Finish();
  if (!finish) return;
  // A finish that cannot run is hidden instead of being placed.
  if (!finish->ValidBehaviour()) {
    finish->gameObject()->SetActive(false);
    return;
  }
  finish->gameObject()->SetActive(true);
  // Searches from the end for the last section that is switched on: with A and B active and C
  // inactive, the finish goes to B. If that section has no stand point the finish stays where it
  // is, and earlier sections are not tried.
  for (auto it = _sections.rbegin(); it != _sections.rend(); ++it) {
    LevelSection* section = it->Get();
    if (!section || !section->gameObject()->activeSelf()) continue;
    if (Engine::Transform* stand = section->PlayerStandPoint())
      finish->transform()->SetPositionAndRotation(stand->position(), stand->rotation());
    return;
  }
}

// The enemies' box

void SectionsManager::FixedUpdate() {
  if (!enemy_) return;
  // The first rig's bounds replace the default box; joining them to it would stretch the result to
  // the default's position.
  bool any = false;
  Engine::Bounds box = kNoEnemies;
  for (const Engine::Ref<Engine::Component>& ref : enemy_->CurrentSelectionProgressActors()) {
    // Enemy is final: a type check is enough and cheaper than a cast, every step.
    Engine::Component* actor = ref.Get();
    auto* enemy = actor && &actor->GetType() == &Characters::Enemy::StaticType()
                      ? static_cast<Characters::Enemy*>(actor)
                      : nullptr;
    const Characters::ActiveRagdoll* ragdoll = enemy ? enemy->Ragdoll() : nullptr;
    const Characters::RigController* rig = ragdoll ? ragdoll->PhysicsRig() : nullptr;
    if (!rig) continue;
    if (!any) box = rig->Bounds();
    else Engine::Math::Encapsulate(box, rig->Bounds());
    any = true;
  }
  // Set on every step, also without enemies, so the box falls back to the default once the last
  // one is gone.
  Hero::SectionEnemiesBounds::Set(box);
}

}  // namespace Game::Scripts::Runtime::Level
