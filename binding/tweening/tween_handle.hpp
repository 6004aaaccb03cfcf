#pragma once
// Handles: how code keeps a tween or a sequence. A handle holds its tween
// strongly from its creation until its Push and weakly afterwards, so that a
// finished tween is not kept alive by the fields that remember it. Copies of a
// handle share one state: dropping the strong reference affects every copy.
//
//   auto handle = Tween::Create(0.5f)
//                     .AddModule(ValueModule<float>::Get(get, set, lerp, 1.f))
//                     .SetEase(&Easing::Cubic::Out)
//                     .AddOnComplete([] { ... });
//   handle.Push(UpdateType::Update);
//   ...
//   handle.StopIfAlive();

#include <memory>
#include <type_traits>
#include <utility>

#include "binding/tweening/easing.hpp"
#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_delegates.hpp"
#include "binding/tweening/tween_sequence.hpp"
#include "binding/tweening/update_type.hpp"
#include "engine/errors.hpp"

namespace Tarnwick::Tweening::Runtime {

class ITweenModule;

// A weak reference with an optional strong one beside it.
template <typename T>
class Handle {
 public:
  Handle() = default;
  explicit Handle(std::shared_ptr<T> target) {
    if (!target) return;
    _state = std::make_shared<State>();
    _state->weak = target;
    _state->strongReferenceExist = true;
    _state->strongReference = std::move(target);
  }

  // The strong reference while it exists, else the weak one's target (none
  // once nothing holds it).
  std::shared_ptr<T> GetValue() const {
    if (!_state) return nullptr;
    if (_state->strongReferenceExist) return _state->strongReference;
    return _state->weak.lock();
  }

  // Whether the target still exists.
  bool TryGetValue(std::shared_ptr<T>& value) const {
    value = GetValue();
    return value != nullptr;
  }

  // Throws InvalidOperationError "Strong reference is already dispossed" when
  // none is held.
  void DisposeStrongReference() {
    if (!_state || !_state->strongReferenceExist)
      throw Engine::InvalidOperationError("Strong reference is already dispossed");
    _state->strongReferenceExist = false;
    _state->strongReference.reset();
  }

  bool strongReferenceExist() const { return _state && _state->strongReferenceExist; }

 protected:
  // The target, or NullReferenceError when there is none to act on.
  std::shared_ptr<T> Need() const {
    std::shared_ptr<T> value = GetValue();
    if (!value) throw Engine::NullReferenceError("Object reference not set to an instance of an object.");
    return value;
  }

 private:
  struct State {
    std::weak_ptr<T> weak;
    bool strongReferenceExist = false;
    std::shared_ptr<T> strongReference;
  };
  std::shared_ptr<State> _state;
};

// The operations every tween handle offers; the if-alive ones do nothing once
// the tween is gone.
class ITweenHandleBase {
 public:
  virtual ~ITweenHandleBase() = default;
  virtual void StopIfAlive(bool invokeCallbacks = false) = 0;
  virtual void SetPauseIfAlive(bool isPaused) = 0;
  virtual void ResetValuesIfAlive() = 0;
  virtual void CompleteIfAlive() = 0;
  // Pushes the tween and drops the strong reference: from then on only the
  // engine keeps it.
  virtual void Push(UpdateType updateType = UpdateType::Update) = 0;
  virtual void AddOnStartIfAlive(TweenDelegates::StartCallback callback) = 0;
  virtual void AddOnCompleteIfAlive(TweenDelegates::CompleteCallback callback) = 0;
  virtual void AddOnUpdateIfAlive(TweenDelegates::UpdateCallback callback) = 0;
  virtual std::shared_ptr<ITween> Value() const = 0;
  virtual bool IsAlive() const = 0;
};

// T is Tween or TweenSequence.
template <typename T>
class ITweenHandle : public Handle<T>, public ITweenHandleBase {
 public:
  ITweenHandle() = default;
  explicit ITweenHandle(std::shared_ptr<T> target) : Handle<T>(std::move(target)) {}

  void StopIfAlive(bool invokeCallbacks = false) override {
    if (auto t = this->GetValue()) t->Stop(invokeCallbacks);
  }
  void SetPauseIfAlive(bool isPaused) override {
    if (auto t = this->GetValue()) t->SetPause(isPaused);
  }
  void ResetValuesIfAlive() override {
    if (auto t = this->GetValue()) t->ResetValues();
  }
  void CompleteIfAlive() override {
    if (auto t = this->GetValue()) t->Complete();
  }
  void Push(UpdateType updateType = UpdateType::Update) override {
    this->Need()->Push(updateType);
    this->DisposeStrongReference();
  }
  void AddOnStartIfAlive(TweenDelegates::StartCallback callback) override {
    if (auto t = this->GetValue()) t->Started().Add(std::move(callback));
  }
  void AddOnCompleteIfAlive(TweenDelegates::CompleteCallback callback) override {
    if (auto t = this->GetValue()) t->Completed().Add(std::move(callback));
  }
  void AddOnUpdateIfAlive(TweenDelegates::UpdateCallback callback) override {
    if (auto t = this->GetValue()) t->Updated().Add(std::move(callback));
  }
  std::shared_ptr<ITween> Value() const override { return this->GetValue(); }
  bool IsAlive() const override { return this->GetValue() != nullptr; }
};

// Builds and controls a tween. Every operation but Empty() returns the handle
// itself and throws NullReferenceError when there is no tween to act on.
class TweenHandle final : public ITweenHandle<Tween> {
  // The callback types themselves take the non-template overloads.
  template <typename F>
  static constexpr bool IsDelegate =
      std::is_same_v<F, TweenDelegates::UpdateCallback> || std::is_same_v<F, TweenDelegates::EmptyUpdateCallback> ||
      std::is_same_v<F, TweenDelegates::RawProgressUpdateCallback> ||
      std::is_same_v<F, TweenDelegates::ProgressUpdateCallback> ||
      std::is_same_v<F, TweenDelegates::CastedUpdateCallback>;

 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> tween) : ITweenHandle<Tween>(std::move(tween)) {}

