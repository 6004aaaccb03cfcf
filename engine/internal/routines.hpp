#pragma once
// The routine passes that only the engine's player runs.

#include "engine/routine.hpp"

namespace Engine {

struct Routines::Internal {
  static void ResumeFrame();       // after Update: frames, seconds, predicates, operations
  static void ResumeEndOfFrame();  // after rendering
  static void ResumeFixedStep();   // after each physics step
};

}  // namespace Engine
