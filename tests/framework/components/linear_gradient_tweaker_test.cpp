/*
 * Checks that a LinearGradientTweaker lays its own gradient values over a graphic's material
 * without changing that material. The fixture wires a graphic and a tweaker on an inactive object,
 * and a test activates it, which is when the private copy is made. When the graphic resolves its
 * material for rendering, it goes through the tweaker's GetModifiedMaterial and gets the copy,
 * with each value taken from the tweaker or from the original according to _overrideProperties.
 * The later tests follow the end of a copy when the tweaker is initialized again, cleared or
 * destroyed.
 */
#include "framework/components/linear_gradient_tweaker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.hpp"
#include "engine/player.hpp"
#include "engine/rendering/shader.hpp"

namespace Tarnwick::UIExtensions::Gradient::Runtime {
namespace {

using Engine::Color;
using P = GradientProperties;

class LinearGradientTweakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Application::SetPlaying(true);
    // The material has no shader, yet it holds the values set below by name, which is all that
    // Read() needs.
    gradient = Engine::Material::Create(static_cast<Engine::Shader*>(nullptr));
    gradient->SetName("gradient");
    gradient->SetColor("_ColorTop", Color(0.1f, 0.2f, 0.3f, 1.f));
    gradient->SetColor("_ColorBottom", Color(0.4f, 0.5f, 0.6f, 1.f));
    gradient->SetFloat("_GradientAngle", 45.f);
    gradient->SetFloat("_TopOffset", 0.1f);
    gradient->SetFloat("_BottomOffset", 0.2f);
    gradient->SetFloat("_Exponent", 3.f);
    object = Engine::SceneObject::Create("button");
    // Kept inactive so that the tweaker does not wake inside AddComponent, before its graphic and
    // values are in place. Each test can still change the setup before it activates the object.
    object->SetActive(false);
    graphic = object->AddComponent<Engine::UI::Graphic>();
    graphic->SetMaterial(gradient);
    tweaker = object->AddComponent<LinearGradientTweaker>();
    tweaker->_graphic = graphic;
    // All six values differ from those of the gradient material, for example an angle of 180
    // against 45, so a check can tell which side a value came from.
    tweaker->_topColor = Color(1.f, 0.f, 0.f, 1.f);
    tweaker->_bottomColor = Color(0.f, 0.f, 1.f, 1.f);
    tweaker->_gradientAngle = 180.f;
    tweaker->_topOffset = 0.7f;
    tweaker->_bottomOffset = 0.8f;
    tweaker->_exponent = 2.f;
  }

  // The six values in the tweaker's order: top, bottom, angle, top offset, bottom offset, exponent.
  struct Values {
    Color top, bottom;
    float angle, topOffset, bottomOffset, exponent;
  };
  // Fills the struct by position, so the reads must stay in the order of its fields.
  static Values Read(const Engine::Material& m) {
    return {m.GetColor("_ColorTop"),      m.GetColor("_ColorBottom"),   m.GetFloat("_GradientAngle"),
            m.GetFloat("_TopOffset"),     m.GetFloat("_BottomOffset"), m.GetFloat("_Exponent")};
  }

  Engine::Material* gradient = nullptr;
  Engine::SceneObject* object = nullptr;
  Engine::UI::Graphic* graphic = nullptr;
  LinearGradientTweaker* tweaker = nullptr;
};

TEST_F(LinearGradientTweakerTest, WakingMakesAPrivateCopyAndMarksTheMaterialDirty) {
  // Marks made during the setup are already in this count, so the test compares a difference and
  // not a total.
  const int dirtyBefore = graphic->materialDirtyCount();
  object->SetActive(true);
  Engine::Material* copy = tweaker->overrideMaterial();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, gradient);
  EXPECT_EQ(tweaker->overrideGraphic(), graphic);
  EXPECT_EQ(tweaker->targetOriginalMaterial(), gradient);
  EXPECT_EQ(graphic->materialDirtyCount(), dirtyBefore + 1);

  // The copy becomes the rendered material when the graphic is rebuilt; waking alone marks it
  // dirty.
  graphic->Rebuild();
  EXPECT_EQ(graphic->renderedMaterial(), copy);
  const Values v = Read(*copy);
  // _overrideProperties has not been touched, and its default takes all six values from the
  // tweaker.
  EXPECT_EQ(v.top, tweaker->_topColor);
  EXPECT_EQ(v.bottom, tweaker->_bottomColor);
  EXPECT_EQ(v.angle, 180.f);
  EXPECT_EQ(v.topOffset, 0.7f);
  EXPECT_EQ(v.bottomOffset, 0.8f);
  EXPECT_EQ(v.exponent, 2.f);
  EXPECT_EQ(Read(*gradient).angle, 45.f) << "the shared material is untouched";
}

