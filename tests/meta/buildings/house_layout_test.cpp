// The pieces' amounts and clip display, the clip plane, and the effects that
// play over a completed house.
#include <gtest/gtest.h>

#include "binding/tweening/tween_engines.hpp"
#include "engine/math.hpp"
#include "engine/rendering/mesh_filter.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/shader.hpp"
#include "meta/buildings/house_effects.hpp"
#include "tests/meta/buildings/buildings_test_support.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace BuildingsTest {
namespace {

// A unit cube mesh shared by the pieces.
Engine::Mesh* Cube() {
  auto* mesh = Engine::Asset::CreateInstance<Engine::Mesh>();
  // Two opposite corners are enough, since the tests need the mesh for its bounds, from -0.5 to
  // 0.5 on each axis.
  mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
  return mesh;
}

// A clip piece drawn as a cube of the size at the position, with its own
// material.
B::ClipBuildingObject* Piece(Engine::Vector3 position, Engine::Vector3 size, Engine::Material* material) {
  UiTests::Building build;
  auto* object = Engine::SceneObject::Create("piece");
  object->transform()->SetPosition(position);
  object->transform()->SetLocalScale(size);
  object->AddComponent<Engine::MeshFilter>()->sharedMesh = Cube();
  object->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
  // Added last, so the mesh filter and the renderer are already on the object when the piece
  // arrives.
  return object->AddComponent<B::ClipBuildingObject>();
}

// The material has no shader. The tests use it for its keywords and as an entry in a renderer's
// material list.
Engine::Material* NewMaterial() { return Engine::Material::Create(static_cast<Engine::Shader*>(nullptr)); }

// The clip values are read from the property block of the renderer's first material slot, not from
// the material, so pieces that share a material can still differ.
Engine::Vector4 SlotVector(B::ClipBuildingObject& piece, std::string_view property) {
  Engine::MaterialPropertyBlock block;
  piece.GetComponent<Engine::MeshRenderer>()->GetPropertyBlock(block, 0);
  return block.GetVector(Engine::Shader::PropertyToID(property));
}

TEST(BuildingObject, BuildTakesResourcesUntilComplete) {
  B::ClipBuildingObject* piece = Piece({0, 0, 0}, {1, 1, 1}, NewMaterial());
  // The target is 10 with 4 held, so 6 are lacking: 5 and then 1 complete the piece.
  piece->SetupProgress(10, 4);
  // An offer of 0 builds nothing. The flag in the result tells whether the piece is complete,
  // which is false here and true for the refused offer of 3 at the end.
  EXPECT_EQ(piece->Build(0, 0.5f), B::BuildResult::NotBuilt(false));
  EXPECT_EQ(piece->Build(5, 0.5f), (B::BuildResult{5, true, false}));
  EXPECT_FLOAT_EQ(piece->SmoothTime(), 0.5f);
  // The piece is selected before its last unit, and no Unselect follows, so the IsBuilding check
  // shows that completion itself ends the building.
  piece->Select();
  EXPECT_EQ(piece->Build(1, 0.2f), (B::BuildResult{1, true, true}));
  EXPECT_FALSE(piece->IsBuilding);
  EXPECT_EQ(piece->Build(3, 0.2f), B::BuildResult::NotBuilt(true));
  // The refused 3 must not be added: the amount stays at the target of 10, not 13.
  EXPECT_EQ(piece->CurrentResources, 10);
}

TEST(BuildingObject, APieceWithNoShareIsShownOnlyWhileBeingBuilt) {
  B::ClipBuildingObject* piece = Piece({0, 0, 0}, {1, 1, 1}, NewMaterial());
  // With target 0 and 0 held nothing is lacking, yet the piece does not count as completed. Code
  // that waits for IsCompleted() on such a piece would wait for ever.
  piece->SetupProgress(0, 0);
  EXPECT_FALSE(piece->IsCompleted());
  EXPECT_FALSE(piece->gameObject()->activeSelf());
  piece->Select();
  EXPECT_TRUE(piece->gameObject()->activeSelf());
  piece->Unselect();
  EXPECT_FALSE(piece->gameObject()->activeSelf());
}

TEST(BuildingObject, TheClipPointMovesFromTheStartFaceAndRemovalReversesIt) {
  struct Case {
    B::DirectedBuildingObject::ProgressType type;
    float progress;
    float y;        // the clip point's height: the cube spans 0 to 2
    float normalY;
  };
  // The cube is 2 high. Building to 0.25 puts the point at 0 + 0.25 * 2 = 0.5 with the normal up,
  // while removing puts it at 2 - 0.25 * 2 = 1.5 with the normal down.
  const Case cases[] = {{B::DirectedBuildingObject::ProgressType::Build, 0.25f, 0.5f, 1.f},
                        {B::DirectedBuildingObject::ProgressType::Remove, 0.25f, 1.5f, -1.f}};
  for (const Case& c : cases) {
    B::ClipBuildingObject* piece = Piece({3, 1, 0}, {2, 2, 2}, NewMaterial());
    piece->_progressType = c.type;
    piece->Init(nullptr);
    // StartPoint() is in the piece's own space, so it is transformed before comparing. A centre at
    // y 1 and a height of 2 put the lower face at y 0, and the start point is the same for both
    // types.
    EXPECT_TRUE(Engine::Math::Approximately(piece->transform()->TransformPoint(piece->StartPoint()),
                                            Engine::Vector3(3, 0, 0)));
    piece->SetupProgress(100, 25);
    piece->Select();
    // The smoothed progress is set by hand in place of the 25 of 100 reached above, so no frames
    // have to pass. UpdateState() then writes the clip values that SlotVector reads.
    piece->SmoothBuildProgress = c.progress;
    piece->UpdateState();
    EXPECT_TRUE(piece->ClipState());
    const Engine::Vector4 point = SlotVector(*piece, B::ClipBuildingObject::kClipPointProperty);
    EXPECT_NEAR(point.x, 3.f, 1e-5f);
    EXPECT_NEAR(point.y, c.y, 1e-5f);
    EXPECT_EQ(SlotVector(*piece, B::ClipBuildingObject::kClipNormalProperty).y, c.normalY);
  }
}

TEST(BuildingObject, AlmostDoneSwitchesToTheWholeLookOnce) {
  Engine::Material* material = NewMaterial();
  B::ClipBuildingObject* piece = Piece({0, 0, 0}, {1, 1, 1}, material);
  piece->Init(nullptr);
  piece->SetupProgress(100, 100);
  // All 100 are already held, but the smoothed progress has not caught up, so the piece is still
  // drawn clipped.
  EXPECT_TRUE(material->IsKeywordEnabled(B::ClipBuildingObject::kClipOnKeyword));
  Frames(60);  // smoothing time 0 is its minimum: the piece catches up at once
  EXPECT_TRUE(piece->IsSmoothCompleted());
  EXPECT_FALSE(piece->ClipState());
  // Both keywords are checked, as turning one on must also turn the other off. They are set on the
  // material the test passed in.
  EXPECT_TRUE(material->IsKeywordEnabled(B::ClipBuildingObject::kClipOffKeyword));
  EXPECT_FALSE(material->IsKeywordEnabled(B::ClipBuildingObject::kClipOnKeyword));
}

TEST(BuildingObject, APieceWithoutRenderersMeasuresAtTheOrigin) {
  UiTests::Building build;
  auto* object = Engine::SceneObject::Create("bare");
  // The piece stands away from the origin so that the checks can tell a measured position from the
  // default one.
  object->transform()->SetPosition({5, 5, 5});
  auto* piece = object->AddComponent<B::ClipBuildingObject>();
  // With nothing to measure, the bounds stay at their default and do not take the object's
  // position (5, 5, 5). The building point then is the origin even for an upward direction.
  EXPECT_EQ(piece->EncapsulateBounds(), Engine::Bounds{});
  EXPECT_EQ(piece->GetBuildingPoint({0, 1, 0}), Engine::Vector3(0.f));
}

TEST(BuildClipPlane, PublishesItsInversePlacementOnItsFirstFrame) {
  auto* object = Engine::SceneObject::Create("plane");
  object->transform()->SetPosition({1, 2, 3});
  object->AddComponent<B::BuildClipPlane>();
  Frames(1);
  const Engine::Matrix4x4 published = Engine::Shader::GetGlobalMatrix(B::BuildClipPlane::kPlaneMatrix);
  // The published matrix leads from the world into the plane's space, so it must take the plane's
  // own position to zero. The fourth component 1 makes the translation count.
  const Engine::Vector4 origin = published * Engine::Vector4(1, 2, 3, 1);
  EXPECT_NEAR(glm::length(Engine::Vector3(origin)), 0.f, 1e-5f);
}

class Effects : public BuildingFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first. The effects under test run as tweens, so the tween engines are
    // started here for each test.
    BuildingFixture::SetUp();
    Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
    Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
  }
  // A shown house of two cube pieces with an effector of the effects.
  B::House* Show(std::vector<std::shared_ptr<B::HouseEffect>> effects) {
    // A cost of 20 over equal weights gives each piece 10.
    B::House* houseTemplate = HouseTemplate(20, {1.f, 1.f});
    auto& constructable = Constructable(*houseTemplate);
    // Meshes and renderers go onto the template before it is instantiated, so the copy comes with
    // them. Each piece gets its own material.
    for (const auto& piece : constructable._buildingObjects) {
      piece->gameObject()->AddComponent<Engine::MeshFilter>()->sharedMesh = Cube();
      piece->gameObject()->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(NewMaterial());
    }
    // The second cube sits on top of the first, so together they reach from y -0.5 to 1.5.
    constructable._buildingObjects[1]->transform()->SetLocalPosition({0, 1, 0});
    auto* effector = houseTemplate->gameObject()->AddComponent<B::CompleteHouseEffector>();
    effector->_effects = std::move(effects);
    Processor({houseTemplate});
    B::House* house = Engine::Instantiate(houseTemplate);
    // The progress is laid out before the first frame, so the modules initialise on a house that
    // already has its targets.
    Constructable(*house).SetupProgress(0.f);
    Frames(1);  // the modules initialise
    return house;
  }
  // The copy's own effect at the index (the house's copy has its own effects).
  template <typename T>
  static std::shared_ptr<T> EffectOf(B::House& house, std::size_t index) {
    // An index past the end throws, while an effect of another type gives null. The index follows
    // the order in which the effects were passed to Show.
    return std::dynamic_pointer_cast<T>(house.GetComponent<B::CompleteHouseEffector>()->_effects.at(index));
  }
};