  // A new handle without a tween.
  static TweenHandle Empty() { return TweenHandle(); }

  TweenHandle& AddModule(ITweenModule* module);
  TweenHandle& SetEase(const EaseAggregator& ease);
  TweenHandle& SetEase(TweenDelegates::Ease ease);
  TweenHandle& SetLoopType(LoopType loopType);
  TweenHandle& SetIgnoreTimescale(bool ignoreTimescale);
  // Exactly that many passes: a negative count here means one pass.
  TweenHandle& SetMaxLoopCount(std::int32_t count);

  TweenHandle& AddOnStart(TweenDelegates::StartCallback callback);
  TweenHandle& AddOnStart(TweenDelegates::EmptyStartCallback callback);
  TweenHandle& AddOnUpdate(TweenDelegates::UpdateCallback callback);
  TweenHandle& AddOnUpdate(TweenDelegates::EmptyUpdateCallback callback);
  // Called with (Progress, RawProgress); the raw value is not reversed on
  // backward passes.
  TweenHandle& AddOnUpdate(TweenDelegates::RawProgressUpdateCallback callback);
  TweenHandle& AddOnUpdate(TweenDelegates::ProgressUpdateCallback callback);
  TweenHandle& AddOnUpdate(TweenDelegates::CastedUpdateCallback callback);
  TweenHandle& AddOnPauseChanged(TweenDelegates::PauseStateChangedCallback callback);
  TweenHandle& AddOnNewLoop(TweenDelegates::NewLoopCallback callback);
  TweenHandle& AddOnComplete(TweenDelegates::CompleteCallback callback);
  TweenHandle& AddOnComplete(TweenDelegates::CastedCompleteCallback callback);
  TweenHandle& AddOnComplete(std::function<void()> callback);

  // Lambdas pick their overload by what they accept: (ITween&) before
  // (Tween&), then (float, float), (float) and ().
  template <typename F, typename = std::enable_if_t<!IsDelegate<std::decay_t<F>>>>
  TweenHandle& AddOnStart(F&& f) {
    if constexpr (std::is_invocable_v<F&, ITween&>)
      return AddOnStart(TweenDelegates::StartCallback(std::forward<F>(f)));
    else
      return AddOnStart(TweenDelegates::EmptyStartCallback(std::forward<F>(f)));
  }
  template <typename F, typename = std::enable_if_t<!IsDelegate<std::decay_t<F>>>>
  TweenHandle& AddOnUpdate(F&& f) {
    if constexpr (std::is_invocable_v<F&, ITween&>)
      return AddOnUpdate(TweenDelegates::UpdateCallback(std::forward<F>(f)));
    else if constexpr (std::is_invocable_v<F&, Tween&>)
      return AddOnUpdate(TweenDelegates::CastedUpdateCallback(std::forward<F>(f)));
    else if constexpr (std::is_invocable_v<F&, float, float>)
      return AddOnUpdate(TweenDelegates::RawProgressUpdateCallback(std::forward<F>(f)));
    else if constexpr (std::is_invocable_v<F&, float>)
      return AddOnUpdate(TweenDelegates::ProgressUpdateCallback(std::forward<F>(f)));
    else
      return AddOnUpdate(TweenDelegates::EmptyUpdateCallback(std::forward<F>(f)));
  }
  template <typename F, typename = std::enable_if_t<!IsDelegate<std::decay_t<F>>>>
  TweenHandle& AddOnComplete(F&& f) {
    if constexpr (std::is_invocable_v<F&, ITween&>)
      return AddOnComplete(TweenDelegates::CompleteCallback(std::forward<F>(f)));
    else if constexpr (std::is_invocable_v<F&, Tween&>)
      return AddOnComplete(TweenDelegates::CastedCompleteCallback(std::forward<F>(f)));
    else
      return AddOnComplete(std::function<void()>(std::forward<F>(f)));
  }
};

// Builds and controls a sequence.
class TweenSequenceHandle final : public ITweenHandle<TweenSequence> {
 public:
  TweenSequenceHandle() = default;
  explicit TweenSequenceHandle(std::shared_ptr<TweenSequence> sequence)
      : ITweenHandle<TweenSequence>(std::move(sequence)) {}

  static TweenSequenceHandle Empty() { return TweenSequenceHandle(); }

  // The sequence takes the tween over and the handle drops its strong
  // reference; refused with an error log once the sequence is pushed.
  void Append(TweenHandle& tweenReference);
  TweenSequenceHandle& AddOnUpdate(TweenDelegates::UpdateCallback callback);
  TweenSequenceHandle& AddOnUpdate(std::function<void()> callback);
  TweenSequenceHandle& AddOnComplete(TweenDelegates::CompleteCallback callback);
  TweenSequenceHandle& AddOnComplete(std::function<void()> callback);
};

}  // namespace Tarnwick::Tweening::Runtime
