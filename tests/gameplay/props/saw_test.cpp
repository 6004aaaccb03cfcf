// The saw lays a cut rope end along its blade where each rope end is tied.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/rendering/renderer.hpp"
#include "gameplay/props/saw.hpp"
#include "gameplay/ropes/rope.hpp"
#include "gameplay/ropes/rope_skin.hpp"
#include "tests/gameplay/props/roped_props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using Engine::Vector3;

// Every test starts with a saw at x 10 whose blade sits 2 above it, so the blade's world position
// is (10, 2, 0) and a cut end's local x is its world x minus 10.
class SawTest : public RopedPropsTest {
 protected:
  void SetUp() override {
    RopedPropsTest::SetUp();
    Engine::SceneObject* o = Engine::SceneObject::Create("Saw");
    o->transform()->SetPosition(Vector3(10.f, 0.f, 0.f));
    Engine::SceneObject* blade = Engine::SceneObject::Create("Blade");
    blade->transform()->SetParent(o->transform(), false);
    blade->transform()->SetLocalPosition(Vector3(0.f, 2.f, 0.f));
    saw = o->AddComponent<Saw>();
    saw->_rotationalGumModelsParent = blade->transform();
    // The template's own x of 5 differs from every expected result, which shows that x is
    // replaced, while y and z are meant to survive placement.
    sawMesh = MeshPrefab("SawCut", Vector3(5.f, 0.25f, -0.5f));
    saw->_rotationRopeMesh = sawMesh;
    skin = Ropes::Test::Skin();
    rope = Ropes::Test::MakeRope(skin).rope;
  }

  // A cut-end template at a given local pose, with a renderer below its root.
  static Engine::Prefab* MeshPrefab(const char* name, const Vector3& at, bool withMesh = true) {
    auto* o = Engine::SceneObject::Create(name);
    // Kept inactive while it is put together, so its components do not wake on a half-built
    // hierarchy. It is switched on again before it becomes a prefab.
    o->SetActive(false);
    o->transform()->SetPosition(at);
    auto* look = Engine::SceneObject::Create("Look");
    look->transform()->SetParent(o->transform(), false);
    look->AddComponent<Engine::MeshRenderer>();
    // Leaving the component out makes the faulty template used further down.
    if (withMesh) o->AddComponent<Ropes::StaticRopeMesh>();
    o->SetActive(true);
    return Ropes::Test::PrefabOf(o);
  }

  // A rope end's view with an anchor whose default model shows.
  Ropes::ConnectedPoint End(const Vector3& world) {
    Ropes::ConnectedPoint point;
    point.OriginalPoint = Ropes::ConnectionPoint::Static(saw->transform(), world, Vector3(0.f, 1.f, 0.f));
    // Each call makes a new anchor, so a model hidden by one case cannot affect the next.
    Engine::SceneObject* anchor = Engine::Instantiate(skin->_anchorPointStagesSettings.BaseTemplate.Get());
    point.ConnectedAnchor = anchor->GetComponent<Ropes::AnchorPoint>();
    point.Rope = rope;
    return point;
  }

  static bool ModelShown(const Ropes::ConnectedPoint& point) {
    return point.ConnectedAnchor.Get()->DisplayModel()->activeSelf();
  }

  Saw* saw = nullptr;
  Engine::Prefab* sawMesh = nullptr;
  Ropes::RopeSkin* skin = nullptr;
  Ropes::Rope* rope = nullptr;
};

TEST_F(SawTest, TheSkinsSawMeshWinsElseTheSawsOwnElseTheAnchorShows) {
  Engine::Prefab* skinMesh = MeshPrefab("SkinCut", Vector3(0.f));
  struct Case {
    const char* name;
    bool override;
    bool skinHasMesh;
    bool sawHasMesh;
    const char* expected;  // the placed copy's name, or none: the anchor shows
  };
  // The override flag decides, not the presence of a mesh. With the flag set and no skin mesh, the
  // saw's own mesh is not used as a fallback and the anchor's model stays visible.
  const Case cases[] = {
      {"override with a mesh", true, true, true, "SkinCut(Clone)"},
      {"override without a mesh", true, false, true, nullptr},
      {"no override", false, true, true, "SawCut(Clone)"},
      {"no override, saw without a mesh", false, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skin->_overrideSawStaticMesh = c.override;
    skin->_sawStaticMesh = c.skinHasMesh ? skinMesh : nullptr;
    saw->_rotationRopeMesh = c.sawHasMesh ? sawMesh : nullptr;
    const Ropes::ConnectedPoint end = End(Vector3(10.f, 2.f, 0.f));
    saw->RegisterRope(*rope, Pair(true), end, true);
    const std::vector<Ropes::StaticRopeMesh*> meshes = saw->MeshesOf(*rope);
    if (c.expected) {
      ASSERT_EQ(meshes.size(), 1u);
      // A copy carries its template's name plus a suffix, which tells which of the two meshes was
      // chosen.
      EXPECT_EQ(meshes[0]->gameObject()->name(), c.expected);
      EXPECT_EQ(meshes[0]->transform()->parent(), saw->_rotationalGumModelsParent.Get());
      EXPECT_FALSE(ModelShown(end));
    } else {
      EXPECT_TRUE(meshes.empty());
      EXPECT_TRUE(ModelShown(end));
    }
    // The saw and rope are shared by all cases, so the list must be emptied for the next case to
    // count a single mesh.
    saw->UnregisterRope(*rope, Pair(true), end);
  }
}

TEST_F(SawTest, TheCutEndFollowsTheRopeAlongTheBladeAndTakesTheSkin) {
  // The blade sits at (10, 2, 0); an end tied at world x 11.5 lies 1.5 along it.
  const Ropes::ConnectedPoint end = End(Vector3(11.5f, 2.7f, 0.3f));
  saw->RegisterRope(*rope, Pair(true), end, true);
  const std::vector<Ropes::StaticRopeMesh*> meshes = saw->MeshesOf(*rope);
  ASSERT_EQ(meshes.size(), 1u);
  // Only x follows the rope: 11.5 - 10 = 1.5. The end's offsets of 0.7 and 0.3 on the other axes
  // are ignored in favour of the template's 0.25 and -0.5.
  EXPECT_TRUE(Ropes::Test::Near(meshes[0]->transform()->localPosition(), Vector3(1.5f, 0.25f, -0.5f), 1e-5f));
  const auto* renderer = meshes[0]->GetComponentInChildren<Engine::Renderer>(true);
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sharedMaterial(), skin->StaticMeshesMaterial());
}