TEST_F(Effects, CompletionScalesAndShiftsEveryPieceOverTheDuration) {
  auto scaler = std::make_shared<B::ScalerEffect>();
  auto shift = std::make_shared<B::ShiftPositionEffect>();
  B::House* house = Show({scaler, shift});
  auto& constructable = Constructable(*house);
  // A balance of 100 covers the whole cost of 20, so the house completes while the control is held
  // and the effects start through the normal build path.
  Balance().SetValue(100);
  building.BuildingState().SetValue(true);
  Frames(120);
  const auto& pieces = constructable.GetAllObjects();
  // The effects keep their default settings. The checks read the state after the end: the scale
  // stays at 1.3 and the second piece, which began at y 1, stays at 1.75.
  EXPECT_TRUE(Engine::Math::Approximately(pieces[0]->transform()->localScale(), Engine::Vector3(1.3f)));
  EXPECT_TRUE(Engine::Math::Approximately(pieces[1]->transform()->position(), Engine::Vector3(0, 1.75f, 0)));
}

TEST_F(Effects, TheShineSweepsAcrossAndTakesItsMaterialBack) {
  auto shine = std::make_shared<B::Shiner>();
  shine->_refMaterial = NewMaterial();
  shine->_direction = {0, 1, 0};
  B::House* house = Show({shine});
  // The pointer moves to the copy's effect, because the one passed to Show stays with the template
  // and does not play.
  shine = EffectOf<B::Shiner>(*house, 0);
  auto& constructable = Constructable(*house);
  auto* renderer = constructable.GetAllObjects()[0]->GetComponent<Engine::MeshRenderer>();
  // Ending the building by hand starts the effects at once, without a balance or the build
  // routine.
  constructable.EndBuilding();
  // The shine draws with a copy of its reference material, added to the renderer as a second
  // material beside the piece's own.
  ASSERT_NE(shine->Copy(), nullptr);
  EXPECT_EQ(renderer->sharedMaterials().size(), 2u);
  // Two cubes from y -0.5 to 1.5, grown by 0.5: the band runs from -0.75 to 1.75.
  EXPECT_NEAR(shine->Start().y, -0.75f, 1e-5f);
  // Growing the bounds by 0.5 in all adds 0.25 at each end: 1.5 + 0.25 = 1.75.
  EXPECT_NEAR(shine->End().y, 1.75f, 1e-5f);
  Frames(60);
  EXPECT_EQ(shine->Copy(), nullptr);
  EXPECT_EQ(renderer->sharedMaterials().size(), 1u);
  // The global position keeps the last point of the sweep after the effect has ended.
  EXPECT_NEAR(Engine::Shader::GetGlobalVector(B::Shiner::kPositionVector).y, 1.75f, 1e-5f);
}