TEST_F(LinearGradientTweakerTest, PropertiesNotChosenComeFromTheOriginal) {
  object->SetActive(true);
  const Values own = {tweaker->_topColor,  tweaker->_bottomColor,  tweaker->_gradientAngle,
                      tweaker->_topOffset, tweaker->_bottomOffset, tweaker->_exponent};
  const Values original = Read(*gradient);
  // The position in this list is the number compared with "chosen" below, so the order must match
  // the six checks.
  const std::vector<P> flags{P::TopColor, P::BottomCollor, P::AngleDirection, P::TopOffset, P::BottomOffset,
                             P::Exponent};
  for (std::size_t chosen = 0; chosen < flags.size(); ++chosen) {
    SCOPED_TRACE(testing::Message() << "chosen " << static_cast<int>(flags[chosen]));
    // A new flag takes effect at the next material request, without initializing again. With
    // AngleDirection chosen, the angle is the tweaker's 180 while the top offset is the original
    // 0.1, so a value written in an earlier turn must not linger.
    tweaker->_overrideProperties = flags[chosen];
    const Values v = Read(*graphic->materialForRendering());
    EXPECT_EQ(v.top, (chosen == 0 ? own : original).top);
    EXPECT_EQ(v.bottom, (chosen == 1 ? own : original).bottom);
    EXPECT_EQ(v.angle, (chosen == 2 ? own : original).angle);
    EXPECT_EQ(v.topOffset, (chosen == 3 ? own : original).topOffset);
    EXPECT_EQ(v.bottomOffset, (chosen == 4 ? own : original).bottomOffset);
    EXPECT_EQ(v.exponent, (chosen == 5 ? own : original).exponent);
  }
  tweaker->_overrideProperties = P::None;
  const Values none = Read(*graphic->materialForRendering());
  EXPECT_EQ(none.top, original.top);
  EXPECT_EQ(none.exponent, original.exponent);
}

TEST_F(LinearGradientTweakerTest, WithoutAGraphicNothingIsOverridden) {
  // The reference has to go before activation, because waking is when the tweaker looks for its
  // graphic.
  tweaker->_graphic.Reset();
  object->SetActive(true);
  EXPECT_EQ(tweaker->overrideMaterial(), nullptr);
  EXPECT_EQ(graphic->materialForRendering(), gradient);
  // With no override in place, the material passed in comes back unchanged.
  EXPECT_EQ(tweaker->GetModifiedMaterial(gradient), gradient);
}

TEST_F(LinearGradientTweakerTest, OnlyARunningGameMakesTheOverride) {
  // Undoes the setting made in SetUp, and has to do so before the object wakes.
  Engine::Application::SetPlaying(false);
  object->SetActive(true);
  EXPECT_EQ(tweaker->overrideMaterial(), nullptr);
}

TEST_F(LinearGradientTweakerTest, DestroyingTheComponentDestroysItsCopy) {
  object->SetActive(true);
  // A Ref turns false once its object is destroyed, so the copy can be checked afterwards without
  // touching a dead pointer.
  Engine::Ref<Engine::Material> copy = tweaker->overrideMaterial();
  ASSERT_TRUE(copy);
  Engine::Destroy(tweaker);
  // The frame lets the destruction be carried out before the checks. The copy goes with its
  // component, while the original stays alive and is what the graphic renders with again.
  Engine::Player::Current().RunFrame();
  EXPECT_FALSE(copy);
  EXPECT_FALSE(gradient->destroyed());
  EXPECT_EQ(graphic->materialForRendering(), gradient);
}

TEST_F(LinearGradientTweakerTest, ClearAndInitializeAgain) {
  object->SetActive(true);
  Engine::Ref<Engine::Material> first = tweaker->overrideMaterial();
  // The tweaker already has a copy from waking. The old one is gone as soon as this call returns,
  // with no frame run in between.
  tweaker->InitializeOverride();
  EXPECT_FALSE(first) << "a copy made before is not left behind";
  ASSERT_NE(tweaker->overrideMaterial(), nullptr);

  Engine::Ref<Engine::Material> second = tweaker->overrideMaterial();
  // Clearing forgets the graphic and the original as well as the copy, so the tweaker then passes
  // materials through unchanged.
  tweaker->ClearOverride();
  EXPECT_FALSE(second);
  EXPECT_EQ(tweaker->overrideGraphic(), nullptr);
  EXPECT_EQ(tweaker->targetOriginalMaterial(), nullptr);
  EXPECT_EQ(tweaker->GetModifiedMaterial(gradient), gradient);
}

// Asks the tweaker for a new override while the graphic is being rebuilt.
class Reinitializer : public Engine::Component, public Engine::UI::IMaterialModifier {
 public:
  LinearGradientTweaker* tweaker = nullptr;
  // Hands the material on as it came, so its one effect is the call made in the middle of the
  // rebuild.
  Engine::Material* GetModifiedMaterial(Engine::Material* base) override {
    tweaker->InitializeOverride();
    return base;
  }
};

TEST_F(LinearGradientTweakerTest, NoDirtyMarkWhileGraphicsAreRebuilt) {
  object->SetActive(true);
  object->AddComponent<Reinitializer>()->tweaker = tweaker;
  // Taken after activation, so the mark from waking is already counted and any increase would come
  // from the rebuild.
  const int dirty = graphic->materialDirtyCount();
  graphic->Rebuild();
  EXPECT_EQ(graphic->materialDirtyCount(), dirty);
  // The rebuilding state must end with Rebuild, or later changes would still be treated as made
  // during one.
  EXPECT_FALSE(Engine::UI::Graphic::IsRebuildingGraphics());
}

TEST(GradientProperties, FlagValues) {
  const Engine::TypeInfo& type = Engine::TypeOf<GradientProperties>();
  // Compares names, numbers and order together. The single flags are separate bits from 2 to 64,
  // and All is -1, which has every bit set and so contains each of them: -1 & 64 is 64.
  const std::vector<std::pair<std::string, std::int64_t>> expected{
      {"None", 0},       {"TopColor", 2},      {"BottomCollor", 4}, {"AngleDirection", 8},
      {"TopOffset", 16}, {"BottomOffset", 32}, {"Exponent", 64},    {"All", -1}};
  EXPECT_EQ(type.enumValues, expected);
}

}  // namespace
}  // namespace Tarnwick::UIExtensions::Gradient::Runtime
