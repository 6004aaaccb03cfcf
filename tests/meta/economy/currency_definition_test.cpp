// A currency's attractor effect taken from its pool and placed, its claim
// sound, and the canvas its effects go under.
#include <gtest/gtest.h>

#include <optional>

#include "binding/audio/audio_event.hpp"
#include "meta/economy/currency_definition.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using Game::Scripts::Runtime::Economy::CurrencyDefinition;
using Game::Scripts::Runtime::UI::PoolableParticleEffect;
using Engine::UI::ParticleTimeScale;
using Engine::Vector3;
namespace Pooling = Tarnwick::Pooling::Runtime;

class Currency : public ::testing::Test {
 protected:
  // A fresh definition for each test, with no pool, sound, icon or canvas set, so the defaults can
  // be tested as well.
  void SetUp() override { definition = Engine::Asset::CreateInstance<CurrencyDefinition>(); }

  // A shared pool of coin effects, made as start-up makes it.
  Pooling::UniversalPoolObject* CoinPool(bool init = true) {
    auto* source = Engine::SceneObject::Create("Coins");
    source->AddComponent<Engine::UI::ParticleImage>();
    source->AddComponent<PoolableParticleEffect>();
    // The source is a template for the pool to copy from and stays inactive, so it does not play
    // as an effect itself.
    source->SetActive(false);
    auto* pool = Engine::Asset::CreateInstance<Pooling::UniversalPoolObject>();
    pool->_serializedTargetType = Tarnwick::Core::Runtime::SerializableType(Engine::TypeOf<PoolableParticleEffect>());
    pool->_elementTemplate = source->GetComponent<PoolableParticleEffect>();
    // The element type is stored in serialized form, so this call has to follow the two
    // assignments and come before Init, as it would when the asset is loaded.
    pool->OnAfterDeserialize();
    // Without Init the pool exists but cannot give anything, which is the state one of the tests
    // below needs.
    if (init) pool->Init();
    // The first part switches the effect on and the second is still empty; the pool is filled in
    // on the next line.
    definition->_attractorPoolFX = {true, {}};
    definition->_attractorPoolFX.Value._pool = pool;
    return pool;
  }

  CurrencyDefinition* definition = nullptr;
};

TEST_F(Currency, AttractorIsTakenFromThePoolAndPlacedAsAsked) {
  CoinPool();
  auto* parent = Engine::SceneObject::Create("Hud")->transform();
  PoolableParticleEffect* effect =
      definition->TryPlayAttractor(parent, Vector3{1.f, 2.f, 3.f}, Vector3{2.f, 2.f, 2.f}, ParticleTimeScale::Unscaled);
  // An assertion that ends the test, since the lines below dereference the effect.
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->taken());
  EXPECT_EQ(effect->transform()->parent(), parent);
  EXPECT_EQ(effect->transform()->position(), (Vector3{1.f, 2.f, 3.f}));
  EXPECT_EQ(effect->transform()->localScale(), (Vector3{2.f, 2.f, 2.f}));
  EXPECT_EQ(effect->Particle()->timeScale, ParticleTimeScale::Unscaled);
  EXPECT_TRUE(effect->Particle()->isPlaying());

  // Nothing given: it stays where the pool keeps it, at its own scale.
  PoolableParticleEffect* second = definition->TryPlayAttractor(nullptr, std::nullopt, std::nullopt,
                                                                ParticleTimeScale::Normal);
  ASSERT_NE(second, nullptr);
  // The first effect has not been given back, so the pool must supply another one and not move the
  // one that is playing.
  EXPECT_NE(second, effect);
  EXPECT_NE(second->transform()->parent(), parent);
  EXPECT_EQ(second->transform()->localScale(), (Vector3{1.f, 1.f, 1.f}));
  EXPECT_EQ(second->Particle()->timeScale, ParticleTimeScale::Normal);
}

