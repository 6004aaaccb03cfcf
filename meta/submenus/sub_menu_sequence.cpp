/*
 * Walks a queue of pop-ups, one point at a time. The sequencer gathers the points in Awake,
 * initialises them in Start and, in each pass, shows the next valid one with a continuation. A
 * menu point holds that continuation until its menu closes or the point is completed; running it
 * sends the sequencer to the following valid point. The pass number ties a continuation to the
 * pass that made it.
 */
#include "meta/submenus/sub_menu_sequence.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "framework/core/coroutine_ext.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(SubMenuSequencePoint, "Game.Scripts.Runtime.UI.SubMenuSequencePoint", "Game.Scripts.Runtime", )
ENGINE_REGISTER(MenuSequencePoint, "Game.Scripts.Runtime.UI.MenuSequencePoint", "Game.Scripts.Runtime",
                .Field("_menuReference", &MenuSequencePoint::_menuReference))
ENGINE_REGISTER(SubMenuSequencer, "Game.Scripts.Runtime.UI.SubMenuSequencer", "Game.Scripts.Runtime",
                .Field("_autoStartOnEnable", &SubMenuSequencer::_autoStartOnEnable))

using Tarnwick::Core::Runtime::CoroutineExt;

bool SubMenuSequencePoint::TryShowSubMenu(Continuation onComplete) {
  const bool valid = ValidAutoOpenSubMenu();
  if (valid) ShowSubMenu(std::move(onComplete));
  return valid;
}

void SubMenuSequencePoint::InitializeSequencePoints() {
  Init();
  OnInited();
}

// ---- MenuSequencePoint ----

void MenuSequencePoint::Init() {
  // Old listeners go first, so a second Init does not make the menu call this point twice.
  Unsubscribe();
  Tarnwick::Components::Runtime::Menu* menu = Menu();
  if (!menu) {
    Engine::Debug::LogError("MenuSequencePoint: no menu is referenced; the point opens nothing", this);
    return;
  }
  // Remembers the menu that was really subscribed to, so Unsubscribe reaches it even if
  // _menuReference changes later.
  subscribedMenu_ = menu;
  Engine::Ref<MenuSequencePoint> self = this;
  openedToken_ = menu->_onOpen.AddListener([self] {
    if (MenuSequencePoint* point = self.Get()) point->OnOpenedMenu();
  });
  closedToken_ = menu->_onClose.AddListener([self] {
    if (MenuSequencePoint* point = self.Get()) point->OnMenuClosed();
  });
}

void MenuSequencePoint::ShowSubMenu(Continuation onComplete) {
  Tarnwick::Components::Runtime::Menu* menu = Menu();
  if (!menu) {
    // Nothing to wait for: the queue goes on rather than halting here.
    Engine::Debug::LogError("MenuSequencePoint: no menu to show; the sequence goes on", this);
    if (onComplete) onComplete();
    return;
  }
  // Held before Open, so a menu that closes while it opens still finds the continuation.
  Hold(std::move(onComplete));
  menu->Open();
}

void MenuSequencePoint::CompletedCloseSubMenu() {
  RunHeldContinuation();
  if (Tarnwick::Components::Runtime::Menu* menu = Menu()) menu->Close();
}

void MenuSequencePoint::ForceCloseSubMenu() {
  // Dropped before the close, because OnMenuClosed would otherwise run it and move the queue on.
  DropHeldContinuation();
  if (Tarnwick::Components::Runtime::Menu* menu = Menu()) menu->Close();
}

void MenuSequencePoint::EndSequence() {
  ForceCloseSubMenu();
  sequenceEnded_.Raise();
}

void MenuSequencePoint::RunHeldContinuation() {
  // Taken out first: a menu closed again later, or opened outside the
  // sequence, must not walk the queue a second time.
  Continuation continuation = std::move(continuation_);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  continuation_ = nullptr;
  if (continuation) continuation();
}

void MenuSequencePoint::OnMenuClosed() {
  // The queue moves on before the OnClosedMenu hook runs, so the next point may already be showing
  // by then.
  RunHeldContinuation();
  OnClosedMenu();
}

