// The 3D chests behind the room's cells: the one scene controller, its link
// to the room, the appear sequence, the render texture and the placement.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "tests/meta/chests/chests_room.hpp"

namespace {

using namespace ChestsTests;
using MetaTests::Frames;

// Reads the flag that the model sets on its animator, looked up by the model's own parameter name.
// It tells what the model asked for, not what is drawn.
bool Visible(WorldChest* model) { return model->_animator->GetBool(model->_visibleBool); }

TEST(WorldChests, ModelsAppearOneFrameAndTheDelayApart) {
  Room room;
  room.Amounts({10});
  room.world.Wake();
  room.root->SetActive(true);
  // A value of -1 marks a model not seen yet, so the loop below records just the first frame in
  // which it is visible.
  std::vector<float> appeared(9, -1.f);
  const float start = Engine::Time::time();
  // 200 frames of 0.01 s cover 2 s, while the whole sequence takes about 8 * 0.21 = 1.68 s plus
  // the first frames.
  for (int frame = 0; frame < 200; ++frame) {
    Frames(1, 0.01f);
    for (std::size_t i = 0; i < 9; ++i)
      if (appeared[i] < 0.f && Visible(room.world.models[i])) appeared[i] = Engine::Time::time() - start;
  }
  // A step is the 0.2 s delay plus one frame of 0.01 s. Times are seen in whole frames, so the
  // tolerance is one frame and a little for rounding.
  for (std::size_t i = 1; i < 9; ++i) EXPECT_NEAR(appeared[i] - appeared[i - 1], 0.2f + 0.01f, 0.0101f) << i;
  // Filled a frame after enabling, the first appears a frame later: eight
  // delays and about nine frames from the request to the last.
  EXPECT_NEAR(appeared[8] - appeared[0], 8 * 0.21f, 0.09f);
  EXPECT_FALSE(room.world.controller->Appearing());
}

TEST(WorldChests, AnOpeningCellOpensItsModelWhichGoesWhenTheOpeningEnds) {
  Room room;
  room.Amounts({10});
  room.Wake();
  // Lets the appear sequence run to its end before the click, so that the model is not opened
  // halfway through it.
  Frames(200, 0.01f);
  WorldChest* model = room.world.models[5];
  room.Click(5);
  // A trigger can be read like a bool while it is pending, which is why this check comes before
  // any further frame runs.
  EXPECT_TRUE(model->_animator->GetBool(model->_openTrigger));
  EXPECT_TRUE(model->gameObject()->activeSelf());
  Room::Settle();
  EXPECT_FALSE(model->gameObject()->activeSelf());
  room.world.controller->ShowChests();
  EXPECT_TRUE(model->gameObject()->activeSelf()) << "shown again hidden";
  // Showing the chests activates their objects again but leaves the visible flag off; it takes a
  // new appear sequence to set it.
  EXPECT_FALSE(Visible(model));
}

TEST(WorldChests, TheTextureIsReleasedWhileTheRoomIsHiddenAndMadeAtTheWorldCameraSize) {
  Room room;
  room.Amounts({10});
  room.Wake();
  Frames(1);
  Engine::RenderTexture* first = room.world.controller->RenderTex();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->descriptor().width, room.uiCamera->pixelWidth());
  EXPECT_EQ(first->descriptor().height, room.uiCamera->pixelHeight());
  EXPECT_EQ(room.world.renderCamera->targetTexture(), first);
  Frames(3);
  // Comparing the pointers shows that no new texture is made per frame as long as the camera's
  // pixel size does not change.
  EXPECT_EQ(room.world.controller->RenderTex(), first) << "kept while the size holds";

  room.root->SetActive(false);
  Frames(1);
  EXPECT_EQ(room.world.controller->RenderTex(), nullptr);
  // The null pointer above would not reveal a texture that was dropped without being given back.
  // The count of temporary textures does.
  EXPECT_EQ(Engine::RenderTexture::temporaryInUse(), 0);
  EXPECT_FALSE(room.world.renderCamera->gameObject()->activeSelf());
  EXPECT_FALSE(room.world.controller->_light->gameObject()->activeSelf());

  room.root->SetActive(true);
  Frames(1);
  EXPECT_NE(room.world.controller->RenderTex(), nullptr);
  EXPECT_TRUE(room.world.renderCamera->gameObject()->activeSelf());
  // Exactly one is in use after hiding and showing again, so the first texture was not left
  // behind.
  EXPECT_EQ(Engine::RenderTexture::temporaryInUse(), 1);
}

