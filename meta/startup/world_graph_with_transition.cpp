/*
 * Chains each level change through callbacks: cover the view, arm a one-shot AfterLoad handler,
 * run the action that loads, then hide the cover a frame after the load event. The static entry
 * points work on the instance that woke last, and the button and the manager switch both go
 * through ShowAndLoad, which also uncovers when no load began. The waiting flag and the pending
 * frame wait hold the state of a request, and every new cover clears both first.
 */
#include "meta/startup/world_graph_with_transition.hpp"

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "framework/core/delayed_call.hpp"
#include "framework/core/string_ext.hpp"

namespace Game::Scripts::Runtime {

using Tarnwick::Core::Runtime::CoroutineExt;
using Tarnwick::SceneManagement::Runtime::ReadValue;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using Tarnwick::SceneManagement::Runtime::WorldGraphResolver;

#define LIB "Game.Scripts.Runtime"
ENGINE_REGISTER(WorldGraphWithTransition, "Game.Scripts.Runtime.WorldGraphWithTransition", LIB,
                .Field("_transitionFadeScreen", &WorldGraphWithTransition::_transitionFadeScreen))
ENGINE_REGISTER_ENUM(WorldGraphEventWithTransitionInvokeButton::Type,
                     "Game.Scripts.Runtime.WorldGraphEventWithTransitionInvokeButton+Type", LIB, {"Reload", 0},
                     {"LoadNext", 1})
ENGINE_REGISTER(WorldGraphEventWithTransitionInvokeButton, "Game.Scripts.Runtime.WorldGraphEventWithTransitionInvokeButton",
                LIB,
                .Field("_type", &WorldGraphEventWithTransitionInvokeButton::_type)
                .Field("_disabledAlpha", &WorldGraphEventWithTransitionInvokeButton::_disabledAlpha))
ENGINE_REGISTER(WorldsManager, "Game.Scripts.Runtime.WorldsManager", LIB)
ENGINE_REGISTER(DelayedMenuOpener, "Game.Scripts.Runtime.DelayedMenuOpener", LIB)
#undef LIB

namespace {

Engine::Ref<WorldGraphWithTransition>& CurrentRef() {
  // A function-local static is built on first use, so it does not depend on the initialisation
  // order of other statics.
  static Engine::Ref<WorldGraphWithTransition> current;
  return current;
}

ENGINE_STATIC_RESET([] { CurrentRef().Reset(); })

}  // namespace

// --- WorldGraphWithTransition ----------------------------------------------------------------

WorldGraphWithTransition* WorldGraphWithTransition::Current() { return CurrentRef().Get(); }

void WorldGraphWithTransition::Awake() { CurrentRef() = this; }

void WorldGraphWithTransition::ShowAndWaitLevel(Action action) {
  WorldGraphWithTransition* current = Current();
  if (!current) {
    Engine::Debug::LogError("WorldGraphWithTransition: no transition screen in the scene; the level changes uncovered");
    if (action) action();
    return;
  }
  // The cover takes time and the instance may be destroyed meanwhile, so the callback checks a
  // Ref. The action runs either way.
  const Engine::Ref<WorldGraphWithTransition> self(current);
  current->ShowFadeScreen([self, action = std::move(action)] {
    if (WorldGraphWithTransition* screen = self.Get()) {
      // Armed only once the view is covered, so a load that ends earlier does not uncover it.
      // Armed before the action, so a load that completes inside the action is still noticed.
      screen->waiting_ = true;
      Manager::Level().AfterLoad.Add(screen, &WorldGraphWithTransition::OnLevelLoaded);
    }
    if (action) action();
  });
}

void WorldGraphWithTransition::ShowAndLoad(Action startsLoad) {
  ShowAndWaitLevel([startsLoad = std::move(startsLoad)] {
    try {
      if (startsLoad) startsLoad();
    } catch (...) {
      // A loader that throws is logged and then handled like one that returned: the checks below
      // decide whether to uncover.
      Engine::Debug::LogCurrentException();
    }
    // Nothing will load, so no AfterLoad would ever uncover the view.
    if (Manager::IsLoading()) return;
    // Looked up again because the action may have changed the current instance. If a load already
    // completed inside the action, OnLevelLoaded has cleared waiting_ and its own frame wait does
    // the uncovering.
    WorldGraphWithTransition* current = Current();
    if (!current || !current->waiting_) return;
    Engine::Debug::LogWarning("WorldGraphWithTransition: no level load started; uncovering the view");
    // Disarms first, so that a later, unrelated load does not call Hide a second time.
    current->UnsubscribeAll();
    current->Uncover();
  });
}

void WorldGraphWithTransition::ReloadLevel() { ShowAndLoad(&Manager::TryReloadLevel); }
void WorldGraphWithTransition::LoadNextLevel() { ShowAndLoad(&Manager::TryLoadNextLevel); }

void WorldGraphWithTransition::ShowFadeScreen(Action onCovered) {
  // Drops what an earlier request armed. ShowAndWaitLevel arms again from its callback, after the
  // cover is complete.
  UnsubscribeAll();
  TransitionFadeScreen* screen = _transitionFadeScreen.Get();
  if (!screen) {
    Engine::Debug::LogError(gameObject()->name() + ": no transition screen is set; going on uncovered");
    if (onCovered) onCovered();
    return;
  }
  // A request made while an earlier cover still plays restarts the effect without the earlier
  // completion, so the earlier request's action does not run.
  screen->Show(std::move(onCovered));
}

void WorldGraphWithTransition::UnsubscribeAll() {
  Manager::Level().AfterLoad.Remove(this, &WorldGraphWithTransition::OnLevelLoaded);
  waiting_ = false;
  // An uncovering due from an earlier load would take the new cover away.
  CoroutineExt::StopCoroutine(*this, pendingUncover_);
}

void WorldGraphWithTransition::OnLevelLoaded(Manager*, SceneHandle*, Engine::Scene) {
  Manager::Level().AfterLoad.Remove(this, &WorldGraphWithTransition::OnLevelLoaded);
  waiting_ = false;
  const Engine::Ref<WorldGraphWithTransition> self(this);
  // The handle is kept so that UnsubscribeAll can cancel the uncovering when a new request arrives
  // within this frame.
  pendingUncover_ = CoroutineExt::WaitForFrame(*this, [self] {
    if (WorldGraphWithTransition* screen = self.Get()) {
      screen->pendingUncover_.Reset();
      screen->Uncover();
    }
  });
}

void WorldGraphWithTransition::Uncover() {
  if (TransitionFadeScreen* screen = _transitionFadeScreen.Get()) screen->Hide();
}

// --- the button ------------------------------------------------------------------------------

void WorldGraphEventWithTransitionInvokeButton::Awake() {
  _canvasGroup = LevelButtonParts::Prepare(*this, [this] { Call(); });
}

void WorldGraphEventWithTransitionInvokeButton::OnEnable() {
  parts_.Follow(*this, [this] { UpdateState(); });
  UpdateState();
}

void WorldGraphEventWithTransitionInvokeButton::OnDisable() { parts_.Stop(); }

void WorldGraphEventWithTransitionInvokeButton::UpdateState() {
  const bool free = LevelButtonParts::SlotsFree();
  // Stays false without a current manager, whatever the type; an invalid type therefore throws
  // only when a manager exists.
  bool usable = false;
  if (Manager* manager = Manager::CurrentManager()) {
    switch (_type) {
      case Type::Reload:
        usable = free;
        break;
      case Type::LoadNext: {
        SceneHandle* next = nullptr;
        // A busy slot skips the graph query. Only the returned bool counts here; the handle
        // written to next is not used.
        usable = free && manager->TryGetNextLevel(next);
        break;
      }
      default:
        throw Engine::ArgumentOutOfRangeError("_type");
    }
  }
  LevelButtonParts::Show(_canvasGroup.Get(), usable, _disabledAlpha);
}

// Does not repeat the checks of UpdateState beyond the manager: a click that starts no load is
// left to ShowAndLoad, which uncovers the view.
void WorldGraphEventWithTransitionInvokeButton::Call() {
  if (!Manager::CurrentManager()) {
    Engine::Debug::Log(Tarnwick::Core::Runtime::StringExt::Bold("WorldGraphEventWithTransitionInvokeButton") +
                       ": no level manager is running, nothing to load");
    return;
  }
  switch (_type) {
    case Type::LoadNext:
      WorldGraphWithTransition::LoadNextLevel();
      return;
    case Type::Reload:
      WorldGraphWithTransition::ReloadLevel();
      return;
  }
  throw Engine::ArgumentOutOfRangeError("_type");
}

// --- WorldsManager, DelayedMenuOpener ----------------------------------------------------

void WorldsManager::LoadManager(WorldGraphManager* manager) {
  if (!manager) {
    Engine::Debug::LogError("WorldsManager: no level manager to switch to", this);
    return;
  }
  // The manager may be destroyed while the cover plays, so it is held as a Ref and checked again
  // in the callback.
  const Engine::Ref<WorldGraphManager> target(manager);
  WorldGraphWithTransition::ShowAndLoad([target] {
    WorldGraphManager* m = target.Get();
    // Each early exit in this callback starts no load, so ShowAndLoad takes the cover away again
    // unless another load is running.
    if (!m) return;
    // Init runs before the resolver and the stored next level are read.
    m->Init();
    const WorldGraphResolver* resolver = m->CurrentResolver();
    if (!resolver) return;
    // A level not in the graph gives the graph's entry level.
    const WorldGraphResolver::ResolveResult resolved = resolver->ResolveGUID(ReadValue(m->_references.NextLevelGUID));
    if (resolved) m->LoadLevel(resolved.connectedHandle);
  });
}

void DelayedMenuOpener::DelayedOpen() {
  if (!menu_) menu_ = GetComponent<Tarnwick::Components::Runtime::Menu>();
  // The callback captures a copy of the reference instead of this, so it does not depend on the
  // opener still existing a frame later.
  const Engine::Ref<Tarnwick::Components::Runtime::Menu> menu = menu_;
  Tarnwick::Common::Runtime::DelayedCall::WaitForFrame([menu] {
    if (Tarnwick::Components::Runtime::Menu* m = menu.Get()) m->Open();
  });
}

}  // namespace Game::Scripts::Runtime
