// Scaling by aspect ratio: the factor of each mode, weight, inversion, the
// cap and its mirror, mask paddings, children as targets, and the
// rectangles that give no factor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "meta/ui/scale_by_screen_shape.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using Game::Scripts::Runtime::UI::ScaleByAspectRatio;
using Mode = ScaleByAspectRatio::AspectRatioType;

// Builds a canvas of a given size, a mask below it and a scaler that measures that canvas, then
// checks the scale the component applies. The axis factors are reference over current size: for a
// 1080 wide reference and a 900 wide canvas, fx is 1080 / 900 = 1.2. The scaler's object starts
// inactive, so a test fills in mode, weight and cap first and then calls Run, which activates it,
// lets time pass and returns the local scale. One test skips Run and calls UpdateRefs directly to
// capture the references.
struct Rig {
  Engine::UI::RectTransform* canvas = nullptr;
  Engine::UI::RectMask2D* mask = nullptr;
  ScaleByAspectRatio* scaler = nullptr;
  Rig(Engine::Vector2 current, Engine::Vector2 reference) {
    auto* canvasObject = Engine::SceneObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Engine::UI::RectTransform>();
    canvas->sizeDelta = current;
    auto* maskObject = Engine::SceneObject::Create("Mask");
    // The mask sits under the canvas and not under the scaler, which matters when references are
    // captured, as masks are then found without being listed.
    maskObject->transform()->SetParent(canvasObject->transform(), false);
    mask = maskObject->AddComponent<Engine::UI::RectMask2D>();
    auto* object = Engine::SceneObject::Create("Scaled");
    object->SetActive(false);
    scaler = object->AddComponent<ScaleByAspectRatio>();
    scaler->_parent = canvas;
    scaler->_refCanvasSize = reference;
    scaler->_refScale = Engine::Vector3(1.f);
  }
  Engine::Vector3 Run() {
    scaler->gameObject()->SetActive(true);
    MetaTests::Frames();
    return scaler->transform()->localScale();
  }
};

// The factor is picked by mode, optionally inverted, blended from 1 by the weight and then limited
// by the cap, with the reference scale of 1 on all axes making the result equal to the factor.
TEST(ScaleByAspectRatio, EachModeScalesByItsFactorWeightedAndCapped) {
  struct Case {
    const char* what;
    Engine::Vector2 current;
    Mode mode;
    float weight, cap;
    bool invert, onlyDecrease;
    float expected;
  };
  const Engine::Vector2 narrow(900.f, 1920.f);   // fx = 1.2, fy = 1
  const Engine::Vector2 squat(1000.f, 1800.f);   // fx = 1.08, fy = 0.9375
  const Engine::Vector2 wide(1350.f, 1920.f);    // fx = 0.8
  // Worked rows: the mirrored one turns 1.2 into 2 - 1.2 = 0.8; half weight gives 1 + (0.8 - 1) *
  // 0.5 = 0.9; inverted gives 1 / 0.8 = 1.25, which needs the cap of 2 to show. Weights are
  // clamped to 0..1, so -1 has no effect and 3 acts as 1.
  for (const Case& c : std::vector<Case>{
           {"width, capped", narrow, Mode::Width, 1.f, 1.f, false, false, 1.f},
           {"width, under a higher cap", narrow, Mode::Width, 1.f, 1.5f, false, false, 1.2f},
           {"width, mirrored under the cap", narrow, Mode::Width, 1.f, 1.f, false, true, 0.8f},
           {"half weight", wide, Mode::Width, 0.5f, 1.f, false, false, 0.9f},
           {"weight below 0 is 0", wide, Mode::Width, -1.f, 1.f, false, false, 1.f},
           {"weight above 1 is 1", wide, Mode::Width, 3.f, 1.f, false, false, 0.8f},
           {"inverted", wide, Mode::Width, 1.f, 2.f, true, false, 1.25f},
           {"height", squat, Mode::Height, 1.f, 2.f, false, false, 0.9375f},
           {"smaller factor", squat, Mode::MinSize, 1.f, 2.f, false, false, 0.9375f},
           {"larger factor", squat, Mode::MaxSize, 1.f, 2.f, false, false, 1.08f},
       }) {
    Engine::Statics::ResetAll();
    Rig rig(c.current, {1080.f, 1920.f});
    rig.scaler->_aspectRatio = c.mode;
    rig.scaler->_weight = c.weight;
    rig.scaler->_maxAxisScale = c.cap;
    rig.scaler->_invertScale = c.invert;
    rig.scaler->_onlyDecrecreaseModifier = c.onlyDecrease;
    const Engine::Vector3 scale = rig.Run();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(scale[axis], c.expected, 1e-5f) << c.what << ", axis " << axis;
  }
}