TEST_F(Currency, AttractorIsNoneWhenSwitchedOffOrItsPoolCannotGiveOne) {
  EXPECT_EQ(definition->TryPlayAttractor(nullptr, std::nullopt, std::nullopt, ParticleTimeScale::Normal), nullptr)
      << "switched off by default";

  Pooling::UniversalPoolObject* pool = CoinPool(/*init=*/false);
  // CoinPool switches the effect on, so it is switched off again here to show that a pool being
  // set is not enough.
  definition->_attractorPoolFX.Enabled = false;
  EXPECT_EQ(definition->TryPlayAttractor(nullptr, std::nullopt, std::nullopt, ParticleTimeScale::Normal), nullptr);

  definition->_attractorPoolFX.Enabled = true;
  {
    // Each capture has its own block, so that the count starts at zero for each fault. A missing
    // effect that was asked for is logged as one error besides the null result.
    Engine::LogCapture log;
    EXPECT_EQ(definition->TryPlayAttractor(nullptr, std::nullopt, std::nullopt, ParticleTimeScale::Normal), nullptr)
        << "a pool not made yet";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  }
  definition->_attractorPoolFX.Value._pool = nullptr;
  {
    Engine::LogCapture log;
    EXPECT_EQ(definition->TryPlayAttractor(nullptr, std::nullopt, std::nullopt, ParticleTimeScale::Normal), nullptr)
        << "no pool asset";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  }
  definition->_attractorPoolFX.Value._pool = pool;
  // With the same definition and the pool now initialised the call succeeds, so the earlier
  // failures have left nothing behind that blocks later attempts.
  pool->Init();
  EXPECT_NE(definition->TryPlayAttractor(nullptr, std::nullopt, std::nullopt, ParticleTimeScale::Normal), nullptr);
}

TEST_F(Currency, ClaimSoundPlaysOnlyWhenSwitchedOn) {
  auto* model = NewModel();
  auto sound = AddMember<Tarnwick::Core::Runtime::Audio::AudioEvent>(*model, "claim");
  int raised = 0;
  // The counter tells whether the event was really raised, which the return value alone does not
  // show.
  sound->Invoked().Add([&] { ++raised; });
  definition->_claimAudio = {false, Bound<CurrencyDefinition::ClaimAudio>(sound)};
  EXPECT_FALSE(definition->TryPlayClaimAudio());
  // The sound is bound but switched off: the call returns false and leaves the event alone.
  EXPECT_EQ(raised, 0);
  definition->_claimAudio.Enabled = true;
  EXPECT_TRUE(definition->TryPlayClaimAudio());
  EXPECT_EQ(raised, 1);

  // Switched on but pointing at nothing: it reports on, and logs the fault.
  definition->_claimAudio.Value = {};
  Engine::LogCapture log;
  // The result says that the sound is switched on, not that something was heard. A caller cannot
  // use it to detect a missing binding.
  EXPECT_TRUE(definition->TryPlayClaimAudio());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  EXPECT_EQ(raised, 1);
}

TEST_F(Currency, VirtualParentIsTheCanvasTransform) {
  EXPECT_EQ(definition->GetVirtualParent(), nullptr);
  auto* canvas = Engine::SceneObject::Create("Overlay")->AddComponent<Engine::UI::Canvas>();
  // A direct reference gives the definition its canvas without any lookup, and the definition then
  // hands out that canvas's transform.
  definition->_virtualParent.SetDirectReference(canvas);
  EXPECT_EQ(definition->GetVirtualParent(), canvas->transform());
  Engine::Destroy(canvas->gameObject());
  // No frame runs after the destruction, so the reference has to notice at once that its target is
  // gone and must not return a stale transform.
  EXPECT_EQ(definition->GetVirtualParent(), nullptr) << "a destroyed canvas reads as none";
}

TEST_F(Currency, BalanceAndIconAreTheAuthoredOnes) {
  auto* model = NewModel();
  auto money = AddMember<Members::IntProperty>(*model, "money");
  definition->_currency = Bound<MVVM::Property<int>>(money);
  // Writes through the definition and reads back through a separate binding to the same member: 0
  // + 25 = 25 shows that the definition keeps no balance of its own.
  definition->CurrencyProperty().SetValue(definition->CurrencyProperty().Value() + 25);
  EXPECT_EQ(Bound<MVVM::Property<int>>(money).Value(), 25);
  auto* metadata = Engine::Asset::CreateInstance<Pellory::SDF::Runtime::SDFSpriteMetadataAsset>();
  definition->_icon = Pellory::SDF::Runtime::SDFSpriteReference(metadata);
  // The icon is compared by the identity of its metadata asset, so an equal but different asset
  // would not pass.
  EXPECT_EQ(definition->Icon().Metadata(), metadata);
}

}  // namespace
