#pragma once
// One subscription on the data-model member a reference points at when
// subscribing: a property's parameterless change, or an event's raise. The
// member is remembered, so unsubscribing reaches it even after the
// reference was pointed elsewhere, and a member gone with its model is
// simply forgotten.
//
//   subscription_.Subscribe(_value, this, [this] { Apply(); });  // OnEnable
//   subscription_.Unsubscribe();                                 // OnDisable

#include <functional>
#include <memory>

#include "binding/models/data_model_member.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/event.hpp"

namespace Game::Scripts::Runtime {

class MemberSubscription {
 public:
  MemberSubscription() = default;
  MemberSubscription(const MemberSubscription&) = delete;
  MemberSubscription& operator=(const MemberSubscription&) = delete;
  MemberSubscription(MemberSubscription&& other) noexcept { *this = std::move(other); }
  MemberSubscription& operator=(MemberSubscription&& other) noexcept {
    if (this == &other) return *this;
    Unsubscribe();
    member_ = std::move(other.member_);
    event_ = other.event_;
    token_ = other.token_;
    other.member_.reset();
    other.event_ = nullptr;
    other.token_ = {};
    return *this;
  }
  ~MemberSubscription() { Unsubscribe(); }

  // Each ends a previous subscription first. False (and nothing listened
  // to) when the reference points at no member. The callback is skipped
  // once `owner`, an engine object, is destroyed (none: never skipped).
  bool Subscribe(const Tarnwick::MVVM::Runtime::Property<>& property, const Engine::Object* owner,
                 std::function<void()> callback) {
    auto member = std::dynamic_pointer_cast<Tarnwick::MVVM::Runtime::DataModelProperty<>>(property.Reference());
    return Listen(member, member ? &member->VoidValueChanged() : nullptr, owner, std::move(callback));
  }
  bool Subscribe(const Tarnwick::MVVM::Runtime::Event<>& event, const Engine::Object* owner,
                 std::function<void()> callback) {
    auto member = std::dynamic_pointer_cast<Tarnwick::MVVM::Runtime::DataModelEvent<>>(event.Reference());
    return Listen(member, member ? &member->Invoked() : nullptr, owner, std::move(callback));
  }
  void Unsubscribe() {
    if (auto member = member_.lock()) event_->Remove(token_);
    member_.reset();
    event_ = nullptr;
    token_ = {};
  }
  bool Subscribed() const { return !member_.expired(); }

 private:
  bool Listen(const std::shared_ptr<Tarnwick::MVVM::Runtime::DataModelMember>& member, Engine::Event<>* event,
              const Engine::Object* owner, std::function<void()> callback) {
    Unsubscribe();
    if (!member) return false;
    token_ = event->Add(owner, std::move(callback));
    member_ = member;
    event_ = event;
    return true;
  }

  // The event lives in the member: valid while the member is.
  std::weak_ptr<Tarnwick::MVVM::Runtime::DataModelMember> member_;
  Engine::Event<>* event_ = nullptr;
  Engine::EventToken token_;
};

// The same for a typed property's change, with the old and the new value.
template <typename T>
class ChangeSubscription {
 public:
  using Callback = std::function<void(const T&, const T&)>;

  ChangeSubscription() = default;
  ChangeSubscription(const ChangeSubscription&) = delete;
  ChangeSubscription& operator=(const ChangeSubscription&) = delete;
  ~ChangeSubscription() { Unsubscribe(); }

  bool Subscribe(const Tarnwick::MVVM::Runtime::Property<T>& property, const Engine::Object* owner,
                 Callback callback) {
    Unsubscribe();
    auto member = std::dynamic_pointer_cast<Tarnwick::MVVM::Runtime::DataModelProperty<T>>(property.Reference());
    if (!member) return false;
    token_ = member->ValueChanged().Add(owner, std::move(callback));
    member_ = member;
    return true;
  }
  void Unsubscribe() {
    if (auto member = member_.lock()) member->ValueChanged().Remove(token_);
    member_.reset();
    token_ = {};
  }
  bool Subscribed() const { return !member_.expired(); }

 private:
  std::weak_ptr<Tarnwick::MVVM::Runtime::DataModelProperty<T>> member_;
  Engine::EventToken token_;
};

}  // namespace Game::Scripts::Runtime
