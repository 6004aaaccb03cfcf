/*
 * Checks the containment test for axis-aligned boxes with a table of boxes compared against one
 * box centred on the origin.
 */
#include "framework/core/bounds_ext.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace Tarnwick::Core::Runtime {
namespace {

using Engine::Bounds;
using Engine::Vector3;

TEST(BoundsExt, EncapsulatesNeedsBothCornersInsideBoundaryIncluded) {
  const Bounds box{Vector3(0.f), Vector3(2.f, 2.f, 2.f)};
  struct Case {
    Bounds toCheck;
    bool expected;
  };
  // The two boxes moved 1.5 along x each break one side, so a test that looked at a single corner
  // would wrongly accept one of them.
  const std::vector<Case> cases{
      {{Vector3(0.f), Vector3(1.f)}, true},
      {box, true},  // touching every face
      {{Vector3(0.f), Vector3(0.f)}, true},
      {{Vector3(1.5f, 0.f, 0.f), Vector3(1.f)}, false},   // max corner outside
      {{Vector3(-1.5f, 0.f, 0.f), Vector3(1.f)}, false},  // min corner outside
      {{Vector3(0.f, 0.f, 1.f), Vector3(1.f, 1.f, 1.1f)}, false},
      {{Vector3(0.f), Vector3(3.f)}, false},  // larger in every direction
  };
  for (const Case& c : cases) EXPECT_EQ(BoundsExt::Encapsulates(box, c.toCheck), c.expected);
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
