#pragma once
// The data-model property that holds a shared-content element, with the keys
// of the requests to show and hide it. The element should be visible exactly
// while the show set is not empty and the hide set is. Requests are keyed
// sets: showing a key twice and withdrawing it once withdraws it.

#include <string>
#include <string_view>
#include <vector>

#include "binding/models/members.hpp"
#include "binding/components/shared_content_element.hpp"

namespace Tarnwick::SharedContents::Runtime {

class SharedContentElementProperty final : public MVVM::Runtime::DataModelProperty<Engine::Ref<SharedContentElement>> {
  TW_MVVM_MEMBER(SharedContentElementProperty)
 public:
  // Keys in the order they were added.
  const std::vector<std::string>& ShowRequestsKeys() const { return _showRequests; }
  const std::vector<std::string>& HideRequestsKeys() const { return _hideRequests; }
  int ShowRequests() const { return static_cast<int>(_showRequests.size()); }
  int HideRequests() const { return static_cast<int>(_hideRequests.size()); }

  bool CurrentState() const { return _currentState; }
  // A different value is stored and raises onStateChanged.
  void SetCurrentState(bool state);

  // Adds the key when active, removes it otherwise; then updates the state.
  void ShowRequest(std::string_view key, bool active);
  void HideRequest(std::string_view key, bool active);
  void ClearShowRequests();
  void ClearHideRequests();
  void ClearAllRequests();
  // Writes the request keys to the engine log.
  void KeysDebug() const;

  // Raised with the new state when it changes.
  Engine::Event<bool> onStateChanged;

 private:
  void UpdateState();

  std::vector<std::string> _showRequests;
  std::vector<std::string> _hideRequests;
  bool _currentState = false;
};

}  // namespace Tarnwick::SharedContents::Runtime
