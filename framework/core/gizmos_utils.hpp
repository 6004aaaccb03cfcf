#pragma once
// Debug drawing for the editor's scene view: lines, spheres, paths sampled at
// equal parameter steps, and parabolas. The headless player has no scene
// view, so every call draws nothing; they stay so that debug code compiles
// and runs unchanged.

#include "engine/math_types.hpp"

namespace Tarnwick::Core::Runtime {

class GizmosUtils {
 public:
  GizmosUtils() = delete;

  static void DrawLine(Engine::Vector3 /*from*/, Engine::Vector3 /*to*/) {}
  static void DrawLine(Engine::Vector3 /*from*/, Engine::Vector3 /*to*/, Engine::Color /*color*/) {}
  static void DrawSphere(Engine::Vector3 /*center*/, float /*radius*/) {}
  static void DrawSphere(Engine::Vector3 /*center*/, float /*radius*/, Engine::Color /*color*/) {}
  // `path` maps a parameter in [0, 1] to a point; drawn as `steps` segments.
  template <typename Path>
  static void DrawPath(const Path& /*path*/, int /*steps*/) {}
  template <typename Path>
  static void DrawPath(const Path& /*path*/, int /*steps*/, Engine::Color /*color*/) {}
  // The curve of VectorExt::Parabola from start over highest to end.
  static void DrawParabola(Engine::Vector3 /*start*/, Engine::Vector3 /*highest*/, Engine::Vector3 /*end*/,
                           int /*steps*/) {}
  static void DrawParabola(Engine::Vector3 /*start*/, Engine::Vector3 /*highest*/, Engine::Vector3 /*end*/,
                           int /*steps*/, Engine::Color /*color*/) {}
};

}  // namespace Tarnwick::Core::Runtime
