// Rendering stand-ins: what game code gives them is what it reads back, and
// content authors them through their field tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/camera.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/rendering/lattice_deformer.hpp"
#include "engine/rendering/light.hpp"
#include "engine/rendering/line_renderer.hpp"
#include "engine/rendering/mesh_filter.hpp"
#include "engine/rendering/render_settings.hpp"
#include "engine/rendering/render_texture.hpp"
#include "engine/virtual_camera.hpp"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty content folder to fill with JSON assets, then builds scene objects that
// refer to them by path. Write assets before anything that refers to them is built or loaded.
class RenderContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Own folder per test: tests run in parallel processes.
    dir_ = fs::path(::testing::TempDir()) / ("render-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    Content::SetFolder(dir_);
  }
  // Deletes the written assets too, so nothing is left for a later run to read.
  void TearDown() override { fs::remove_all(dir_); }
  // The path carries no extension, just as asset references do: "materials/rope" is stored as
  // materials/rope.json. The stream is a temporary, closed at the end of the statement, so the
  // file is complete before the next line can load it.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((dir_ / path).parent_path());
    std::ofstream(dir_ / (path + ".json")) << text;
  }
  // Takes the same route as authored content, so field names and enum strings in the JSON are
  // checked along with the values.
  SceneObject* Build(const std::string& json) {
    return Content::Build(Content::ParseObject(nlohmann::json::parse(json), "test"), nullptr,
                          SceneManager::GetActiveScene());
  }
  fs::path dir_;
};

// Covers both ways in: fields set from content first, then the same component changed from code.
TEST_F(RenderContent, ALineRendererKeepsWhatItWasGiven) {
  Write("materials/rope", R"({"type": "Engine.Material", "name": "Rope", "fields": {"keywords": ["CLIP_ON"]}})");
  SceneObject* object = Build(R"({"name": "Line", "components": [{"type": "Engine.LineRenderer", "fields": {
      "sharedMaterials": [{"asset": "materials/rope"}], "widthMultiplier": 0.25, "alignment": "TransformZ",
      "textureMode": "Tile", "positions": [[0, 0, 0], [0, 1, 0]]}}]})");
  auto* line = object->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vector3(0, 1, 0));
  EXPECT_FLOAT_EQ(line->widthMultiplier, 0.25f);
  EXPECT_EQ(line->alignment, LineAlignment::TransformZ);
  EXPECT_EQ(line->textureMode, LineTextureMode::Tile);
  ASSERT_NE(line->sharedMaterial(), nullptr);
  EXPECT_TRUE(line->sharedMaterial()->IsKeywordEnabled("CLIP_ON"));

  // The count decides how many points the line holds. Of the four given, the fourth is dropped,
  // and reading into five slots fills only three.
  line->SetPositionCount(3);
  const Vector3 given[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  line->SetPositions(given);
  Vector3 read[5]{};
  EXPECT_EQ(line->GetPositions(read), 3) << "only as many as the line has";
  EXPECT_EQ(read[2], Vector3(3, 0, 0));
  // With three points the valid indices are 0 to 2, so 3 is the first one refused.
  EXPECT_THROW(line->SetPosition(3, {}), ArgumentOutOfRangeError);
  // A negative count is taken as zero and does not throw.
  line->SetPositionCount(-1);
  EXPECT_EQ(line->positionCount(), 0);

  // The per-index block, as an animated line texture uses it.
  line->SetPositionCount(2);
  auto* frame = Texture2D::Create(4, 4);
  MaterialPropertyBlock block;
  block.SetTexture("_MainTex", frame);
  // The block is read back into a second object, so the texture must have been stored by the line
  // itself; it is set by name and read by property id, which must name the same slot.
  line->SetPropertyBlock(block, 0);
  MaterialPropertyBlock back;
  line->GetPropertyBlock(back, 0);
  EXPECT_EQ(back.GetTexture(Shader::PropertyToID("_MainTex")), frame);
}

