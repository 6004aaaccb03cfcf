/*
 * Checks two layout components: one anchors a rectangle to the screen's safe area, the other turns
 * a world-space label according to its camera. The fitter computes its anchors as soon as it is
 * added, and enabled fitters do so again when a static switch shared between them changes, so
 * those tests run no frame. Labels choose their camera and turn during a frame, so their tests
 * build the label first and then run frames.
 */
#include <gtest/gtest.h>

#include "engine/camera.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/world.hpp"
#include "binding/components/safe_area_fitter.hpp"
#include "binding/components/world_ui.hpp"

namespace {

using namespace Tarnwick::Components::Runtime;
using Engine::Vector2;

class SafeArea : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& settings = Engine::Player::Current().settings();
    settings.screenWidth = 1080;
    settings.screenHeight = 2400;
    Engine::Screen::SetSafeArea({0, 90, 1080, 2250});
  }
  SafeAreaFitter* MakeFitter() {
    Engine::SceneObject* o = Engine::SceneObject::Create("safe");
    // The rectangle goes on first because the fitter, given no target, takes the one on its own
    // object and fits at once.
    rect = o->AddComponent<Engine::UI::RectTransform>();
    return o->AddComponent<SafeAreaFitter>();
  }
  Engine::UI::RectTransform* rect = nullptr;
};

TEST_F(SafeArea, AnchorsFollowTheSafeAreaAndTheBottomSwitch) {
  SafeAreaFitter* fitter = MakeFitter();
  EXPECT_EQ(fitter->m_target.Get(), rect) << "an empty target is the fitter's own rectangle";
  // The safe area starts 90 pixels up and is 2250 high: 90 / 2400 = 0.0375 and 2340 / 2400 =
  // 0.975. With the bottom switched off, the lower edge drops to 0 and the upper one stays.
  EXPECT_EQ(rect->anchorMin, Vector2(0.f, 0.0375f));
  EXPECT_EQ(rect->anchorMax, Vector2(1.f, 0.975f));
  SafeAreaFitter::SetIsUpdateBottomArea(false);
  EXPECT_EQ(rect->anchorMin, Vector2(0.f, 0.f)) << "enabled fitters refit at once";
  EXPECT_EQ(rect->anchorMax, Vector2(1.f, 0.975f));
  EXPECT_EQ(fitter->lastUpdatedBottomArea(), false);
}

TEST_F(SafeArea, TheSwitchNotifiesOnlyOnAChange) {
  int changes = 0;
  SafeAreaFitter::onChangedUpdatingBottomArea.Add([&] { ++changes; });
  EXPECT_TRUE(SafeAreaFitter::IsUpdateBottomArea());
  SafeAreaFitter::SetIsUpdateBottomArea(false);
  SafeAreaFitter::SetIsUpdateBottomArea(false);
  EXPECT_EQ(changes, 1);
}

TEST_F(SafeArea, ADisabledFitterRefitsOnlyWhenTheSwitchChanged) {
  SafeAreaFitter* fitter = MakeFitter();
  fitter->SetEnabled(false);
  SafeAreaFitter::SetIsUpdateBottomArea(false);
  EXPECT_EQ(rect->anchorMin, Vector2(0.f, 0.0375f)) << "disabled: not refitted";
  fitter->SetEnabled(true);
  EXPECT_EQ(rect->anchorMin, Vector2(0.f, 0.f));

  // A marker that no fit on this screen would produce: if enabling refitted the rectangle, the
  // marker would be overwritten.
  rect->anchorMin = Vector2(0.3f, 0.3f);
  fitter->SetEnabled(false);
  fitter->SetEnabled(true);
  EXPECT_EQ(rect->anchorMin, Vector2(0.3f, 0.3f)) << "no change of the switch, no refit";
}

TEST_F(SafeArea, AScreenWithoutPixelsFitsNothing) {
  // Set before the fitter is made, since it fits on being added. A share of a zero width has no
  // value, so the anchors stay at the centre.
  Engine::Player::Current().settings().screenWidth = 0;
  MakeFitter();
  EXPECT_EQ(rect->anchorMin, Vector2(0.5f, 0.5f));
}

class WorldSpace : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::SceneObject* c = Engine::SceneObject::Create("camera");
    c->SetTag("MainCamera");
    camera = c->AddComponent<Engine::Camera>();
    // The yaw keeps an unturned label, whose forward is the z axis, from passing by chance.
    c->transform()->SetRotation(Engine::Math::Euler(0.f, 30.f, 0.f));
  }
  WorldUI* MakeLabel(Engine::Vector3 at, WorldUI::Mode mode) {
    Engine::World::Get().BeginBuild();
    Engine::SceneObject* o = Engine::SceneObject::Create("label");
    o->transform()->SetPosition(at);
    auto* ui = o->AddComponent<WorldUI>();
    ui->_mode = mode;
    Engine::World::Get().EndBuild();
    Engine::Player::Current().RunFrame();
    return ui;
  }
  Engine::Camera* camera = nullptr;
};

TEST_F(WorldSpace, LabelsInFrontAreParallelToTheScreen) {
  const Engine::Vector3 forward = camera->transform()->forward();
  for (const Engine::Vector3 at : {Engine::Vector3(3, 1, 8), Engine::Vector3(-4, 2, 5)}) {
    // For a label in front, the line from its closest point on the camera plane runs along the
    // camera's forward, whatever its sideways offset; for one behind the plane, it runs the other
    // way.
    WorldUI* ui = MakeLabel(at, WorldUI::Mode::LookAtClosestPointAtCameraPlane);
    EXPECT_TRUE(Engine::Math::Approximately(ui->transform()->forward(), forward)) << at.x;
  }
  WorldUI* behind = MakeLabel(-forward * 5.f, WorldUI::Mode::LookAtClosestPointAtCameraPlane);
  EXPECT_TRUE(Engine::Math::Approximately(behind->transform()->forward(), -forward)) << "reversed behind the camera";
}

TEST_F(WorldSpace, LookAtCameraPointsAwayFromTheCamera) {
  camera->transform()->SetPosition({0, 0, -10});
  WorldUI* ui = MakeLabel({10, 0, 0}, WorldUI::Mode::LookAtCamera);
  EXPECT_EQ(ui->camera(), camera);
  // Label minus camera: (10, 0, 0) - (0, 0, -10) = (10, 0, 10).
  EXPECT_TRUE(Engine::Math::Approximately(ui->transform()->forward(), Engine::Math::Normalize({10, 0, 10})));
  camera->transform()->SetPosition({10, 0, 0});
  const Engine::Quaternion before = ui->transform()->rotation();
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(ui->transform()->rotation(), before) << "at the camera there is nothing to face";
}

TEST_F(WorldSpace, TheCameraIsChosenOnceFromTheReference) {
  Engine::World::Get().BeginBuild();
  Engine::SceneObject* o = Engine::SceneObject::Create("label");
  auto* ui = o->AddComponent<WorldUI>();
  // Set inside the build because the camera is picked once, by the end of the first frame; a later
  // change of the reference has no effect on the label.
  ui->_useMainCamera = false;
  Engine::Camera* other = Engine::SceneObject::Create("other")->AddComponent<Engine::Camera>();
  ui->_cameraReference.SetDirectReference(other);
  Engine::World::Get().EndBuild();
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(ui->camera(), other);
  ui->_cameraReference.SetDirectReference(camera);
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(ui->camera(), other) << "never revised";
}

}  // namespace