void MenuSequencePoint::Unsubscribe() {
  if (Tarnwick::Components::Runtime::Menu* menu = subscribedMenu_.Get()) {
    menu->_onOpen.RemoveListener(openedToken_);
    menu->_onClose.RemoveListener(closedToken_);
  }
  subscribedMenu_ = {};
}

void MenuSequencePoint::OnDestroy() { Unsubscribe(); }

// ---- SubMenuSequencer ----

void SubMenuSequencer::Awake() { CollectPoints(); }

void SubMenuSequencer::CollectPoints() {
  points_.clear();
  for (Engine::Transform* child : transform()->children()) {
    SubMenuSequencePoint* point = child->gameObject()->GetComponent<SubMenuSequencePoint>();
    if (!point) continue;
    const bool seen = std::any_of(points_.begin(), points_.end(),
                                  [point](const Engine::Ref<SubMenuSequencePoint>& p) { return p.Get() == point; });
    if (!seen) points_.emplace_back(point);
  }
}

void SubMenuSequencer::Start() {
  for (const Engine::Ref<SubMenuSequencePoint>& ref : points_)
    if (SubMenuSequencePoint* point = ref.Get()) point->InitializeSequencePoints();
}

void SubMenuSequencer::OnEnable() {
  if (_autoStartOnEnable) StartSequenceInNextFrame();
}

void SubMenuSequencer::OnDisable() {
  // Cancels a start still waiting for its frame, which would otherwise begin a pass on a disabled
  // sequencer.
  CoroutineExt::StopCoroutine(*this, nextFrameStart_);
  StopSequence();
}

void SubMenuSequencer::StartSequenceInNextFrame() {
  // Several requests before the frame comes end in a single start.
  CoroutineExt::StopCoroutine(*this, nextFrameStart_);
  nextFrameStart_ = CoroutineExt::WaitForFrame(*this, [this] {
    nextFrameStart_ = {};
    StartSequence();
  });
}

void SubMenuSequencer::StartSequence() {
  if (currentIndex_ >= 0) StopSequence();
  currentIndex_ = -1;
  ++pass_;
  stepDeferred_ = false;
  StartNewPoint();
}

void SubMenuSequencer::StopSequence() {
  // The pass changes and the index is cleared before the point closes, so a continuation that runs
  // during the close belongs to an old pass and does nothing.
  ++pass_;
  stepDeferred_ = false;
  const int index = currentIndex_;
  currentIndex_ = -1;
  if (index >= 0 && index < static_cast<int>(points_.size()))
    if (SubMenuSequencePoint* point = points_[static_cast<std::size_t>(index)].Get()) point->ForceCloseSubMenu();
}

void SubMenuSequencer::StartNewPoint() {
  // Suppose point 0 continues from inside ShowSubMenu: currentIndex_ is still -1, so stepping now
  // would show point 0 again. The step is noted instead, and taken after the index has become 0,
  // so the search begins at point 1.
  if (showing_) {
    stepDeferred_ = true;
    return;
  }
  const int count = static_cast<int>(points_.size());
  // Points passed over are not asked again in this pass. With no valid point left, the index stays
  // on the last one shown.
  for (int i = currentIndex_ + 1; i < count; ++i) {
    SubMenuSequencePoint* point = points_[static_cast<std::size_t>(i)].Get();
    if (!point || !point->ValidAutoOpenSubMenu()) continue;

    Engine::Ref<SubMenuSequencer> self = this;
    const unsigned pass = pass_;
    struct ShowingScope {
      bool& flag;
      explicit ShowingScope(bool& f) : flag(f) { flag = true; }
      // Clears the flag even when ShowSubMenu throws; left set, it would defer later steps for
      // good.
      ~ShowingScope() { flag = false; }
    };
    {
      ShowingScope scope(showing_);
      point->ShowSubMenu([self, pass] {
        // A continuation left over from a stopped pass does not walk the new one.
        SubMenuSequencer* sequencer = self.Get();
        if (sequencer && sequencer->pass_ == pass) sequencer->StartNewPoint();
      });
    }
    if (pass != pass_) return;  // the showing stopped or restarted the sequence
    currentIndex_ = i;
    if (stepDeferred_) {
      stepDeferred_ = false;
      StartNewPoint();
    }
    return;
  }
}

}  // namespace Game::Scripts::Runtime::UI