// One object carries three authored components; the render settings stand alone and take effect
// only when loaded near the end.
TEST_F(RenderContent, LatticeMeshFilterLightAndFogAreAuthored) {
  Write("meshes/quad", R"({"type": "Engine.Mesh", "fields": {"vertices": [[0,0,0],[1,0,0],[0,1,0],[1,1,0]],
      "triangles": [0, 2, 1, 1, 2, 3]}})");
  Write("settings/render", R"({"type": "Engine.RenderSettingsAsset", "fields": {"fog": {"fog": true,
      "fogColor": [1, 0, 0, 1], "fogMode": "Linear", "fogStartDistance": 5, "fogEndDistance": 50}}})");
  SceneObject* object = Build(R"({"name": "Rope", "components": [
      {"type": "Engine.LatticeDeformer", "fields": {"resolution": [2, 3, 2]}},
      {"type": "Engine.MeshFilter", "fields": {"sharedMesh": {"asset": "meshes/quad"}}},
      {"type": "Engine.Light", "fields": {"type": "Point", "intensity": 2}}]})");
  auto* lattice = object->GetComponent<LatticeDeformer>();
  EXPECT_EQ(lattice->resolution(), Vector3Int(2, 3, 2));
  // 2 x 3 x 2 points. On each axis they run evenly from -0.5 to 0.5, so the last index of every
  // axis gives the corner (0.5, 0.5, 0.5).
  EXPECT_EQ(lattice->controlPointCount(), 12);
  EXPECT_EQ(lattice->GetControlPoint(1, 2, 1), Vector3(0.5f, 0.5f, 0.5f)) << "a unit grid about the origin";
  lattice->SetControlPoint(0, 1, 1, {7, 8, 9});
  // For (0, 1, 1) the flat index is 0 + 2 * (1 + 3 * 1) = 8: a step in y skips a row of 2, a step
  // in z a layer of 2 * 3.
  EXPECT_EQ(lattice->controlPoints()[0 + 2 * (1 + 3 * 1)], Vector3(7, 8, 9)) << "x fastest, z slowest";
  // The resolution along x is 2, so x = 2 is one past the end.
  EXPECT_THROW(lattice->GetControlPoint(2, 0, 0), ArgumentOutOfRangeError);
  LogCapture log;
  // Each axis is limited on its own: 0 is raised to 1, 100000 is cut to the maximum and 2 is kept.
  lattice->SetResolution({0, 100000, 2});
  EXPECT_EQ(lattice->resolution(), Vector3Int(1, LatticeDeformer::kMaxResolution, 2)) << "a huge grid is refused";

  auto* filter = object->GetComponent<MeshFilter>();
  ASSERT_NE(filter->sharedMesh.Get(), nullptr);
  // The first call to mesh() makes the copy and later calls return that same one, so edits through
  // it stay on this filter and do not reach the shared asset.
  Mesh* own = filter->mesh();
  EXPECT_NE(own, Content::Load("meshes/quad")) << "the filter's own copy";
  EXPECT_EQ(filter->mesh(), own);
  EXPECT_EQ(own->triangles().size(), 6u);
  EXPECT_EQ(object->GetComponent<Light>()->type, LightType::Point);

  // Loading the asset is what applies it to the global render settings, so the returned pointer is
  // not needed.
  Content::Load("settings/render");
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 50.f);
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.01f) << "unauthored fields keep their defaults";
}

