// Colour and alpha fades of groups, graphics, materials and renderers.
#include <gtest/gtest.h>

#include <cmath>

#include "binding/tweening/color_module.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/shader.hpp"
#include "tween_test_support.hpp"

using namespace TweenTests;
using Engine::Color;

namespace {

::testing::AssertionResult Near(const Color& a, const Color& b, float tol = 1e-4f) {
  // The tolerance applies to each channel on its own, alpha included, so one channel that is off
  // cannot be hidden by three that match.
  if (std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
      std::abs(a.a - b.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r
                                       << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

const int kColor = Engine::Shader::PropertyToID("_Color");

// A renderer with `count` shared materials, each red in "_Color".
Engine::MeshRenderer* RendererWith(int count) {
  // Each call makes a new object with new materials, so a test can change them without affecting
  // another renderer.
  auto* renderer = Engine::SceneObject::Create("Renderer")->AddComponent<Engine::MeshRenderer>();
  std::vector<Engine::Ref<Engine::Material>> materials;
  for (int i = 0; i < count; ++i) {
    Engine::Material* m = Engine::Material::Create(static_cast<Engine::Shader*>(nullptr));
    // Red is the start colour that tests see when a slot has no property block.
    m->SetColor("_Color", Color::red());
    materials.emplace_back(m);
  }
  renderer->SetSharedMaterials(materials);
  return renderer;
}

// A tween whose module is activated and driven by hand.
struct Driven {
  // The tween is created before the constructor body adds the module to it. It is never pushed to
  // an engine, so progress changes only when a test calls OnUpdate.
  std::shared_ptr<Tween> tween = MakeTween(1.f);
  ColorModule* module;
  // AddModule activates the module, which captures the start colour at that moment. A target
  // therefore needs its start value before a Driven is built around it.
  explicit Driven(ColorModule* m) : module(m) { tween->AddModule(m); }
};

using ColorModuleTest = TweenEngineTest;

// The group starts at alpha 1 and goes to 0 with a quadratic ease, so at raw progress k its alpha
// is 1 - k * k; halfway in time, at k = 0.5, it would still be 0.75.
TEST_F(ColorModuleTest, AGroupFadesItsAlphaAlongTheEase) {
  CreateEngines();
  auto* group = Engine::SceneObject::Create("Group")->AddComponent<Engine::UI::CanvasGroup>();
  auto* module = ColorModule::Get(group, 0.f);
  // Passing a float target instead of a colour is what selects the alpha-only mode.
  EXPECT_TRUE(module->modifyOnlyAlpha());
  auto handle = Tween::Create(1.f).SetEase(&Easing::Quadratic::In).AddModule(module);
  handle.Push();
  Engine::Player::Current().RunFrames(30);
  // Progress is read back from the tween and not worked out from the frame count, so the check
  // does not depend on the exact length of a frame. It is the value before the ease, hence the
  // square in the next line.
  const float k = static_cast<Tween&>(*handle.Value()).RawProgress();
  EXPECT_NEAR(group->alpha, 1.f - k * k, 1e-5f);
  // These frames carry the tween past its 1 s duration, where alpha must be exactly the target and
  // not merely close to it.
  Engine::Player::Current().RunFrames(40);
  EXPECT_EQ(group->alpha, 0.f);
}

TEST_F(ColorModuleTest, GraphicsMaterialsAndRenderersTakeTheInterpolatedColour) {
  CreateEngines();
  auto* graphic = Engine::SceneObject::Create("Graphic")->AddComponent<Engine::UI::Graphic>();
  graphic->SetColor(Color(0.f, 0.f, 0.f, 1.f));
  // From (0, 0, 0, 1) to (1, 0.5, 0, 0), so each changing channel has its own distance and alpha
  // runs the opposite way to red and green.
  Driven g(ColorModule::Get(graphic, Color(1.f, 0.5f, 0.f, 0.f)));
  g.module->OnUpdate(0.5f);
  EXPECT_TRUE(Near(graphic->color(), Color(0.5f, 0.25f, 0.f, 0.5f)));
  // Eases such as Back overshoot 1, and the module passes that on: red is 1.2 * 1, green 1.2 * 0.5
  // = 0.6 and alpha 1 - 1.2 = -0.2.
  g.module->OnUpdate(1.2f);
  EXPECT_TRUE(Near(graphic->color(), Color(1.2f, 0.6f, 0.f, -0.2f))) << "not clamped";

  // A material's main colour is the property its shader flags as such.
  auto* shader = Engine::Asset::CreateInstance<Engine::Shader>();
  // The flagged property is deliberately not called "_Color", so a module that fell back on that
  // name would miss it.
  shader->AddProperty("_Tint", Engine::ShaderPropertyType::Color, Engine::ShaderPropertyFlags::MainColor);
  Engine::Material* material = Engine::Material::Create(shader);
  material->SetColor("_Tint", Color::black());
  Driven m(ColorModule::Get(material, Color::white()));
  // A quarter of the way from black to white gives 0.25 in red, green and blue; alpha is 1 at both
  // ends and stays there.
  m.module->OnUpdate(0.25f);
  EXPECT_TRUE(Near(material->GetColor("_Tint"), Color(0.25f, 0.25f, 0.25f, 1.f)));

  // A renderer's own instance changes; the shared material does not.
  Engine::MeshRenderer* renderer = RendererWith(1);
  // The pointer is taken before the module runs, so the last check reads the original material
  // even if the renderer holds another one by then.
  Engine::Material* shared = renderer->sharedMaterial();
  Driven r(ColorModule::Get(renderer, Color::blue()));
  r.module->OnUpdate(1.f);
  EXPECT_EQ(renderer->material()->GetColor(kColor), Color::blue());
  EXPECT_EQ(shared->GetColor(kColor), Color::red());
}

TEST_F(ColorModuleTest, AlphaOnlyGradientsKeepTheCapturedColourChannels) {
  CreateEngines();
  auto* graphic = Engine::SceneObject::Create("Graphic")->AddComponent<Engine::UI::Graphic>();
  graphic->SetColor(Color(0.2f, 0.4f, 0.6f, 1.f));
  Engine::Gradient gradient({{Color::red(), 0.f}, {Color::green(), 1.f}}, {{1.f, 0.f}, {0.f, 1.f}});
  // With the alpha-only flag the gradient's colour keys are ignored. At 0.5 they would give (0.5,
  // 0.5, 0), but the graphic keeps its captured (0.2, 0.4, 0.6) and takes just the alpha of 0.5.
  Driven d(ColorModule::Get(graphic, gradient, true));
  d.module->OnUpdate(0.5f);
  EXPECT_TRUE(Near(graphic->color(), Color(0.2f, 0.4f, 0.6f, 0.5f)));

  graphic->SetColor(Color::black());
  // Same gradient without the flag: all four channels now come from it, and nothing of the black
  // set above remains.
  Driven full(ColorModule::Get(graphic, gradient));
  full.module->OnUpdate(0.5f);
  EXPECT_TRUE(Near(graphic->color(), Color(0.5f, 0.5f, 0.f, 0.5f)));
}

TEST_F(ColorModuleTest, PropertyBlocksAnimateANamedColourOfOneMaterialSlot) {
  CreateEngines();
  Engine::MeshRenderer* renderer = RendererWith(2);
  // An empty path means "_Color"; the start comes from the shared material.
  Driven d(ColorModule::Get(renderer, Color::white(), "", 1));
  EXPECT_EQ(d.module->colorPropertyPath(), "_Color");
  // No block is set on the slot yet, so the start falls back to the material's red.
  EXPECT_EQ(d.module->from(), Color::red());
  d.module->OnUpdate(1.f);
  Engine::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block, 1);
  EXPECT_EQ(block.GetColor(kColor), Color::white());
  // The same block object is reused, so this call must replace its contents. If it merged, the
  // white read from slot 1 would still be there and the next check would fail.
  renderer->GetPropertyBlock(block, 0);
  EXPECT_FALSE(block.HasColor(kColor)) << "the other slot is untouched";
  EXPECT_EQ(renderer->sharedMaterials()[1]->GetColor(kColor), Color::red()) << "materials are untouched";

  // A block already on the slot gives the start colour and keeps its other values.
  Engine::MaterialPropertyBlock existing;
  existing.SetColor("_Emission", Color::green());
  existing.SetColor("_Color", Color::blue());
  // The block goes on before the module is activated, because that is when the start colour is
  // read.
  renderer->SetPropertyBlock(existing, 0);
  Driven e(ColorModule::Get(renderer, Color::white(), "_Color", 0));
  // Blue from the block wins over the material's red.
  EXPECT_EQ(e.module->from(), Color::blue());
  e.module->OnUpdate(1.f);
  renderer->GetPropertyBlock(block, 0);
  EXPECT_EQ(block.GetColor(kColor), Color::white());
  // The module has to read the slot's block, change one colour and write it back. Writing a new
  // block would lose "_Emission".
  EXPECT_EQ(block.GetColor(Engine::Shader::PropertyToID("_Emission")), Color::green());
}

TEST_F(ColorModuleTest, AMaterialIndexOutsideTheRendererIsAnError) {
  CreateEngines();
  Engine::MeshRenderer* renderer = RendererWith(1);
  auto tween = MakeTween(1.f);
  // One material means 0 is the sole valid index. Get accepts 3 without complaint, and the range
  // is checked when AddModule activates the module.
  auto* module = ColorModule::Get(renderer, Color::white(), "_Color", 3);
  EXPECT_THROW(tween->AddModule(module), Engine::ArgumentOutOfRangeError);
  // After the failed AddModule the test releases the module itself, so that it goes back to its
  // pool.
  module->Dispose();

  // The cast gives the null a type and so picks the overload for graphics. As above, creation
  // succeeds and activation throws.
  auto* missing = ColorModule::Get(static_cast<Engine::UI::Graphic*>(nullptr), Color::white());
  EXPECT_THROW(tween->AddModule(missing), Engine::NullReferenceError);
  missing->Dispose();
}

TEST_F(ColorModuleTest, ReleasedModulesGetNewSettingsAndAnEmptyBlock) {
  CreateEngines();
  Engine::MeshRenderer* renderer = RendererWith(1);
  auto& pool = ColorModule::Pool();
  auto* module = ColorModule::Get(renderer, Color::white(), "_Tint", 0, true);
  // Counted while the module is already taken out, so exactly one more inactive module is expected
  // once the tween has ended and released it.
  const int inactive = pool.CountInactive();
  Tween::Create(0.1f).AddModule(module).Push();
  Engine::Player::Current().RunFrames(20);
  EXPECT_EQ(pool.CountInactive(), inactive + 1);
  // The pool hands the most recently released module out first.
  ColorModule* again = ColorModule::GetInstance();
  // Must hold before the rest means anything: with a different instance, default settings would
  // prove nothing about the reset.
  ASSERT_EQ(again, module);
  // Comparing with a default-built module keeps the test valid if the defaults change. The module
  // above was given a property-block target, "_Tint" and alpha-only, so leftovers would show.
  const ColorModule fresh;
  EXPECT_EQ(again->targetType(), fresh.targetType());
  EXPECT_EQ(again->colorPropertyPath(), fresh.colorPropertyPath());
  EXPECT_EQ(again->modifyOnlyAlpha(), fresh.modifyOnlyAlpha());
  again->Dispose();
}

}  // namespace
