/*
 * Runs the rope prefab and the rope pool that ship with the game, instead of the ones the fixture
 * builds in code. One test loads the prefab, ties it between a box and a wall, lets it run and
 * unties it; the other boots the bundled game and takes ropes from its pool. Both capture the log
 * before loading anything, so that errors and exceptions raised during loading count as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "gameplay/ropes/rope_line_renderer.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"
#include "tests/support/bundled_game.hpp"

namespace Game::Scripts::Runtime::Ropes::Test {
namespace {

using Engine::Vector3;

// Has to run before the first Load. Without TW_SOURCE_DIR the content folder is looked for under
// the working directory.
void UseBundledContent() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  Engine::Content::SetFolder(std::filesystem::path(root ? root : ".") / "content");
}

TEST(RopeContent, TheBundledRopeTiesDrawsAndUntiesWithItsSkin) {
  UseBundledContent();
  Engine::LogCapture log;
  auto* prefab = Engine::Content::Load<Engine::Prefab>("prefabs/ropes/rope");
  Engine::SceneObject* object = Engine::Instantiate(prefab);
  Rope* rope = object->GetComponent<Rope>();
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->FullLength(), 11);
  ASSERT_NE(rope->CurrentSkin(), nullptr);
  EXPECT_EQ(rope->CurrentSkin()->name(), "DefaultRopeSkin");
  ASSERT_NE(rope->Renderer(), nullptr);
  EXPECT_NE(rope->Renderer()->sharedMaterial(), nullptr);
  auto* lines = object->GetComponent<RopeLineRenderer>();
  ASSERT_NE(lines, nullptr);
  // Eleven links of length plus one position for each end give 13 points, so index 12 below is end
  // B.
  EXPECT_EQ(lines->_renderer->positionCount(), 13);
  EXPECT_TRUE(lines->_crossSectionedRenderer->gameObject()->activeSelf());

  Engine::SceneObject* wall = Wall(Vector3(6.f, 3.f, 0.f));
  Engine::Rigidbody* box = Box(Vector3(0.f, 3.f, 0.f));
  const RopeConnectionPair& pair = rope->MakeConnection(
      ConnectionPoint::Dynamic(box, Vector3(0.25f, 3.f, 0.f), Vector3(1.f, 0.f, 0.f)),
      ConnectionPoint::Static(wall->transform(), Vector3(5.5f, 3.f, 0.f), Vector3(-1.f, 0.f, 0.f)), true);
  // Kept as a pointer because the checks after DestroyConnection still need the anchor: untying
  // hides its model but leaves the anchor itself in place.
  AnchorPoint* anchor = pair.B.ConnectedAnchor.Get();
  ASSERT_NE(anchor, nullptr);
  Frames(60);
  EXPECT_TRUE(Near(lines->_renderer->GetPosition(12), rope->GetRenderPositions()[12], 1e-5f));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);

  StaticRopeMesh* mesh = nullptr;
  ASSERT_TRUE(FeedbackUtility::TrySpawn(rope->CurrentSkin()->SmallStaticMesh(), pair.B, mesh));
  EXPECT_EQ(mesh->transform()->parent(), anchor->transform());
  rope->DestroyConnection();
  EXPECT_FALSE(anchor->Model()->gameObject()->activeSelf()) << "kept hidden for the rope's next tie";
  EXPECT_TRUE(mesh->destroyed()) << "the static mesh goes as it would with its anchor";
}

TEST(RopeContent, TheBundledGameMakesItsRopePoolAtStartUp) {
  Engine::LogCapture log;
  TestSupport::BootBundledGame(TestSupport::BundledGameOptions().Playing(false).Frames(0));
  auto* pool = Engine::Content::Load<Tarnwick::Pooling::Runtime::UniversalPoolObject>("pools/ropes/ropes");
  Rope* first = pool->Get<Rope>();
  Rope* second = pool->Get<Rope>();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->FullLength(), 11);
  pool->Release(first);
  // Only one rope has been released, so getting the same pointer back shows that the pool reuses
  // it before any other.
  EXPECT_EQ(pool->Get<Rope>(), first) << "a released rope is the next one given";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
  TestSupport::QuitBundledGame();
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Ropes::Test
