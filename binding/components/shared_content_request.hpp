#pragma once
// Keyed requests to show or hide a shared-content element, authored in
// components (menus, requesters) and sent through the element's property.

#include <cstdint>
#include <memory>
#include <string>

#include "binding/models/value_provider.hpp"
#include "binding/components/shared_content_element_property.hpp"

namespace Tarnwick::SharedContents::Runtime {

class SharedContentRequest {
  ENGINE_TYPE(SharedContentRequest)
 public:
  enum class RequestType : std::int32_t {
    Show = 0,
    NotShow = 1,
    ClearShow = 2,
    Hide = 3,
    NotHide = 4,
    ClearHide = 5,
    ClearAll = 6,
  };

  // A SharedContentElementProperty.
  using ElementReference = MVVM::Runtime::Property<>;

  // The key "request-key".
  SharedContentRequest() = default;
  explicit SharedContentRequest(ElementReference sharedContent) : _sharedContent(std::move(sharedContent)) {}
  SharedContentRequest(ElementReference sharedContent, std::string key)
      : _key(std::move(key)), _sharedContent(std::move(sharedContent)) {}

  // With the key provider's current value (the empty text when it has none).
  void InvokeRequest(RequestType type) const;
  // A reference that leads to no shared-content property raises NullReferenceError.
  void InvokeRequest(const std::string& key, RequestType type) const;

  // Authored.
  MVVM::Runtime::ValueProvider<std::string> _key{std::string("request-key")};
  ElementReference _sharedContent;
};
ENGINE_ENUM_TYPE(SharedContentRequest::RequestType)

class GenericSharedContentRequest : public SharedContentRequest {
  ENGINE_TYPE(GenericSharedContentRequest)
 public:
  using SharedContentRequest::SharedContentRequest;

  void GenericInvoke() const { InvokeRequest(_requestType); }

  // Authored.
  RequestType _requestType = RequestType::Show;
};

class StatableSharedContentRequest : public SharedContentRequest {
  ENGINE_TYPE(StatableSharedContentRequest)
 public:
  using SharedContentRequest::SharedContentRequest;

  // _enableState for true, _disableState for false.
  void InvokeState(bool state) const { InvokeRequest(state ? _enableState : _disableState); }

  // Authored.
  RequestType _enableState = RequestType::Show;
  RequestType _disableState = RequestType::NotShow;
};

class ShareContentExtensions {
 public:
  ShareContentExtensions() = delete;
  // The member behind the reference when it is a shared-content property.
  static std::shared_ptr<SharedContentElementProperty> GetShareContentMember(const MVVM::Runtime::Property<>& reference);
};

}  // namespace Tarnwick::SharedContents::Runtime
