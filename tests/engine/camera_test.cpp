/*
 * Checks how a camera maps points between world, viewport and screen, how it casts rays, and which
 * camera counts as the main one. The fixture sets a screen of 1000 by 500 before each test, so the
 * aspect is 2, and MakeCamera places a camera with a given pose. Expected values are worked out by
 * hand from the field of view or the orthographic size, or taken from a second route such as the
 * matrices, and points are compared through Near.
 */
#include "engine/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math.hpp"
#include "engine/player.hpp"

namespace Engine {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  // The tolerance holds for each axis by itself, not for the distance. A NaN fails all three
  // comparisons and so ends as a failure.
  const Vector3 d = glm::abs(a - b);
  if (d.x <= tol && d.y <= tol && d.z <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// The default rotation is the identity, with w given first; such a camera looks along +z.
Camera* MakeCamera(const Vector3& at, const Quaternion& rotation = Quaternion(1.f, 0.f, 0.f, 0.f)) {
  SceneObject* o = SceneObject::Create("Camera");
  o->transform()->SetPosition(at);
  o->transform()->SetRotation(rotation);
  return o->AddComponent<Camera>();
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings belong to the shared player, and the cameras take their pixel size from them.
    Player::Current().settings().screenWidth = 1000;
    Player::Current().settings().screenHeight = 500;
  }
};

TEST_F(CameraTest, PerspectiveMapsTheFrustumEdgesToTheViewportEdges) {
  Camera* cam = MakeCamera(Vector3(0.f));
  cam->SetFieldOfView(90.f);  // tan 45 = 1: the view is 2 high and 4 wide at 1 unit
  EXPECT_EQ(cam->pixelWidth(), 1000);
  EXPECT_EQ(cam->pixelHeight(), 500);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
  struct Case {
    Vector3 world, viewport;
  };
  // At depth 10 the view reaches 20 sideways and 10 up, so (-20, -10) is the bottom left corner.
  // At depth 5 it reaches 10 and 5, so y = 2.5 gives (2.5 / 5 + 1) / 2 = 0.75. The z of a viewport
  // point is the depth in world units.
  const Case cases[] = {
      {{0.f, 0.f, 10.f}, {0.5f, 0.5f, 10.f}},
      {{0.f, 10.f, 10.f}, {0.5f, 1.f, 10.f}},
      {{-20.f, -10.f, 10.f}, {0.f, 0.f, 10.f}},
      {{10.f, 2.5f, 5.f}, {1.f, 0.75f, 5.f}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(cam->WorldToViewportPoint(c.world), c.viewport));
    EXPECT_TRUE(Near(cam->ViewportToWorldPoint(c.viewport), c.world));
  }
  // Viewport (1, 0.75) times 1000 by 500 gives (1000, 375); the tolerance is wider because pixel
  // values are larger.
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({10.f, 2.5f, 5.f}), {1000.f, 375.f, 5.f}, 1e-2f));
  EXPECT_TRUE(Near(cam->ScreenToViewportPoint({250.f, 100.f, 3.f}), {0.25f, 0.2f, 3.f}));
  EXPECT_TRUE(Near(cam->ScreenToWorldPoint({1000.f, 500.f, 1.f}), {2.f, 1.f, 1.f}));
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
  Camera* cam = MakeCamera(Vector3(0.f));
  EXPECT_LT(cam->WorldToScreenPoint({0.f, 0.f, -5.f}).z, 0.f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndRunThroughThePoint) {
  const Quaternion turn = glm::angleAxis(glm::radians(30.f), Vector3(0.f, 1.f, 0.f));
  Camera* cam = MakeCamera(Vector3(1.f, 2.f, 3.f), turn);
  cam->SetNearClipPlane(0.5f);
  // The z of 123 has no part in the result: the ray still starts 0.5 ahead of the camera, on the
  // near plane.
  const Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 123.f});
  EXPECT_TRUE(Near(centre.direction, turn * Vector3(0.f, 0.f, 1.f)));
  EXPECT_TRUE(Near(centre.origin, Vector3(1.f, 2.f, 3.f) + turn * Vector3(0.f, 0.f, 0.5f)));
  const Vector3 target(4.f, 3.f, 9.f);
  const Vector3 screen = cam->WorldToScreenPoint(target);
  // Only x and y of the projected target go back in, so the ray has to recover the direction
  // without its depth.
  const Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0.f});
  EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
  // The target lies on the ray.
  const Vector3 toTarget = target - ray.origin;
  EXPECT_TRUE(Near(glm::normalize(toTarget), ray.direction, 1e-4f));
}

TEST_F(CameraTest, OrthographicViewsAreParallel) {
  Camera* cam = MakeCamera(Vector3(0.f, 0.f, -10.f));
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(5.f);  // 10 high, 20 wide
  EXPECT_TRUE(Near(cam->WorldToViewportPoint({10.f, 5.f, 0.f}), {1.f, 1.f, 10.f}));
  EXPECT_TRUE(Near(cam->WorldToViewportPoint({10.f, 5.f, 90.f}), {1.f, 1.f, 100.f})) << "no perspective";
  const Ray ray = cam->ViewportPointToRay({0.f, 0.5f, 0.f});
  EXPECT_TRUE(Near(ray.direction, {0.f, 0.f, 1.f}));
  // Viewport x = 0 is the left edge, 10 units from the centre, and y = 0.5 is the middle. The
  // origin moves with the viewport point while the direction stays the same.
  EXPECT_TRUE(Near(ray.origin, {-10.f, 0.f, -10.f + cam->nearClipPlane()}));
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* plain = MakeCamera(Vector3(0.f));
  Camera* a = MakeCamera(Vector3(0.f));
  Camera* b = MakeCamera(Vector3(0.f));
  a->gameObject()->SetTag("MainCamera");
  b->gameObject()->SetTag("MainCamera");
  // Both a and b carry the tag, and a was made first.
  EXPECT_EQ(Camera::main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  // An inactive object takes its camera out just as disabling the camera does, so only the
  // untagged one is left in the list.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  EXPECT_EQ(Camera::allCameras()[0], plain);
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheViewportMapping) {
  Camera* cam = MakeCamera(Vector3(1.f, 0.f, 0.f), glm::angleAxis(glm::radians(20.f), Vector3(1.f, 0.f, 0.f)));
  const Vector3 world(2.f, 1.f, 8.f);
  // View space keeps the depth as positive z, which is compared with the viewport's z below. The
  // projected x and y run from -1 to 1, so adding 1 and halving brings them to the viewport's 0 to
  // 1.
  const Vector3 view = Math::MultiplyPoint3x4(cam->worldToCameraMatrix(), world);
  const Vector3 clip = Math::MultiplyPoint(cam->projectionMatrix(), view);
  const Vector3 v = cam->WorldToViewportPoint(world);
  EXPECT_NEAR((clip.x + 1.f) * 0.5f, v.x, 1e-4f);
  EXPECT_NEAR((clip.y + 1.f) * 0.5f, v.y, 1e-4f);
  EXPECT_NEAR(view.z, v.z, 1e-4f);
}

}  // namespace
}  // namespace Engine
