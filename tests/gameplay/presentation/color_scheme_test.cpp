/*
 * Checks how a color scheme is loaded, written into materials and the global fog settings, and
 * read back from them. The content tests write JSON assets to a temporary folder and point the
 * content loader at it, so data runs from the file's text through the loaded scheme into the
 * material a test then looks at. Other tests build overrides in memory to check copying, refused
 * values and the choices offered from a shader. The last one loads the project's bundled schemes
 * and holds each override against its material's shader. The content folder and the fog are shared
 * state, so a test sets them before it relies on them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content.hpp"
#include "engine/errors.hpp"
#include "engine/rendering/render_settings.hpp"
#include "engine/rendering/shader.hpp"
#include "engine/scene.hpp"
#include "gameplay/presentation/color_scheme.hpp"

namespace {

namespace Schemes = Game::Scripts::Runtime::ColorSchemes;
using Engine::Color;
using Engine::FogMode;
using Engine::RenderSettings;
namespace fs = std::filesystem;

// Every test gets a folder named after itself, so the assets of one can't be found by another.
class ColorSchemeContent : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("schemes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    // The folder has to be set before the first load, as the tests name assets by paths relative
    // to it.
    Engine::Content::SetFolder(dir_);
    // The shader declares two colours, a texture and a range, so overrides of either kind find a
    // property here.
    Write("shaders/lit", R"({"type": "Engine.Shader", "fields": {"properties": [
        {"name": "_Color", "type": "Color", "description": "Tint"},
        {"name": "_MainTex", "type": "Texture", "description": "Albedo"},
        {"name": "_Glossiness", "type": "Range"},
        {"name": "_RimColor", "type": "Color", "description": "Rim"}]}})");
    // Ground starts from grey and black, values that no scheme below writes, so a change or its
    // absence shows. Walls carries no values of its own.
    Write("materials/ground", R"({"type": "Engine.Material", "name": "Ground", "fields": {"shader": {"asset": "shaders/lit"},
        "colors": [{"name": "_Color", "value": [0.5, 0.5, 0.5, 1]}, {"name": "_RimColor", "value": [0, 0, 0, 1]}]}})");
    Write("materials/walls", R"({"type": "Engine.Material", "name": "Walls", "fields": {"shader": {"asset": "shaders/lit"}}})");
    Write("textures/sand", R"({"type": "Engine.Texture2D", "fields": {"width": 4, "height": 4}})");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The path is given without its extension, in the same form that Load takes.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((dir_ / path).parent_path());
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(dir_ / (path + ".json")) << text;
  }
  // The tests rely on getting the same object for the same path each time: the scheme writes into
  // a material, and the test loads it again to see the result.
  static Engine::Material* Material(const char* path) { return Engine::Content::Load<Engine::Material>(path); }
  fs::path dir_;
};

// Ground has two entries, the first writing red and a blue rim, the last writing green. Between
// them stand an entry without a material and one that gives Walls a texture. The fog is enabled in
// linear mode, so all parts of a scheme have something to do.
const char* kTwoEntriesForOneMaterial = R"({"type": "Game.Scripts.Runtime.ColorSchemes.ColorScheme", "fields": {
  "_materialOverrides": [
    {"_material": {"asset": "materials/ground"}, "_propertyOverrides": [
      {"type": "Game.Scripts.Runtime.ColorSchemes.ColorOverride", "fields": {"_shaderPropertyPath": "_Color", "_value": [1, 0, 0, 1]}},
      {"type": "Game.Scripts.Runtime.ColorSchemes.ColorOverride", "fields": {"_shaderPropertyPath": "_RimColor", "_value": [0, 0, 1, 1]}}]},
    {"_material": null, "_propertyOverrides": [
      {"type": "Game.Scripts.Runtime.ColorSchemes.ColorOverride", "fields": {"_shaderPropertyPath": "_Color", "_value": [0, 1, 1, 1]}}]},
    {"_material": {"asset": "materials/walls"}, "_propertyOverrides": [
      {"type": "Game.Scripts.Runtime.ColorSchemes.TextureOverride", "fields": {"_shaderPropertyPath": "_MainTex", "_value": {"asset": "textures/sand"}}}]},
    {"_material": {"asset": "materials/ground"}, "_propertyOverrides": [
      {"type": "Game.Scripts.Runtime.ColorSchemes.ColorOverride", "fields": {"_shaderPropertyPath": "_Color", "_value": [0, 1, 0, 1]}}]}],
  "_fogOverride": {"_overrideType": "Enable", "_mode": "Linear", "_start": 5, "_end": 50}}})";

TEST_F(ColorSchemeContent, EntriesWriteInListOrderSoTheLaterOneWinsAndEntriesWithoutAMaterialAreSkipped) {
  Write("schemes/dusk", kTwoEntriesForOneMaterial);
  auto* scheme = Engine::Content::Load<Schemes::ColorScheme>("schemes/dusk");
  // The fog is switched off first, so that finding it still off after the materials are applied
  // proves something.
  RenderSettings::SetFog(false);
  scheme->ApplySchemeMaterials();
  Engine::Material* ground = Material("materials/ground");
  // Ground's colour goes from grey to red with the first entry and to green with the last.
  EXPECT_EQ(ground->GetColor("_Color"), Color(0, 1, 0, 1)) << "the later entry wins";
  EXPECT_EQ(ground->GetColor("_RimColor"), Color(0, 0, 1, 1)) << "written only by the first entry";
  EXPECT_EQ(Material("materials/walls")->GetTexture("_MainTex"), Engine::Content::Load("textures/sand"));
  EXPECT_FALSE(RenderSettings::fog()) << "materials only";

  // The list follows the entries: a material with two entries is named twice, and the entry
  // without one adds nothing.
  std::vector<std::string> used;
  for (const Engine::Material* m : scheme->GetUsedMaterials()) used.push_back(m->name());
  EXPECT_EQ(used, (std::vector<std::string>{"Ground", "Walls", "Ground"}));

  // This is the full application, materials and fog together; the end distance of 50 comes from
  // the file.
  scheme->ApplyScheme();
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogEndDistance(), 50.f);
}

TEST_F(ColorSchemeContent, LoadingValuesReadsTheMaterialsBackIntoTheScheme) {
  Write("schemes/dusk", kTwoEntriesForOneMaterial);
  auto* scheme = Engine::Content::Load<Schemes::ColorScheme>("schemes/dusk");
  // The material is changed behind the scheme's back, to a colour that neither of its entries
  // holds.
  Material("materials/ground")->SetColor("_Color", Color(0.25f, 0.5f, 0.75f, 1));
  scheme->LoadValues();
  // This value was red in the file, so the new colour can only have come from the material.
  const auto& first = scheme->_materialOverrides[0]._propertyOverrides[0];
  EXPECT_EQ(Engine::FromValue<Color>(first->Value()), Color(0.25f, 0.5f, 0.75f, 1));
  const auto& skipped = scheme->_materialOverrides[1]._propertyOverrides[0];
  EXPECT_EQ(Engine::FromValue<Color>(skipped->Value()), Color(0, 1, 1, 1)) << "no material, nothing read";
}

TEST_F(ColorSchemeContent, TheManagerAppliesItsSchemesMaterialsWhenEnabledButNotTheFog) {
  Write("schemes/dusk", kTwoEntriesForOneMaterial);
  RenderSettings::SetFog(false);
  // The component is added while it has no scheme, so being enabled with none must do no harm.
  auto* manager = Engine::SceneObject::Create("Scheme")->AddComponent<Schemes::ColorSchemesManager>();  // none yet
  // It is disabled before the scheme is assigned, so that enabling it again is what applies the
  // scheme. The grey seen in between shows that the assignment alone writes nothing.
  manager->SetEnabled(false);
  manager->_scheme = Engine::Content::Load<Schemes::ColorScheme>("schemes/dusk");
  EXPECT_EQ(Material("materials/ground")->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
  manager->SetEnabled(true);
  EXPECT_EQ(Material("materials/ground")->GetColor("_Color"), Color(0, 1, 0, 1));
  EXPECT_FALSE(RenderSettings::fog());
}

// The fog settings a case starts from, and what Apply leaves.
struct FogCase {
  // The name goes into each failure message, as all cases share the same checks.
  std::string name;
  Schemes::FogOverride fog;
  Engine::FogSettings after;
};

TEST(FogOverride, WritesOnlyWhatItsTypeAndModeCallFor) {
  // Every starting value differs from the one the override carries, so a field written by mistake
  // can't pass unnoticed.
  Engine::FogSettings start;
  start.fog = true;
  start.fogColor = Color(0.1f, 0.1f, 0.1f, 1);
  start.fogMode = FogMode::Exponential;
  start.fogDensity = 0.5f;
  start.fogStartDistance = 7.f;
  start.fogEndDistance = 9.f;
  // All fields are filled whatever the type and mode, including those that the case should leave
  // alone.
  auto fog = [](Schemes::FogOverride::EnableType type, FogMode mode) {
    Schemes::FogOverride f;
    f._overrideType = type;
    f._mode = mode;
    f._color = Color(0.9f, 0.8f, 0.7f, 1);
    f._density = 0.03f;
    f._start = 10.f;
    f._end = 100.f;
    return f;
  };
  // The expected result is the start with one change applied, so a case lists only the fields it
  // expects to be written.
  auto with = [&](auto change) {
    Engine::FogSettings s = start;
    change(s);
    return s;
  };
  using Type = Schemes::FogOverride::EnableType;
  // A type outside the enum counts as not overridden. Linear writes the two distances and leaves
  // the density at 0.5, though the override holds 0.03. Exponential squared writes the density and
  // leaves the distances at 7 and 9. Disabling touches nothing but the switch.
  const std::vector<FogCase> cases = {
      {"not overridden", fog(Type::NotOverride, FogMode::Linear), start},
      {"unknown type", fog(static_cast<Type>(7), FogMode::Linear), start},
      {"disabled", fog(Type::Disable, FogMode::Linear), with([](auto& s) { s.fog = false; })},
      {"linear", fog(Type::Enable, FogMode::Linear), with([](auto& s) {
         s.fogColor = Color(0.9f, 0.8f, 0.7f, 1);
         s.fogMode = FogMode::Linear;
         s.fogStartDistance = 10.f;
         s.fogEndDistance = 100.f;
       })},
      {"exponential squared", fog(Type::Enable, FogMode::ExponentialSquared), with([](auto& s) {
         s.fogColor = Color(0.9f, 0.8f, 0.7f, 1);
         s.fogMode = FogMode::ExponentialSquared;
         s.fogDensity = 0.03f;
       })},
  };
  for (const auto& c : cases) {
    // The settings are global, so each case starts by putting them back; otherwise it would
    // inherit what the one before it wrote.
    RenderSettings::SetFogSettings(start);
    c.fog.Apply();
    const Engine::FogSettings& now = RenderSettings::fogSettings();
    EXPECT_EQ(now.fog, c.after.fog) << c.name;
    EXPECT_EQ(now.fogColor, c.after.fogColor) << c.name;
    EXPECT_EQ(now.fogMode, c.after.fogMode) << c.name;
    EXPECT_EQ(now.fogDensity, c.after.fogDensity) << c.name;
    EXPECT_EQ(now.fogStartDistance, c.after.fogStartDistance) << c.name;
    EXPECT_EQ(now.fogEndDistance, c.after.fogEndDistance) << c.name;
  }
}

TEST(MaterialOverride, ACopyHasItsOwnOverridesOfTheSameKinds) {
  Schemes::MaterialOverride original;
  auto* texture = Engine::Texture2D::Create(2, 2);
  auto colour = std::make_shared<Schemes::ColorOverride>();
  colour->_shaderPropertyPath = "_RimColor";
  auto tex = std::make_shared<Schemes::TextureOverride>();
  tex->_value = texture;
  // The empty slot in the middle has to survive the copy in its place, or the later overrides
  // would move up by one.
  original._propertyOverrides = {colour, nullptr, tex};

  // The overrides are held by shared pointers, and copying the pointers alone would leave both
  // entries editing the same objects. The copy has to make new ones, each of its original's actual
  // kind.
  Schemes::MaterialOverride copy = original;
  ASSERT_EQ(copy._propertyOverrides.size(), 3u);
  EXPECT_NE(copy._propertyOverrides[0], colour);
  // Types are compared by address, which tells the exact kind and would not accept a common base.
  EXPECT_EQ(&copy._propertyOverrides[0]->GetType(), &Schemes::ColorOverride::StaticType());
  EXPECT_EQ(copy._propertyOverrides[0]->_shaderPropertyPath, "_RimColor");
  EXPECT_EQ(copy._propertyOverrides[1], nullptr);
  EXPECT_EQ(&copy._propertyOverrides[2]->GetType(), &Schemes::TextureOverride::StaticType());
  EXPECT_EQ(Engine::FromValue<Engine::Ref<Engine::Texture>>(copy._propertyOverrides[2]->Value()).Get(), texture);

  // Writing to the copy is the real proof of separation: the original must keep its red.
  copy._propertyOverrides[0]->SetValue(Engine::ToValue(Color(0, 0, 1, 1)));
  EXPECT_EQ(colour->_value, Color(1, 0, 0, 1)) << "red by default, untouched by the copy";
  // Each kind refuses the other's value by throwing, and does so before its own value is touched.
  EXPECT_THROW(colour->SetValue(Engine::ToValue(Engine::Ref<Engine::Texture>(texture))), Engine::InvalidCastError);
  EXPECT_THROW(tex->SetValue(Engine::ToValue(Color(0, 0, 1, 1))), Engine::InvalidCastError);
  EXPECT_EQ(tex->_value.Get(), texture) << "a refused value changes nothing";
}

TEST(PropertyOverride, ChoicesListThePaletteShadersPropertiesOfTheOverridesKind) {
  Schemes::ColorOverride colour;
  // Without a palette there is no list at all, which is different from a list with nothing in it.
  EXPECT_FALSE(colour.PropertyValues().has_value()) << "no palette";
  auto* shader = Engine::Asset::CreateInstance<Engine::Shader>();
  shader->AddProperty("_Color", Engine::ShaderPropertyType::Color, Engine::ShaderPropertyFlags::None, "Tint");
  shader->AddProperty("_MainTex", Engine::ShaderPropertyType::Texture, Engine::ShaderPropertyFlags::None, "Albedo");
  shader->AddProperty("_Rim", Engine::ShaderPropertyType::Color);
  Schemes::MaterialOverride entry;
  entry._material = Engine::Material::Create(shader);
  auto texture = std::make_shared<Schemes::TextureOverride>();
  entry._propertyOverrides = {std::make_shared<Schemes::ColorOverride>(), texture};
  // The overrides know nothing of their entry's material until this call hands it down. Without it
  // they would offer no choices, like the lone override above.
  entry.OnValidate();

  const auto colours = entry._propertyOverrides[0]->PropertyValues();
  ASSERT_TRUE(colours.has_value());
  // Of the shader's three properties only the two colours qualify, and they keep the shader's
  // order.
  ASSERT_EQ(colours->size(), 2u);
  // The label adds the description for the reader, while the value is the bare name that gets
  // stored in the override.
  EXPECT_EQ((*colours)[0].label, "_Color : Tint");
  EXPECT_EQ((*colours)[0].value, "_Color");
  EXPECT_EQ((*colours)[1].value, "_Rim");
  const auto textures = texture->PropertyValues();
  ASSERT_EQ(textures->size(), 1u);
  EXPECT_EQ((*textures)[0].value, "_MainTex");
  // The shader has three properties, so its valid indices are 0 to 2, and 3 is the first one past
  // the end.
  EXPECT_FALSE(texture->IsValidProperty(3)) << "outside the shader";
  EXPECT_FALSE(texture->IsValidProperty(-1));

  entry._material->SetName("Ground");
  // The match is on the exact name, case included. An entry without a material matches nothing,
  // not even an empty name.
  EXPECT_TRUE(entry.IsMatch("Ground"));
  EXPECT_FALSE(entry.IsMatch("ground"));
  EXPECT_FALSE(Schemes::MaterialOverride{}.IsMatch(""));
}

// The bundled schemes load, and every property they write is one their
// material's shader declares, of the override's kind.
TEST(BundledColorSchemes, WriteOnlyPropertiesTheirMaterialsDeclare) {
  // The folder is taken from the environment, or else from the working directory, so without the
  // variable the test has to be run from the project's root.
  const auto content = fs::path(std::getenv("TW_SOURCE_DIR") ? std::getenv("TW_SOURCE_DIR") : ".") / "content";
  Engine::Content::SetFolder(content);
  int schemes = 0;
  for (const auto& file : fs::directory_iterator(content / "color_schemes")) {
    // The loader wants the path without its extension, so only the stem of the file name is used.
    const std::string path = "color_schemes/" + file.path().stem().string();
    auto* scheme = Engine::Content::Load<Schemes::ColorScheme>(path);
    ++schemes;
    ASSERT_FALSE(scheme->_materialOverrides.empty()) << path;
    for (auto& entry : scheme->_materialOverrides) {
      ASSERT_NE(entry.Material(), nullptr) << path;
      // This passes the material to the overrides, which IsValidProperty below depends on to know
      // the shader.
      entry.OnValidate();
      const Engine::Shader* shader = entry.Material()->shader();
      ASSERT_NE(shader, nullptr) << path;
      for (const auto& property : entry._propertyOverrides) {
        ASSERT_NE(property, nullptr) << path;
        // A name the shader lacks gives an index that IsValidProperty refuses, so one check covers
        // both a misspelt property and one of the wrong kind.
        const int index = shader->FindPropertyIndex(property->_shaderPropertyPath);
        EXPECT_TRUE(property->IsValidProperty(index)) << path << ": " << property->_shaderPropertyPath;
      }
    }
    // A bundled scheme has to say whether fog is on or off; leaving it open would let the fog of
    // whatever was shown before carry over.
    EXPECT_NE(scheme->_fogOverride._overrideType, Schemes::FogOverride::EnableType::NotOverride) << path;
  }
  // An empty folder would pass every check in the loop without running one, so a least number of
  // schemes is required.
  EXPECT_GE(schemes, 3);
}

}  // namespace
