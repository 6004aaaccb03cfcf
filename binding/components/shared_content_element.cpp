/*
 * Ties an element's lifetime to its shared property. Awake publishes the element and clears old
 * requests, Start applies the state and subscribes, and OnDestroy undoes both. The property is
 * held weakly, so the element does not keep it alive, and later steps do nothing once it is gone.
 */
#include "binding/components/shared_content_element.hpp"

#include "binding/models/register_member_types.hpp"
#include "binding/components/shared_content_request.hpp"

namespace Tarnwick::SharedContents::Runtime {

ENGINE_REGISTER(SharedContentElement, "Tarnwick.SharedContents.Runtime.SharedContentElement",
                "Tarnwick.SharedContents.Runtime",
                .Field("_sharedContent", &SharedContentElement::_sharedContent)
                .Field("_useDefaultActiveBehaviour", &SharedContentElement::_useDefaultActiveBehaviour))

namespace {
[[maybe_unused]] const bool memberTypes = MVVM::Runtime::RegisterMemberTypes<Engine::Ref<SharedContentElement>>();
}

void SharedContentElement::Awake() {
  std::shared_ptr<SharedContentElementProperty> property = ShareContentExtensions::GetShareContentMember(_sharedContent);
  if (!property) throw Engine::NullReferenceError(MVVM::Runtime::kNullReferenceMessage);
  property_ = property;
  property->SetValue(this);
  // The element subscribes only in Start, so a state change raised here does not reach it.
  // Requests made between Awake and Start are kept and show up in CurrentState.
  property->ClearAllRequests();
}

void SharedContentElement::Start() {
  std::shared_ptr<SharedContentElementProperty> property = property_.lock();
  if (!property) return;
  // The event reports changes only, so the present state must be applied by hand. With no show
  // request it is false, and the default behaviour deactivates the object.
  OnStateChanged(property->CurrentState());
  property->onStateChanged.Add(this, &SharedContentElement::OnStateChanged);
  subscribed_ = true;
}

void SharedContentElement::OnDestroy() {
  std::shared_ptr<SharedContentElementProperty> property = property_.lock();
  if (!property) return;
  if (subscribed_) property->onStateChanged.Remove(this, &SharedContentElement::OnStateChanged);
  subscribed_ = false;
  // Handles to this element already read none here, so the value is matched
  // by its slot, and the listeners are told of the change explicitly.
  const Engine::Ref<SharedContentElement>& value = property->Value();
  // Another element may have published itself in this property since; its value must then stay.
  if (value.rawIndex() == slotIndex() && value.rawGeneration() == slotGeneration()) {
    property->SetValueWithoutNotify(nullptr);
    property->InvokeUpdate();
  }
}

void SharedContentElement::OnStateChanged(bool state) {
  if (_useDefaultActiveBehaviour) gameObject()->SetActive(state);
}

}  // namespace Tarnwick::SharedContents::Runtime
