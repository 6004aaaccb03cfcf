#pragma once
// One change subscription on the data-model member a reference points at
// when subscribing. The member is remembered, so unsubscribing reaches it
// even after the reference was pointed elsewhere, and a member gone with its
// model is simply forgotten.
//
//   subscription_.Subscribe(_value, this, [this] { Apply(); });  // OnEnable
//   subscription_.Unsubscribe();                                 // OnDisable

#include <functional>
#include <memory>

#include "binding/models/data_model_member.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/event.hpp"

namespace Game::Scripts::Runtime {

class PropertySubscription {
 public:
  PropertySubscription() = default;
  PropertySubscription(const PropertySubscription&) = delete;
  PropertySubscription& operator=(const PropertySubscription&) = delete;
  ~PropertySubscription() { Unsubscribe(); }

  // Ends a previous subscription, then listens to the parameterless change
  // of the property's member. False (and nothing listened to) when the
  // reference points at no member. The callback is skipped once `owner`, an
  // engine object, is destroyed.
  bool Subscribe(const Tarnwick::MVVM::Runtime::Property<>& property, const Engine::Object* owner,
                 std::function<void()> callback) {
    Unsubscribe();
    auto member = std::dynamic_pointer_cast<Tarnwick::MVVM::Runtime::DataModelProperty<>>(property.Reference());
    if (!member) return false;
    token_ = member->VoidValueChanged().Add(owner, std::move(callback));
    member_ = member;
    return true;
  }
  void Unsubscribe() {
    if (auto member = member_.lock()) member->VoidValueChanged().Remove(token_);
    member_.reset();
    token_ = {};
  }
  bool Subscribed() const { return !member_.expired(); }

 private:
  std::weak_ptr<Tarnwick::MVVM::Runtime::DataModelProperty<>> member_;
  Engine::EventToken token_;
};

}  // namespace Game::Scripts::Runtime
