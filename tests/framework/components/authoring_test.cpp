// The components and engine assets of these helpers can be authored in content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/animator.hpp"
#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/rendering/material.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/settings.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/components/framerate_adjuster.hpp"
#include "framework/components/linear_gradient_tweaker.hpp"
#include "framework/components/set_parameter.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Points content loading at a folder the tests fill themselves, so an asset id such as
// "materials/red" resolves to a file made by Write().
class AuthoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(Engine::Application::persistentDataPath()) / "content";
    Engine::Content::SetFolder(dir);
  }
  // Takes an asset id without its extension: "shaders/lit" becomes shaders/lit.json under the
  // content folder. The parent folder is created first because an ofstream does not create
  // directories, and the unnamed stream closes at the end of its statement, so the file is
  // complete before anything loads it.
  void Write(const std::string& path, const json& j) {
    fs::create_directories((dir / path).parent_path());
    std::ofstream(dir / (path + ".json")) << j.dump(2);
  }
  fs::path dir;
};

TEST_F(AuthoringTest, MaterialsShadersAndRenderers) {
  Write("shaders/lit", {{"type", "Engine.Shader"},
                        {"fields",
                         {{"properties",
                           {{{"name", "_Color"}, {"type", "Color"}, {"flags", "MainColor"}},
                            {{"name", "_MainTex"}, {"type", "Texture"}, {"flags", "MainTexture"}}}}}}});
  Write("textures/white", {{"type", "Engine.Texture2D"}, {"fields", {{"width", 2}, {"height", 2}}}});
  // In these brace lists, pairs that all start with a string become a JSON object, and one more
  // brace level around them makes an array. "colors" is therefore an array with a single entry,
  // whose "value" is the array 1, 0, 0, 1.
  Write("materials/red", {{"type", "Engine.Material"},
                          {"fields",
                           {{"shader", {{"asset", "shaders/lit"}}},
                            {"colors", {{{"name", "_Color"}, {"value", {1, 0, 0, 1}}}}},
                            {"floats", {{{"name", "_Glossiness"}, {"value", 0.5}}}},
                            {"textures", {{{"name", "_MainTex"}, {"value", {{"asset", "textures/white"}}}}}}}}});

  // Loading the material is enough: its shader and texture come in through their "asset"
  // references.
  auto* material = Engine::Content::Load<Engine::Material>("materials/red");
  ASSERT_NE(material->shader(), nullptr);
  EXPECT_EQ(material->shader()->GetPropertyFlags(0), Engine::ShaderPropertyFlags::MainColor);
  EXPECT_EQ(material->GetColor("_Color"), Engine::Color::red());
  // The shader above declares no "_Glossiness", but the material keeps the authored value and
  // gives it back.
  EXPECT_EQ(material->GetFloat("_Glossiness"), 0.5f);
  ASSERT_NE(material->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(material->GetTexture("_MainTex")->width(), 2);

  const json object = {{"name", "crate"},
                       {"components",
                        {{{"type", "Engine.MeshRenderer"},
                          {"fields", {{"sharedMaterials", {{{"asset", "materials/red"}}, nullptr}}}}}}}};
  Engine::SceneObject* crate = Engine::Content::Build(Engine::Content::ParseObject(object, "crate"), nullptr,
                                                      Engine::SceneManager::GetActiveScene());
  auto* renderer = crate->GetComponent<Engine::MeshRenderer>();
  // The null entry keeps its place in the list, so the count stays two and slot 1 is present but
  // empty.
  ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
  // The same pointer as the one loaded above: the reference resolves to the loaded material and
  // not to a second copy.
  EXPECT_EQ(renderer->sharedMaterials()[0].Get(), material);
  EXPECT_EQ(renderer->sharedMaterials()[1].Get(), nullptr);
}

TEST_F(AuthoringTest, AnimatorStatesWithBehavioursAndSmallComponents) {
  // Must come before Build, since the tweaker makes its material copy on waking only while the
  // game is playing, and the last check needs that copy.
  Engine::Application::SetPlaying(true);
  // The "id" 5 on the graphic is what the tweaker's "ref" 5 resolves to, so the number must match
  // in both places. Enum fields such as "_setContext" and "_overrideProperties" are written by
  // name.
  const json object = {
      {"name", "enemy"},
      {"components",
       {{{"type", "Engine.Animator"},
         {"fields",
          {{"parameters", {{{"name", "alert"}, {"type", "Bool"}}}},
           {"states",
            {{{"name", "Idle"}},
             {{"name", "Hunt"},
              {"behaviours",
               {{{"type", "Tarnwick.Components.Runtime.SetParameter"},
                 {"fields",
                  {{"_setContext", "OnStateEnter"},
                   {"_parameterType", "Bool"},
                   {"_parameterName", "alert"},
                   {"_boolValue", true}}}}}}}}}}}},
        {{"type", "Tarnwick.Components.Runtime.FramerateAdjuster"}, {"fields", {{"targetFramerate", 45}}}},
        {{"type", "Engine.UI.Graphic"}, {"id", 5}},
        {{"type", "Tarnwick.UIExtensions.Gradient.Runtime.LinearGradientTweaker"},
         {"fields", {{"_graphic", {{"ref", 5}}}, {"_overrideProperties", "TopColor"}, {"_gradientAngle", 30}}}}}}};
  Engine::SceneObject* enemy = Engine::Content::Build(Engine::Content::ParseObject(object, "enemy"), nullptr,
                                                      Engine::SceneManager::GetActiveScene());
  EXPECT_EQ(Engine::Settings::targetFrameRate(), 45);

  auto* animator = enemy->GetComponent<Engine::Animator>();
  // No frame runs between Play and the check, so entering "Hunt" has to call its behaviour at
  // once. "Idle" carries no behaviour, which leaves "Hunt" as the state that sets "alert".
  animator->Play("Hunt");
  EXPECT_TRUE(animator->GetBool("alert")) << "the authored behaviour woke with its fields";

  using Tarnwick::UIExtensions::Gradient::Runtime::GradientProperties;
  auto* tweaker = enemy->GetComponent<Tarnwick::UIExtensions::Gradient::Runtime::LinearGradientTweaker>();
  EXPECT_EQ(tweaker->_overrideProperties, GradientProperties::TopColor);
  EXPECT_EQ(tweaker->_gradientAngle, 30.f);
  EXPECT_EQ(tweaker->overrideGraphic(), enemy->GetComponent<Engine::UI::Graphic>());
  EXPECT_NE(tweaker->overrideMaterial(), nullptr);
}

}  // namespace