TEST(WorldChests, TheRoomShowsTheTextureItIsGiven) {
  Room room;
  room.Amounts({10});
  auto* image = Child(room.root, "Render")->AddComponent<Engine::UI::RawImage>();
  room.controller->_chestsRenderImage = image;
  room.Wake();
  Frames(1);
  EXPECT_EQ(image->texture.Get(), room.world.controller->RenderTex());
  room.root->SetActive(false);
  Frames(1);
  // The image must let go of the texture as well, or it would go on pointing at one that has been
  // released.
  EXPECT_EQ(image->texture.Get(), nullptr);
}

TEST(WorldChests, EachModelSitsBehindItsCellAtItsScale) {
  Room room;
  room.Amounts({10});
  room.uiCamera->transform()->SetPosition(Engine::Vector3(0.f, 0.f, -10.f));
  // The two cameras stand 100 units apart, so a model that merely copied its cell's world position
  // would fail. The position has to go through the viewport.
  room.world.renderCamera->transform()->SetPosition(Engine::Vector3(100.f, 0.f, -10.f));
  room.canvas->planeDistance = 4.f;
  // The depth in front of the render camera is the plane distance times this multiplier: 4 * 2 =
  // 8, the z value used for the expected point below.
  room.world.controller->_renderDistanceMultiplier = 2.f;
  room.chests[7]->transform()->SetLocalScale(Engine::Vector3(0.5f, 0.5f, 0.5f));
  room.Wake();
  Frames(1);
  Engine::Camera* render = room.world.renderCamera;
  for (std::size_t i = 0; i < 9; ++i) {
    const Engine::Vector3 viewport = room.uiCamera->WorldToViewportPoint(room.chests[i]->transform()->position());
    const Engine::Vector3 expected = render->ViewportToWorldPoint(Engine::Vector3(viewport.x, viewport.y, 8.f));
    const Engine::Vector3 placed = room.world.models[i]->transform()->position();
    EXPECT_NEAR(placed.x, expected.x, 1e-3f) << i;
    EXPECT_NEAR(placed.y, expected.y, 1e-3f) << i;
    EXPECT_NEAR(placed.z, expected.z, 1e-3f) << i;
  }
  // Cell 7 is scaled to one half, so its model ends up at half the scale of the others: 5 against
  // 10.
  EXPECT_NEAR(room.world.models[7]->_scalable->localScale().x, 5.f, 1e-4f);
  EXPECT_NEAR(room.world.models[0]->_scalable->localScale().x, 10.f, 1e-4f);
  EXPECT_FLOAT_EQ(render->orthographicSize(), 350.f);
}

TEST(WorldChests, OneSceneOneLinkAndNineModels) {
  {
    Room room;
    room.Amounts({10});
    room.Wake();
    WorldScene second;
    Engine::LogCapture log;
    second.Wake();
    EXPECT_TRUE(log.Contains("another 3D chests scene", Engine::LogLevel::Exception));
    // The scene that came first keeps its place as the instance; the late one reports its error
    // and does not take over.
    EXPECT_EQ(WorldChestsController::Instance(), room.world.controller);
    // A scene serves one room at a time, so a second link is refused even when it comes from the
    // room already linked.
    EXPECT_THROW(room.world.controller->LinkWithUI(room.controller), Engine::InvalidOperationError);

    // The room goes: a new one may link, and a new scene may load once the old one is gone.
    Engine::Destroy(room.root);
    // Gives the destroyed room a frame to go, so that its link is free before the next room asks
    // for it.
    Frames(1);
    Room again;
    again.Amounts({10});
    // The new Room has built a 3D scene of its own, which is not wanted here. It is destroyed
    // before it wakes, and the pointer is turned to the surviving controller. The other pointers
    // in again.world must not be used after this.
    Engine::Destroy(again.world.root);
    again.world.controller = room.world.controller;
    // The root is activated directly because Wake would first touch the destroyed world root.
    again.root->SetActive(true);
    EXPECT_EQ(room.world.controller->LinkedUI(), again.controller);
  }
  // Leaving the block does not destroy the scene objects, as Room holds them by plain pointers.
  // The reset clears the registered instance, so that the eight models are judged on their count.
  Engine::Statics::ResetAll();
  WorldScene eight(8);
  Engine::LogCapture log;
  eight.Wake();
  EXPECT_TRUE(log.Contains("needs 9 chest models", Engine::LogLevel::Exception));
}

}  // namespace
