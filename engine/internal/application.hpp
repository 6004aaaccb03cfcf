#pragma once
// The application state that only the engine changes.

#include "engine/application.hpp"

namespace Engine {

struct Application::Internal {
  static void ClearQuitRequest();
};

}  // namespace Engine
