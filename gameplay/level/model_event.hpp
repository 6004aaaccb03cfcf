#pragma once
// The engine event behind a data-model event a typed interface reaches; none
// while the interface is not bound to a model that has the member.

#include "binding/models/member_reference.hpp"

namespace Game::Scripts::Runtime::Level {

inline Engine::Event<>* InvokedOrNull(Tarnwick::MVVM::Runtime::IReadOnlyEvent<>& event) {
  auto* reference = dynamic_cast<Tarnwick::MVVM::Runtime::DataModelMemberReference*>(&event);
  return reference && reference->HasReference() ? &event.Invoked() : nullptr;
}

}  // namespace Game::Scripts::Runtime::Level