// Paddings are worked out from the stored reference values, 10 * 1.5 = 15, and not from the mask's
// current padding. That is why mode None can bring back exactly 10.
TEST(ScaleByAspectRatio, MaskPaddingsScaleWithTheFactorAndNoneRestoresThem) {
  Rig rig({720.f, 1920.f}, {1080.f, 1920.f});  // fx = 1.5
  rig.scaler->_aspectRatio = Mode::Width;
  rig.scaler->_maxAxisScale = 2.f;
  rig.scaler->_maskRefs = {{rig.mask, Engine::Vector4(10.f, 0.f, 10.f, 0.f)}};
  rig.Run();
  EXPECT_EQ(rig.mask->padding, Engine::Vector4(15.f, 0.f, 15.f, 0.f));

  // Changed while the component is already active: it picks up new settings in the following
  // frames without being enabled again.
  rig.scaler->_aspectRatio = Mode::None;
  // One axis is above the cap and one below it, which shows the cap works per axis: 1.5 is cut to
  // 1 while 0.5 stays.
  rig.scaler->_refScale = Engine::Vector3(1.5f, 0.5f, 1.f);
  rig.scaler->_maxAxisScale = 1.f;
  MetaTests::Frames();
  EXPECT_EQ(rig.mask->padding, Engine::Vector4(10.f, 0.f, 10.f, 0.f));
  EXPECT_EQ(rig.scaler->transform()->localScale(), Engine::Vector3(1.f, 0.5f, 1.f)) << "the reference, still capped";
}

TEST(ScaleByAspectRatio, SiblingChildrenAllTakeTheOwnersReferenceScale) {
  Rig rig({900.f, 1920.f}, {1080.f, 1920.f});
  rig.scaler->_aspectRatio = Mode::Width;
  rig.scaler->_maxAxisScale = 2.f;
  rig.scaler->_targetType = ScaleByAspectRatio::TargetType::OneSiblingChildren;
  std::vector<Engine::Transform*> children;
  for (const char* name : {"a", "b", "c"}) {
    auto* child = Engine::SceneObject::Create(name);
    child->transform()->SetParent(rig.scaler->transform(), false);
    // A starting scale of 3 tells the two sources apart: from the owner's reference the child ends
    // at 1 * 1.2 = 1.2, from its own scale it would be 3.6.
    child->transform()->SetLocalScale(Engine::Vector3(3.f));
    children.push_back(child->transform());
  }
  rig.Run();
  for (Engine::Transform* child : children)
    EXPECT_NEAR(child->localScale().x, 1.2f, 1e-5f) << child->gameObject()->name();
  EXPECT_EQ(rig.scaler->transform()->localScale(), Engine::Vector3(1.f)) << "the owner itself is not a target";
}

// A zero width or height would divide by zero, and zero references would give a factor of 0 and
// collapse the object. In these cases the component must not write the scale at all.
TEST(ScaleByAspectRatio, AnEmptyRectangleOrUncapturedReferencesLeaveTheScaleAlone) {
  struct Case {
    const char* what;
    Engine::Vector2 current, reference;
  };
  for (const Case& c : std::vector<Case>{{"zero-size rectangle", {0.f, 1920.f}, {1080.f, 1920.f}},
                                          {"zero height", {1080.f, 0.f}, {1080.f, 1920.f}},
                                          {"references never captured", {900.f, 1920.f}, {0.f, 0.f}}}) {
    Engine::Statics::ResetAll();
    Rig rig(c.current, c.reference);
    rig.scaler->_aspectRatio = Mode::MinSize;
    // 0.7 differs from the reference scale of 1, so resetting to the reference would also be
    // noticed.
    rig.scaler->transform()->SetLocalScale(Engine::Vector3(0.7f));
    const Engine::Vector3 scale = rig.Run();
    EXPECT_FALSE(std::isnan(scale.x)) << c.what;
    EXPECT_EQ(scale, Engine::Vector3(0.7f)) << c.what;
  }
}

TEST(ScaleByAspectRatio, CapturingReferencesNeedsAParent) {
  Rig rig({900.f, 1600.f}, {0.f, 0.f});
  rig.mask->padding = Engine::Vector4(4.f);
  rig.scaler->transform()->SetLocalScale(Engine::Vector3(0.5f));
  // Runs on a still inactive object. It copies the parent's size, the scaler's own local scale and
  // the padding of the mask it finds; the mask list was empty before.
  rig.scaler->UpdateRefs();
  EXPECT_EQ(rig.scaler->_refCanvasSize, Engine::Vector2(900.f, 1600.f));
  EXPECT_EQ(rig.scaler->_refScale, Engine::Vector3(0.5f));
  ASSERT_EQ(rig.scaler->_maskRefs.size(), 1u);
  EXPECT_EQ(rig.scaler->_maskRefs[0].Padding, Engine::Vector4(4.f));

  Engine::LogCapture log;
  // Without a parent the capture logs an error and keeps the earlier canvas size instead of
  // overwriting it with zero.
  rig.scaler->_parent.Reset();
  rig.scaler->UpdateRefs();
  EXPECT_TRUE(log.Contains("no parent rectangle", Engine::LogLevel::Error));
  EXPECT_EQ(rig.scaler->_refCanvasSize, Engine::Vector2(900.f, 1600.f)) << "unchanged";
}

}  // namespace
