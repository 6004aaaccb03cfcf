/*
 * Fires a gun at two walls and follows the rope it takes from a pool: the first shot ties the rope
 * between muzzle and wall, the second moves the muzzle end to the new hit and lets go, and the
 * third starts over. Around that cycle the tests check the anchors, preview, effects, animations,
 * sound and clip label that go with a shot, and that failed ties and destroyed guns leave ropes
 * and listeners in order. Timed checks count frames of 0.02 s, so 25 frames make half a second.
 * MakeGun takes a callback in which a test sets the gun's fields before using it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/models/data_model.hpp"
#include "engine/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene.hpp"
#include "tests/gameplay/hero/hero_fixture.hpp"

namespace Game::Scripts::Runtime::Hero::Test {
namespace {

using Engine::Vector3;
using Ropes::AnchorPoint;
using Ropes::Rope;
using Ropes::RopeSkin;
using Ropes::Test::PrefabOf;
using Ropes::Test::Skin;
using Ropes::Test::Wall;

// A bare object is enough for a model here, because the tests look only at its name, its scale and
// whether it is active.
Engine::Prefab* ModelPrefab(const char* name) {
  auto* o = Engine::SceneObject::Create(name);
  return PrefabOf(o);
}

// The object is inactive while the particle system is added, so playOnAwake is already off when it
// wakes. Otherwise the effect could be playing before a shot, and the isPlaying checks would prove
// nothing.
Engine::Prefab* EffectPrefab(const char* name) {
  auto* o = Engine::SceneObject::Create(name);
  o->SetActive(false);
  auto* fx = o->AddComponent<Engine::ParticleSystem>();
  fx->playOnAwake = false;
  fx->looping = false;
  o->SetActive(true);
  return PrefabOf(o);
}

// Gives each test a skin, a pool built from that skin, and a wall on either side of the origin.
// RightHit and LeftHit describe the points where shots from between the walls would land.
class GunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartTweenEngines();
    skin = Skin();
    pool = RopePool(skin);
    right = Wall(Vector3(6.f, 1.f, 0.f));
    left = Wall(Vector3(-6.f, 1.f, 0.f));
  }
  // The point lies on the near face, half a unit before the wall's centre at x = 6, and the normal
  // points back towards the origin.
  Engine::RaycastHit RightHit() const { return HitOn(right, Vector3(5.5f, 1.f, 0.f), Vector3(-1.f, 0.f, 0.f)); }
  Engine::RaycastHit LeftHit() const { return HitOn(left, Vector3(-5.5f, 1.f, 0.f), Vector3(1.f, 0.f, 0.f)); }

  RopeSkin* skin = nullptr;
  Tarnwick::Pooling::Runtime::UniversalPoolObject* pool = nullptr;
  Engine::SceneObject* right = nullptr;
  Engine::SceneObject* left = nullptr;
};

TEST_F(GunTest, ShotsComeInPairsAndTheThirdTakesANewRope) {
  GunParts g = MakeGun(skin, pool);
  std::vector<std::string> events;
  g.gun->Shooted.Add([&] { events.push_back("Shooted"); });
  GunComponent::sShooted.Add([&] { events.push_back("sShooted"); });

  // After a first shot the rope is only held: the connection is not finite and attraction stays
  // off until a second hit replaces the muzzle end.
  Rope* first = g.gun->MakeConnection(RightHit());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(g.gun->CurrentRope(), first);
  const Ropes::RopeConnectionPair* open = first->CurrentConnection();
  ASSERT_NE(open, nullptr);
  EXPECT_FALSE(open->IsFinite);
  EXPECT_FALSE(first->AttractionEnabled());
  EXPECT_EQ(open->A.OriginalPoint.Parent(), g.muzzle) << "end A is the muzzle";
  EXPECT_EQ(open->A.OriginalPoint.Agent(), g.gun) << "and the gun is its agent";
  EXPECT_EQ(open->B.OriginalPoint.Parent(), right->transform());
  EXPECT_TRUE(Near(first->transform()->position(), g.muzzle->position(), 1e-5f));
  // The rope is placed at the muzzle but not parented to it, so it stands in the gun's scene on
  // its own and does not depend on the gun's hierarchy.
  EXPECT_EQ(first->transform()->parent(), nullptr);
  EXPECT_EQ(first->gameObject()->scene(), g.object->scene());
  // The gun's own event comes before the static one. Each shot raises both, which gives the four
  // entries counted after the second shot.
  EXPECT_EQ(events, (std::vector<std::string>{"Shooted", "sShooted"}));

  // The second shot returns the same rope although the gun no longer holds it, so a caller can
  // still reach the finished connection.
  Rope* second = g.gun->MakeConnection(LeftHit());
  EXPECT_EQ(second, first);
  EXPECT_EQ(g.gun->CurrentRope(), nullptr) << "the gun let go";
  const Ropes::RopeConnectionPair* tied = second->CurrentConnection();
  ASSERT_NE(tied, nullptr);
  EXPECT_TRUE(tied->IsFinite);
  EXPECT_TRUE(second->AttractionEnabled());
  EXPECT_EQ(tied->A.OriginalPoint.Parent(), left->transform()) << "end A is the new hit";
  EXPECT_EQ(tied->B.OriginalPoint.Parent(), right->transform()) << "end B the first";
  EXPECT_EQ(events.size(), 4u);

  Rope* third = g.gun->MakeConnection(RightHit());
  EXPECT_NE(third, first);
  EXPECT_EQ(g.gun->CurrentRope(), third);
  EXPECT_EQ(third->CurrentConnection()->A.OriginalPoint.Parent(), g.muzzle);
  // The tied rope is still in use and the third shot took another, which makes two active at once.
  EXPECT_EQ(pool->_pool->CountActive(), 2);
}

TEST_F(GunTest, AHeldRopeEndedElsewhereLeavesTheGunIdle) {
  GunParts g = MakeGun(skin, pool);
  Rope* held = g.gun->MakeConnection(RightHit());
  // The rope is ended without going through the gun, which has to notice through
  // ConnectionDestroyed, forget the rope and unsubscribe. If it kept the reference, the next shot
  // would be taken for the second of a pair.
  held->DestroyConnectionAndReturnToPool();
  EXPECT_EQ(g.gun->CurrentRope(), nullptr);
  EXPECT_EQ(held->ConnectionDestroyed.Count(), 0u) << "the gun stopped listening";

  Rope* next = g.gun->MakeConnection(LeftHit());
  EXPECT_FALSE(next->IsFiniteConnection()) << "a first shot again";
  EXPECT_EQ(next->CurrentConnection()->A.OriginalPoint.Parent(), g.muzzle);
  EXPECT_EQ(g.gun->CurrentRope(), next);
}

TEST_F(GunTest, TheMuzzleAnchorIsHiddenForAFifthOfASecond) {
  struct Case {
    const char* name;
    bool stageModel;
    bool visibleAfter;
  };
  // Each case names the setup, whether the skin has a model for the not yet finite stage, and
  // whether the anchor is shown once the delay is over.
  const Case cases[] = {{"with a held-rope model", true, true}, {"with the default model", false, false}};
  for (const Case& c : cases) {
    // Both cases run in one test body, so the static state is cleared and SetUp is called again to
    // replace the skin, pool and walls before the next gun is made.
    Engine::Statics::ResetAll();
    SetUp();
    if (c.stageModel) skin->_anchorPointStagesSettings.NotFiniteConnectionTemplate = ModelPrefab("HeldModel");
    GunParts g = MakeGun(skin, pool);
    Frames(1);
    Rope* rope = g.gun->MakeConnection(RightHit());
    AnchorPoint* anchor = rope->CurrentConnection()->A.ConnectedAnchor.Get();
    ASSERT_NE(anchor, nullptr) << c.name;
    EXPECT_EQ(anchor->CustomModel() != nullptr, c.stageModel) << c.name;
    Engine::SceneObject* shown = anchor->DisplayModel();
    ASSERT_NE(shown, nullptr) << c.name;
    // The displayed model is scaled to the width that the gun gives its rope end, not to the
    // default width of 1.
    EXPECT_FLOAT_EQ(shown->transform()->localScale().x, 0.1f) << c.name << ": the gun's width";
    EXPECT_TRUE(Near(anchor->transform()->position(), g.muzzle->position(), 1e-5f)) << c.name;
    EXPECT_FALSE(shown->activeSelf()) << c.name;
    Frames(5);
    EXPECT_FALSE(shown->activeSelf()) << c.name << " at 0.1 s";
    // 5 + 6 = 11 frames make 0.22 s, just past the 0.2 s delay. Only the anchor with a stage model
    // appears then; the default model stays hidden at the muzzle.
    Frames(6);
    EXPECT_EQ(shown->activeSelf(), c.visibleAfter) << c.name << " at 0.22 s";
  }
}

TEST_F(GunTest, ThePreviewAnchorShowsOnlyForASkinThatAlwaysShowsAnchors) {
  GunParts plain = MakeGun(skin, pool);
  Frames(1);
  EXPECT_EQ(plain.gun->PreviewAnchor(), nullptr) << "the gun's own ends show no anchor";
  plain.gun->TryPrespawnAnchorPoint();
  EXPECT_EQ(plain.gun->PreviewAnchor(), nullptr);

  // A second skin is used so that the first gun and its pool keep the plain setting. The new gun
  // also stands elsewhere, at y = 3.
  RopeSkin* showing = Skin();
  showing->_alwaysShowAnchorPoint = true;
  showing->_anchorPointStagesSettings.PreviewTemplate = ModelPrefab("PreviewModel");
  GunParts g = MakeGun(showing, RopePool(showing), [](GunParts&) {}, Vector3(0.f, 3.f, 0.f));
  EXPECT_EQ(g.gun->PreviewAnchor(), nullptr) << "made on the first frame";
  // The preview appears during the first frame, so a test that looks for it must run one after
  // MakeGun.
  Frames(1);
  AnchorPoint* preview = g.gun->PreviewAnchor();
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->CustomModel(), nullptr);
  EXPECT_EQ(preview->CustomModel()->name(), "PreviewModel(Clone)");
  EXPECT_EQ(preview->transform()->parent(), g.muzzle);
  EXPECT_TRUE(Near(preview->transform()->position(), g.muzzle->position(), 1e-5f));

  // The preview is gone as soon as the call returns, with no frame run. While the rope is held,
  // TryPrespawnAnchorPoint does nothing.
  g.gun->MakeConnection(RightHit());
  EXPECT_TRUE(preview->destroyed()) << "a shot takes the preview away";
  g.gun->TryPrespawnAnchorPoint();
  EXPECT_EQ(g.gun->PreviewAnchor(), nullptr) << "not while a rope is held";
  // Letting go of the rope does not bring the preview back by itself. It takes another call to
  // TryPrespawnAnchorPoint once the gun is idle.
  g.gun->MakeConnection(LeftHit());
  EXPECT_EQ(g.gun->PreviewAnchor(), nullptr);
  g.gun->TryPrespawnAnchorPoint();
  EXPECT_NE(g.gun->PreviewAnchor(), nullptr);

  GunParts loose = MakeGun(showing, RopePool(showing), [](GunParts& parts) {
    // Immediate destruction removes the component within the callback, so the gun finds no weapon
    // item by the time its first frame runs.
    Engine::DestroyImmediate(parts.object->GetComponent<WeaponItemComponent>());
  });
  Frames(1);
  EXPECT_EQ(loose.gun->ItemComponent(), nullptr);
  EXPECT_EQ(loose.gun->PreviewAnchor(), nullptr) << "a gun outside a weapon model shows none";
}

TEST_F(GunTest, EffectsPlayAtTheRawHitWhileTheRopeEndIsPushedOut) {
  skin->_shootFX = EffectPrefab("ShotFX");
  skin->_ropeConnectionFX = EffectPrefab("ConnectionFX");
  skin->_anchorPointNormalOffset = 0.25f;
  Engine::Transform* fxParent = nullptr;
  // The parent is offset from the gun's origin, so an effect left at the origin would fail the
  // position check below.
  GunParts g = MakeGun(skin, pool, [&](GunParts& parts) {
    auto* o = Engine::SceneObject::Create("FXParent");
    o->transform()->SetParent(parts.object->transform(), false);
    o->transform()->SetLocalPosition(Vector3(0.f, 0.2f, 0.4f));
    parts.gun->_shootFXParent = fxParent = o->transform();
  });
  // Both effects exist before a frame has run. The shot effect hangs from the configured parent,
  // while the connection effect has none and can be placed at whatever was hit.
  Engine::ParticleSystem* shot = g.gun->ShotEffect();
  Engine::ParticleSystem* connection = g.gun->ConnectionEffect();
  ASSERT_NE(shot, nullptr);
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(shot->transform()->parent(), fxParent);
  EXPECT_TRUE(Near(shot->transform()->position(), fxParent->position(), 1e-5f));
  EXPECT_EQ(connection->transform()->parent(), nullptr);
  EXPECT_FALSE(shot->isPlaying());

  Rope* rope = g.gun->MakeConnection(RightHit());
  EXPECT_TRUE(shot->isPlaying());
  EXPECT_TRUE(connection->isPlaying());
  EXPECT_TRUE(Near(connection->transform()->position(), Vector3(5.5f, 1.f, 0.f), 1e-5f));
  EXPECT_TRUE(Near(connection->transform()->forward(), Vector3(-1.f, 0.f, 0.f), 1e-5f));
  AnchorPoint* end = rope->CurrentConnection()->B.ConnectedAnchor.Get();
  // The rope end is moved along the hit normal: 5.5 + 0.25 * -1 = 5.25. The connection effect
  // stays at 5.5, so the offset must not be written back into the hit that both use.
  EXPECT_TRUE(Near(end->transform()->position(), Vector3(5.25f, 1.f, 0.f), 1e-5f));

  // The object is fetched before the gun is destroyed. It is not a child of the gun, so destroying
  // the gun's hierarchy would not take it along; the gun has to destroy it itself.
  Engine::SceneObject* connectionObject = connection->gameObject();
  Engine::Destroy(g.object);
  Frames(1);
  EXPECT_TRUE(connectionObject->destroyed()) << "the connection effect goes with the gun";
}

// Covers the blend shape, slider and fill image together, since one shot starts all of them and
// the next must restart all of them.
TEST_F(GunTest, ShotAnimationsRestartOnEveryShot) {
  Engine::SkinnedMeshRenderer* mesh = nullptr;
  Engine::UI::Slider* slider = nullptr;
  Engine::UI::Image* fill = nullptr;
  GunParts g = MakeGun(skin, pool, [&](GunParts& parts) {
    mesh = parts.object->AddComponent<Engine::SkinnedMeshRenderer>();
    mesh->SetBlendShapeNames({"Idle", "Recoil"});
    slider = parts.object->AddComponent<Engine::UI::Slider>();
    fill = parts.object->AddComponent<Engine::UI::Image>();
    Tarnwick::Tweening::Runtime::BaseTweenData oneSecond;
    // One pass of one second keeps the numbers simple: the fraction of the second that has gone by
    // is the expected value.
    oneSecond.duration = 1.f;
    oneSecond.maxLoopsCount = 1;
    parts.gun->_useShootBlendShape = true;
    parts.gun->_renderer = mesh;
    // Index 1 is "Recoil" in the list above. Index 0 is checked later to stay at zero.
    parts.gun->_shapeIndex = 1;
    parts.gun->_blendShapeTweenData = oneSecond;
    parts.gun->_useSliderFeedback = true;
    parts.gun->_slider = slider;
    parts.gun->_fillImage = fill;
    parts.gun->_sliderTweenData = oneSecond;
  });
  Frames(1);
  g.gun->MakeConnection(RightHit());
  EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(1), 0.f);
  // 25 frames are 0.5 s of the one-second tween: 50 on the blend shape's scale of 0 to 100, and
  // 0.5 on the 0 to 1 scale of slider and image.
  Frames(25);
  EXPECT_NEAR(mesh->GetBlendShapeWeight(1), 50.f, 0.01f);
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 0.f) << "only the authored shape";

  // The values are read with no frame in between, so the reset from the halfway point has to
  // happen inside MakeConnection.
  g.gun->MakeConnection(LeftHit());
  EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(1), 0.f) << "the running one was reset, the new one starts";
  EXPECT_FLOAT_EQ(slider->value(), 0.f);
  // 60 frames are 1.2 s, past the end of the tween. The values stay at their maximum instead of
  // looping or falling back to zero.
  Frames(60);
  EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(1), 100.f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
}

TEST_F(GunTest, TheClipIndicatorShowsTheValueWhenEnabled) {
  Engine::UI::Text* label = nullptr;
  GunParts g = MakeGun(skin, pool, [&](GunParts& parts) {
    label = parts.object->AddComponent<Engine::UI::Text>();
    label->SetText("clip");
    parts.gun->_clipIndicator = {false, label};
  });
  // While the indicator is disabled, the call leaves the label's text as it was.
  g.gun->SetClipIndicatorValue(5);
  EXPECT_EQ(label->text(), "clip");
  g.gun->_clipIndicator.Enabled = true;
  // Values are printed as they come, with no clamping: zero and negative numbers appear unchanged.
  for (int value : {5, 0, 12, -1}) {
    g.gun->SetClipIndicatorValue(value);
    EXPECT_EQ(label->text(), std::to_string(value));
  }
}

TEST_F(GunTest, TheShotSoundIsRaisedOnEveryShot) {
  auto* model = Engine::Asset::CreateInstance<Tarnwick::MVVM::Runtime::DataModel>();
  auto sound = std::make_shared<Tarnwick::Core::Runtime::Audio::AudioEvent>();
  model->AddMember(sound);
  int raised = 0;
  sound->Invoked().Add([&] { ++raised; });
  GunParts g = MakeGun(skin, pool, [&](GunParts& parts) {
    parts.gun->_shootSound.Enabled = true;
    // The gun refers to an event that belongs to a data model, and the listener above counts how
    // often a shot raises it.
    parts.gun->_shootSound.Value.SetReference(sound);
  });
  g.gun->MakeConnection(RightHit());
  g.gun->MakeConnection(LeftHit());
  EXPECT_EQ(raised, 2);

  Engine::LogCapture log;
  // The sound stays enabled but now points to nothing. The failure is logged once, and the
  // listeners of Shooted still run.
  g.gun->_shootSound.Value.SetReference(nullptr);
  int shots = 0;
  g.gun->Shooted.Add([&] { ++shots; });
  g.gun->MakeConnection(RightHit());
  EXPECT_EQ(shots, 1) << "an unbound sound does not stop the shot";
  EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 1u);
}

// A rope end takes its look from the agent of its connection point. End A has the gun as agent and
// gets width 0.1 and depth 0; end B has none and keeps the default width of 1.
TEST_F(GunTest, TheMuzzleEndTakesTheGunsLook) {
  GunParts g = MakeGun(skin, pool);
  Rope* rope = g.gun->MakeConnection(RightHit());
  EXPECT_FLOAT_EQ(rope->PointA().Width(), 0.1f);
  EXPECT_FLOAT_EQ(rope->PointA().ConnectionDepth(), 0.f);
  AnchorPoint* muzzleEnd = rope->CurrentConnection()->A.ConnectedAnchor.Get();
  EXPECT_EQ(muzzleEnd->transform()->parent(), g.muzzle) << "a static end hangs from the muzzle";
  EXPECT_FLOAT_EQ(rope->PointB().Width(), 1.f) << "a wall without an agent: the default look";
}

TEST_F(GunTest, ARopeThatFailsToTieGoesBackToItsPool) {
  RopeSkin* broken = Skin();
  // Without a base template no anchor can be made, so tying fails after the rope has already been
  // taken from the pool.
  broken->_anchorPointStagesSettings.BaseTemplate = nullptr;
  GunParts g = MakeGun(broken, RopePool(broken));
  // The error reaches the caller, but the gun must first give the rope back and hold nothing. One
  // inactive rope and no active one show that it was taken and returned.
  EXPECT_THROW(g.gun->MakeConnection(RightHit()), Engine::InvalidOperationError);
  EXPECT_EQ(g.gun->CurrentRope(), nullptr);
  auto* ropes = g.gun->_ropes._pool.Get();
  EXPECT_EQ(ropes->_pool->CountActive(), 0);
  EXPECT_EQ(ropes->_pool->CountInactive(), 1);

  // A missing skin is noticed before the pool is touched, so unlike above not even an inactive
  // rope exists afterwards.
  GunParts bare = MakeGun(nullptr, pool);
  EXPECT_THROW(bare.gun->MakeConnection(RightHit()), Engine::InvalidOperationError) << "no skin";
  EXPECT_EQ(pool->_pool->CountAll(), 0) << "nothing was taken";
}

TEST_F(GunTest, AGunDestroyedWhileHoldingARopeIsNoLongerCalled) {
  GunParts g = MakeGun(skin, pool);
  Rope* held = g.gun->MakeConnection(RightHit());
  // The held rope is not a child of the gun and outlives it. The gun must remove its listener when
  // it goes, or ending the rope later would call into a destroyed component.
  Engine::Destroy(g.object);
  Frames(1);
  EXPECT_EQ(held->ConnectionDestroyed.Count(), 0u);
  // Without its gun the rope can still be ended and finds its own way back to the pool.
  held->DestroyConnectionAndReturnToPool();
  EXPECT_EQ(pool->_pool->CountInactive(), 1);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Hero::Test