// The source has six vertices in two sub-meshes that share none, which shows whether a part brings
// along vertices it does not use.
TEST(MeshCombine, SubMeshesArePlacedByTheirMatricesAndMergedOrKeptApart) {
  auto* source = Asset::CreateInstance<Mesh>();
  source->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
  source->SetSubMeshCount(2);
  source->SetTriangles({0, 1, 2}, 0);
  source->SetTriangles({3, 4, 5}, 1);
  // Quaternion takes w first, so this is no rotation. The matrix doubles and then shifts by 10 in
  // x: vertex (1, 0, 0) lands at 2 + 10 = 12.
  const Matrix4x4 shift = Math::TRS({10, 0, 0}, Quaternion(1, 0, 0, 0), Vector3(2.f));
  // The last two parts are unusable: one has no mesh, the other asks for sub-mesh 7 of a mesh with
  // two.
  const CombineInstance parts[] = {{source, 0, shift}, {source, 1, Matrix4x4(1.f)}, {nullptr, 0, {}}, {source, 7, {}}};

  auto* merged = Asset::CreateInstance<Mesh>();
  LogCapture log;
  // The first flag merges everything into one sub-mesh, the second applies the matrices. Unusable
  // parts are left out with a warning and the rest still combine.
  merged->CombineMeshes(parts, true, true);
  EXPECT_EQ(merged->subMeshCount(), 1);
  ASSERT_EQ(merged->vertices().size(), 6u) << "each part carries only the vertices it uses";
  EXPECT_EQ(merged->vertices()[1], Vector3(12, 0, 0));
  // Indices are renumbered for the merged vertex list: the second part's triangle starts at 3
  // because the first part brought three vertices.
  EXPECT_EQ(merged->GetTriangles(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(log.Contains("skipped", LogLevel::Warning));

  auto* apart = Asset::CreateInstance<Mesh>();
  // The span stops before the unusable parts. Kept apart, each part becomes a sub-mesh, but the
  // indices still count through one shared vertex list.
  apart->CombineMeshes(std::span(parts, 2), false, false);
  EXPECT_EQ(apart->subMeshCount(), 2);
  EXPECT_EQ(apart->vertices()[1], Vector3(1, 0, 0)) << "matrices unused";
  EXPECT_EQ(apart->GetTriangles(1), (std::vector<int>{3, 4, 5}));
  // Source and destination are the same mesh, so its data has to be read before it is replaced.
  // Only the three vertices of sub-mesh 0 remain.
  source->CombineMeshes(std::span(parts, 1), true, false);
  EXPECT_EQ(source->vertices().size(), 3u) << "a mesh can be combined from itself";
}

// The counts are exact, so no temporary texture may be in use when this test starts.
TEST(RenderTextures, TemporaryTexturesAreReusedByDescriptorAndReleasedOnce) {
  const RenderTextureDescriptor d(640, 360, GraphicsFormat::R8G8B8A8_UNorm, GraphicsFormat::D24_UNorm_S8_UInt);
  RenderTexture* a = RenderTexture::GetTemporary(d);
  EXPECT_EQ(a->width(), 640);
  EXPECT_EQ(a->descriptor(), d);
  RenderTexture* b = RenderTexture::GetTemporary(d);
  EXPECT_NE(a, b) << "one in use is not handed out twice";
  EXPECT_EQ(RenderTexture::temporaryInUse(), 2);
  RenderTexture::ReleaseTemporary(a);
  // Taking a back brings the number in use to 2 again, and the next request makes it 3.
  EXPECT_EQ(RenderTexture::GetTemporary(d), a) << "a released one of an equal descriptor is reused";
  RenderTexture* other = RenderTexture::GetTemporary({640, 360, GraphicsFormat::R8G8B8A8_SRGB, GraphicsFormat::None});
  EXPECT_NE(other, a);

  LogCapture log;
  RenderTexture::ReleaseTemporary(b);
  // The second release of b and the null one must change nothing: the count goes from 3 to 2 once
  // and stays there.
  RenderTexture::ReleaseTemporary(b);
  RenderTexture::ReleaseTemporary(nullptr);
  EXPECT_TRUE(log.Contains("ignored", LogLevel::Warning));
  EXPECT_EQ(RenderTexture::temporaryInUse(), 2);
  // A zero side and an oversized one are both refused by throwing, so the caller never gets a
  // texture with an unusable size.
  EXPECT_THROW(RenderTexture::GetTemporary({0, 10, GraphicsFormat::R8G8B8A8_UNorm, GraphicsFormat::None}),
               ArgumentError);
  EXPECT_THROW(RenderTexture::GetTemporary({100000, 10, GraphicsFormat::R8G8B8A8_UNorm, GraphicsFormat::None}),
               ArgumentError);

  // A camera filming into a texture takes its size.
  Player::Current().settings().screenWidth = 1080;
  auto* camera = SceneObject::Create("RenderCamera")->AddComponent<Camera>();
  EXPECT_EQ(camera->pixelWidth(), 1080);
  // The texture a was handed out again above and is still in use here. Without a target the camera
  // reports the screen's width; with one, the texture's 640 x 360.
  camera->SetTargetTexture(a);
  EXPECT_EQ(camera->pixelWidth(), 640);
  EXPECT_EQ(camera->pixelHeight(), 360);
}

// Global values are set by name and can be read by name or by id; a later set replaces the earlier
// one, and a name never set reads as zero.
TEST(ShaderGlobals, VectorsMatricesAndKeywordsAreSharedAndMaterialsKeepTheirOwn) {
  Shader::SetGlobalVector("_ShineDirection", {0, 1, 0, 0});
  Shader::SetGlobalVector("_ShineDirection", {1, 0, 0, 0});
  EXPECT_EQ(Shader::GetGlobalVector(Shader::PropertyToID("_ShineDirection")), Vector4(1, 0, 0, 0));
  EXPECT_EQ(Shader::GetGlobalVector("_Unset"), Vector4(0.f));
  const Matrix4x4 m = Math::TRS({1, 2, 3}, Quaternion(1, 0, 0, 0), Vector3(1.f));
  Shader::SetGlobalMatrix("_ClipMatrix", m);
  EXPECT_EQ(Shader::GetGlobalMatrix("_ClipMatrix"), m);
  Shader::EnableKeyword("SHINE");
  // Enabling is not counted: after two calls a single disable turns the keyword off.
  Shader::EnableKeyword("SHINE");
  EXPECT_TRUE(Shader::IsKeywordEnabled("SHINE"));
  Shader::DisableKeyword("SHINE");
  EXPECT_FALSE(Shader::IsKeywordEnabled("SHINE"));

  // The cast picks the overload that takes a shader; the material must work with none.
  auto* material = Material::Create(static_cast<Shader*>(nullptr));
  material->EnableKeyword("CLIP_ON");
  material->EnableKeyword("CLIP_ON");
  material->DisableKeyword("CLIP_OFF");
  // Enabling twice leaves one entry, and disabling a keyword that was never on adds none.
  EXPECT_EQ(material->shaderKeywords(), std::vector<std::string>{"CLIP_ON"});
  Material* copy = Material::Create(*material);
  copy->DisableKeyword("CLIP_ON");
  EXPECT_TRUE(material->IsKeywordEnabled("CLIP_ON")) << "a copy switches its own keywords";
  EXPECT_FALSE(Shader::IsKeywordEnabled("CLIP_ON")) << "material keywords are not global";
}

// The main camera is posed while a frame runs, so each change below needs a RunFrame before its
// effect can be checked.
TEST(VirtualCameras, TheLiveVirtualCameraAimsTheMainCamera) {
  auto* main = SceneObject::Create("Main Camera");
  main->SetTag("MainCamera");
  main->AddComponent<Camera>();
  auto* pivot = SceneObject::Create("Pivot")->transform();
  pivot->SetPosition({0, 2, -10});
  auto* target = SceneObject::Create("LookAt")->transform();
  target->SetPosition({0, 2, 0});
  auto* rig = SceneObject::Create("CM vcam")->AddComponent<VirtualCamera>();
  rig->SetFollow(pivot);
  rig->SetLookAt(target);

  Player::Current().RunFrame();
  EXPECT_EQ(main->transform()->position(), Vector3(0, 2, -10));
  // Both directions have unit length, so a dot product of 1 means that they coincide.
  EXPECT_NEAR(glm::dot(main->transform()->forward(), Vector3(0, 0, 1)), 1.f, 1e-5f) << "looks at the target";

  target->SetPosition({10, 2, -10});
  pivot->SetPosition({0, 2, -5});
  Player::Current().RunFrame();
  EXPECT_EQ(main->transform()->position(), Vector3(0, 2, -5)) << "follows the pivot at once, no blending";
  // Target less pivot: (10, 2, -10) - (0, 2, -5) = (10, 0, -5).
  const Vector3 toTarget = glm::normalize(Vector3(10, 0, -5));
  EXPECT_NEAR(glm::dot(main->transform()->forward(), toTarget), 1.f, 1e-5f);

  // Without a look-at target the pose is the follow node's.
  rig->SetLookAt(nullptr);
  // A quarter turn about y takes forward from +z to +x, which cannot be mistaken for the earlier
  // aim at the target.
  pivot->SetRotation(Math::AngleAxis(90.f, {0, 1, 0}));
  Player::Current().RunFrame();
  EXPECT_NEAR(glm::dot(main->transform()->forward(), Vector3(1, 0, 0)), 1.f, 1e-5f);

  // A second camera of higher priority takes over; the first is live again once it is disabled.
  auto* close = SceneObject::Create("Close vcam")->AddComponent<VirtualCamera>();
  // The first rig keeps its default priority, which has to be below 20 for this one to win.
  close->priority = 20;
  close->transform()->SetPosition({3, 3, 3});
  Player::Current().RunFrame();
  EXPECT_EQ(VirtualCamera::Live(), close);
  EXPECT_EQ(main->transform()->position(), Vector3(3, 3, 3)) << "no follow node: its own place";
  // Turning off the whole object takes its virtual camera out of the running; the choice falls
  // back on the next frame.
  close->gameObject()->SetActive(false);
  Player::Current().RunFrame();
  EXPECT_EQ(VirtualCamera::Live(), rig);
  EXPECT_EQ(main->transform()->position(), Vector3(0, 2, -5));

  // The rig was never told to let go of the pivot, so its reference has to notice the destruction
  // by itself and not return a dangling pointer.
  Destroy(pivot->gameObject());
  Player::Current().RunFrame();
  EXPECT_EQ(rig->Follow(), nullptr) << "a destroyed target reads as none";
}

}  // namespace