TEST_F(SawTest, EveryEndOfARopeIsRemovedWhenItLeavesAndOtherRopesStay) {
  Ropes::Rope* other = Ropes::Test::MakeRope(skin).rope;
  saw->RegisterRope(*rope, Pair(true), End(Vector3(9.f, 2.f, 0.f)), true);
  saw->RegisterRope(*rope, Pair(true), End(Vector3(11.f, 2.f, 0.f)), true);
  saw->RegisterRope(*other, Pair(true), End(Vector3(10.f, 2.f, 0.f)), true);
  const std::vector<Ropes::StaticRopeMesh*> placed = saw->MeshesOf(*rope);
  ASSERT_EQ(placed.size(), 2u);
  // A Ref reads false once its object is destroyed, whereas the raw pointers in the list could not
  // be tested after removal.
  const Engine::Ref<Ropes::StaticRopeMesh> first(placed[0]);
  const Engine::Ref<Ropes::StaticRopeMesh> second(placed[1]);

  // The connected point is empty, so removal has to go by the rope alone, and one call takes both
  // of its ends.
  saw->UnregisterRope(*rope, Pair(true), Ropes::ConnectedPoint{});
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(saw->MeshesOf(*rope).empty());
  EXPECT_EQ(saw->MeshesOf(*other).size(), 1u);
  // The second end leaving finds nothing more to remove.
  saw->UnregisterRope(*rope, Pair(true), Ropes::ConnectedPoint{});
  EXPECT_EQ(saw->MeshesOf(*other).size(), 1u);
  Frames(1);
  // The child left is the other rope's cut end. The count is taken after a frame, while the refs
  // above already read false without one.
  EXPECT_EQ(saw->_rotationalGumModelsParent.Get()->childCount(), 1);
}

TEST_F(SawTest, AFaultyTemplateOrAMissingParentIsHandled) {
  // A template without the mesh component leaves nothing behind and says so.
  saw->_rotationRopeMesh = MeshPrefab("Plain", Vector3(0.f), false);
  // The log keeps a running total, so the test compares against the count before the call instead
  // of zero.
  const std::size_t errors = Engine::Log::ErrorCount();
  saw->RegisterRope(*rope, Pair(true), End(Vector3(10.f, 2.f, 0.f)), true);
  EXPECT_EQ(Engine::Log::ErrorCount(), errors + 1);
  EXPECT_TRUE(saw->MeshesOf(*rope).empty());
  Frames(1);
  // The copy made from the faulty template must be gone as well, not merely missing from the list.
  EXPECT_EQ(saw->_rotationalGumModelsParent.Get()->childCount(), 0);

  // Without a parent the cut ends hang on the saw itself.
  saw->_rotationRopeMesh = sawMesh;
  saw->_rotationalGumModelsParent = nullptr;
  saw->RegisterRope(*rope, Pair(true), End(Vector3(12.f, 2.f, 0.f)), true);
  const std::vector<Ropes::StaticRopeMesh*> meshes = saw->MeshesOf(*rope);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0]->transform()->parent(), saw->transform());
  // Now measured from the saw itself: 12 - 10 = 2.
  EXPECT_NEAR(meshes[0]->transform()->localPosition().x, 2.f, 1e-5f);
}

// Goes through the rope's own connect and disconnect calls, where the tests above call the saw
// directly.
TEST_F(SawTest, ARopeTiedToTheSawAndUntiedLeavesNoCutEnd) {
  Engine::SceneObject* wall = Ropes::Test::Wall(Vector3(14.f, 2.f, 0.f));
  saw->gameObject()->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(1.f));
  Frames(1);
  const Ropes::ConnectionPoint a =
      Ropes::ConnectionPoint::Static(saw->_rotationalGumModelsParent.Get(), Vector3(10.5f, 2.f, 0.f), Vector3(1.f, 0.f, 0.f));
  const Ropes::ConnectionPoint b =
      Ropes::ConnectionPoint::Static(wall->transform(), Vector3(13.5f, 2.f, 0.f), Vector3(-1.f, 0.f, 0.f));
  // The point is tied to the blade, yet its agent must resolve to the saw on the parent object;
  // otherwise the connection would not be reported to this saw.
  ASSERT_EQ(a.Agent(), saw);
  rope->MakeConnection(a, b, true);
  const std::vector<Ropes::StaticRopeMesh*> meshes = saw->MeshesOf(*rope);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_NEAR(meshes[0]->transform()->localPosition().x, 0.5f, 1e-4f);
  // Taken before the connection is destroyed, so the test can see that the mesh object itself
  // goes, with no further frame run.
  const Engine::Ref<Ropes::StaticRopeMesh> cut(meshes[0]);
  Frames(2);
  rope->DestroyConnection();
  EXPECT_FALSE(cut);
  EXPECT_TRUE(saw->MeshesOf(*rope).empty());
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
