/*
 * Translates a request type and a key into a call on the shared-content property behind a
 * reference. The overload without a key reads it from the provider and forwards to the other,
 * which resolves the property and dispatches on the type. The request object stores no result; the
 * keys live in the property.
 */
#include "binding/components/shared_content_request.hpp"

#include "binding/models/mvvm_extensions.hpp"
#include "engine/errors.hpp"

namespace Tarnwick::SharedContents::Runtime {

namespace {
constexpr const char* kLibrary = "Tarnwick.SharedContents.Runtime";
}

// These numbers repeat the enumerators declared in the header, so the two lists must change
// together.
ENGINE_REGISTER_ENUM(SharedContentRequest::RequestType, "Tarnwick.SharedContents.Runtime.SharedContentRequest+RequestType",
                     kLibrary, {"Show", 0}, {"NotShow", 1}, {"ClearShow", 2}, {"Hide", 3}, {"NotHide", 4},
                     {"ClearHide", 5}, {"ClearAll", 6})

ENGINE_REGISTER(SharedContentRequest, "Tarnwick.SharedContents.Runtime.SharedContentRequest", kLibrary,
                .Field("_key", &SharedContentRequest::_key)
                .Field("_sharedContent", &SharedContentRequest::_sharedContent))
ENGINE_REGISTER(GenericSharedContentRequest, "Tarnwick.SharedContents.Runtime.GenericSharedContentRequest", kLibrary,
                .Base<SharedContentRequest>()
                .Field("_requestType", &GenericSharedContentRequest::_requestType))
ENGINE_REGISTER(StatableSharedContentRequest, "Tarnwick.SharedContents.Runtime.StatableSharedContentRequest",
                kLibrary,
                .Base<SharedContentRequest>()
                .Field("_enableState", &StatableSharedContentRequest::_enableState)
                .Field("_disableState", &StatableSharedContentRequest::_disableState))

std::shared_ptr<SharedContentElementProperty> ShareContentExtensions::GetShareContentMember(
    const MVVM::Runtime::Property<>& reference) {
  // The result is null both for a missing member and for one of another type. InvokeRequest and
  // SharedContentElement::Awake turn that into an exception.
  return std::dynamic_pointer_cast<SharedContentElementProperty>(MVVM::Runtime::MVVMExtensions::GetMember(reference));
}

void SharedContentRequest::InvokeRequest(RequestType type) const {
  // A key provider that follows no property has no key.
  const bool hasKey = !_key.InPropertyMode() || (_key.TypedProperty() && _key.TypedProperty()->HasReference());
  InvokeRequest(hasKey ? _key.Value() : std::string(), type);
}

void SharedContentRequest::InvokeRequest(const std::string& key, RequestType type) const {
  // Resolved on each call and before the switch, so a bad reference throws for every request type.
  std::shared_ptr<SharedContentElementProperty> property = ShareContentExtensions::GetShareContentMember(_sharedContent);
  if (!property) throw Engine::NullReferenceError(MVVM::Runtime::kNullReferenceMessage);
  // NotShow and NotHide only withdraw this key. If "a" and "b" both asked to show, NotShow with
  // "a" leaves the element shown through "b". The three clearing types ignore the key and also
  // drop requests made by others.
  switch (type) {
    case RequestType::Show: property->ShowRequest(key, true); break;
    case RequestType::NotShow: property->ShowRequest(key, false); break;
    case RequestType::ClearShow: property->ClearShowRequests(); break;
    case RequestType::Hide: property->HideRequest(key, true); break;
    case RequestType::NotHide: property->HideRequest(key, false); break;
    case RequestType::ClearHide: property->ClearHideRequests(); break;
    case RequestType::ClearAll: property->ClearAllRequests(); break;
  }
}

}  // namespace Tarnwick::SharedContents::Runtime