TEST_F(Effects, AHouseGoneBeforeItsEffectsEndLeavesNoMaterialCopyBehind) {
  auto shine = std::make_shared<B::Shiner>();
  shine->_refMaterial = NewMaterial();
  auto scaler = std::make_shared<B::ScalerEffect>();
  B::House* house = Show({shine, scaler});
  shine = EffectOf<B::Shiner>(*house, 0);
  scaler = EffectOf<B::ScalerEffect>(*house, 1);
  auto& constructable = Constructable(*house);
  constructable.EndBuilding();
  // A Ref reads as null once its object is destroyed, which a raw pointer could not show.
  const Engine::Ref<Engine::Material> copy(shine->Copy());
  ASSERT_TRUE(copy.Get());
  // Destroyed before a single frame has run since the effects began, so both are still under way.
  Engine::Destroy(house->gameObject());
  Frames(60);
  EXPECT_EQ(copy.Get(), nullptr);
  // The shared pointers keep the two effects alive past the house, so their handles can still be
  // asked.
  EXPECT_FALSE(shine->Handle.IsAlive());
  EXPECT_FALSE(scaler->Handle.IsAlive());
}

TEST_F(Effects, AShineWithoutADirectionStandsAtTheCentre) {
  auto shine = std::make_shared<B::Shiner>();
  shine->_refMaterial = NewMaterial();
  shine->_direction = {0, 0, 0};
  B::House* house = Show({shine});
  shine = EffectOf<B::Shiner>(*house, 0);
  Constructable(*house).EndBuilding();
  // A zero direction gives no axis to sweep along, so both ends fall on the centre of the bounds:
  // (-0.5 + 1.5) / 2 = 0.5.
  EXPECT_EQ(shine->Start(), shine->End());
  EXPECT_NEAR(shine->Start().y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace BuildingsTest

namespace BuildingsTest {
namespace {

class Feedback : public MetaTests::TweenFixture {};

TEST_F(Feedback, AfterItsDelayTheFeedbackPlaysThenTheNormalState) {
  auto* target = Engine::SceneObject::Create("target");
  // Timeline: waiting until 0.2 s, moving out until 0.7 s, moving back until 1.2 s.
  auto* out = MetaTests::MoveRunner(target->transform(), {1, 0, 0}, 0.5f);
  auto* back = MetaTests::MoveRunner(target->transform(), {0, 0, 0}, 0.5f);
  auto* feedback = Engine::SceneObject::Create("feedback")->AddComponent<B::BuildingFeedback>();
  feedback->_delay = {true, 0.2f};
  feedback->_feedback = out;
  feedback->_normalState = back;
  feedback->FeedbackRequest();
  Frames(6);  // 0.1 s: still waiting
  EXPECT_EQ(target->transform()->position(), Engine::Vector3(0.f));
  // The peak is tracked frame by frame, since at 1.1 s the target is already returning and its
  // last position would miss the value 1.
  float farthest = 0.f;
  for (int frame = 0; frame < 60; ++frame) {  // to 1.1 s: out, and on the way back
    Frames(1);
    farthest = std::max(farthest, target->transform()->position().x);
  }
  EXPECT_NEAR(farthest, 1.f, 1e-4f);
  // Now 96 frames or 1.6 s have run, past the end at 1.2 s.
  Frames(30);  // the normal state has brought it back
  EXPECT_NEAR(target->transform()->position().x, 0.f, 1e-4f);
}

TEST_F(Feedback, DisablingStopsAWaitingFeedback) {
  auto* target = Engine::SceneObject::Create("target");
  auto* feedback = Engine::SceneObject::Create("feedback")->AddComponent<B::BuildingFeedback>();
  feedback->_delay = {true, 0.2f};
  feedback->_feedback = MetaTests::MoveRunner(target->transform(), {1, 0, 0}, 0.5f);
  feedback->FeedbackRequest();
  // Disabled in the same frame as the request, well inside the delay of 0.2 s.
  feedback->SetEnabled(false);
  // One second would be enough for the delay and the whole move of 0.5 s, so a request that
  // survived would show.
  Frames(60);
  EXPECT_EQ(target->transform()->position(), Engine::Vector3(0.f));
}

}  // namespace
}  // namespace BuildingsTest
