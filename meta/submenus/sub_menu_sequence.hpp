#pragma once
// The queue of pop-ups after a level. Each pop-up is a sequence point that
// decides by itself whether it opens when the queue reaches it, and calls
// the continuation it was shown with when it is done. The sequencer walks
// the points on its direct children in child order.

#include <functional>
#include <vector>

#include "binding/components/menu.hpp"
#include "binding/ui/component_reference.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"

namespace Game::Scripts::Runtime::UI {

class SubMenuSequencePoint : public Engine::Component {
  ENGINE_OBJECT(SubMenuSequencePoint, Engine::Component)
 public:
  using Continuation = std::function<void()>;

  // Binds to the menu and whatever the point needs; once, before the first sequence.
  virtual void Init() = 0;
  // Closes the point without continuing the sequence.
  virtual void ForceCloseSubMenu() = 0;
  // Closes the point and continues the sequence.
  virtual void CompletedCloseSubMenu() = 0;
  // Whether the point wants to open now; asked each time the sequence reaches it.
  virtual bool ValidAutoOpenSubMenu() = 0;
  virtual void OnInited() {}
  virtual void ShowSubMenu(Continuation onComplete) = 0;

  // Shows the point only when it is valid; returns the validity.
  bool TryShowSubMenu(Continuation onComplete);
  void InitializeSequencePoints();

 protected:
  SubMenuSequencePoint() = default;
};

// A point that is one menu. The continuation of the current showing is held
// and runs at most once: completing the point, or the menu closing, takes it.
class MenuSequencePoint : public SubMenuSequencePoint {
  ENGINE_OBJECT(MenuSequencePoint, SubMenuSequencePoint)
 public:
  Tarnwick::Components::Runtime::Menu* Menu() const { return _menuReference.Reference(); }
  bool HasHeldContinuation() const { return static_cast<bool>(continuation_); }

  // Subscribes to the menu's opening and closing. Without a menu the point
  // is logged and never opens anything.
  void Init() override;
  void ShowSubMenu(Continuation onComplete) override;
  // Runs the continuation (the next point opens before this menu closes),
  // then closes the menu.
  void CompletedCloseSubMenu() override;
  void ForceCloseSubMenu() override;
  // A way out of the point that ends the pass on purpose: force-closes it,
  // then raises SequenceEnded, so whoever runs the queue can still go on
  // (a stop of the sequencer force-closes without raising it).
  void EndSequence();
  Engine::Event<>& SequenceEnded() { return sequenceEnded_; }

  virtual void OnOpenedMenu() {}
  virtual void OnClosedMenu() {}

  void OnDestroy() override;

  // Authored.
  Tarnwick::MVVM::Runtime::ComponentReference<Tarnwick::Components::Runtime::Menu> _menuReference;

 protected:
  MenuSequencePoint() = default;
  // Takes the held continuation out, then runs it.
  void RunHeldContinuation();
  void Hold(Continuation onComplete) { continuation_ = std::move(onComplete); }
  void DropHeldContinuation() { continuation_ = nullptr; }

 private:
  void OnMenuClosed();
  void Unsubscribe();

  Continuation continuation_;
  Engine::Event<> sequenceEnded_;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> subscribedMenu_;
  Engine::EventToken openedToken_;
  Engine::EventToken closedToken_;
};

class SubMenuSequencer : public Engine::Component {
  ENGINE_OBJECT(SubMenuSequencer, Engine::Component)
 public:
  SubMenuSequencer() = default;

  void StartSequence();
  void StopSequence();
  void StartSequenceInNextFrame();
  // One step: shows the next valid point after the current index.
  void StartNewPoint();

  int CurrentIndex() const { return currentIndex_; }
  const std::vector<Engine::Ref<SubMenuSequencePoint>>& Points() const { return points_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  bool _autoStartOnEnable = true;

 private:
  void CollectPoints();

  std::vector<Engine::Ref<SubMenuSequencePoint>> points_;
  int currentIndex_ = -1;
  Engine::RoutineHandle nextFrameStart_;
  // A point that continues from inside its own showing would show again
  // and again; such a step waits until the showing has returned.
  bool showing_ = false;
  bool stepDeferred_ = false;
  // Bumped by every start and stop, so a deferred step of an earlier pass is dropped.
  unsigned pass_ = 0;
};

}  // namespace Game::Scripts::Runtime::UI
