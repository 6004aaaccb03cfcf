// The bundled levels, booted as the game boots: each is a chain of sections
// joined by transitions (one drawn), with enemies in every section, the hero
// on the first stand point, a colour scheme and the kill slow motion; one
// ends with a finish. The first is played to its end by killing its enemies.
#include <gtest/gtest.h>

#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/finish_behaviour.hpp"
#include "gameplay/level/level_section.hpp"
#include "gameplay/level/section_transition.hpp"
#include "gameplay/level/sections_manager.hpp"
#include "gameplay/presentation/color_scheme.hpp"
#include "gameplay/presentation/kills_slowmo_manager.hpp"
#include "tests/support/bundled_game.hpp"

namespace Game::Scripts::Runtime::Level::Test {
namespace {

using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// Boots the whole game for each test and follows it through two static events: one tells which
// level came up, the other how many were completed.
class BundledLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    // Subscribed before the boot, or the first level's load could pass unheard. A load without a
    // handle leaves the name empty, which WaitForLevel takes as not loaded.
    WorldGraphManager::Level().AfterLoad.Add([this](WorldGraphManager*, SceneHandle* h, Engine::Scene) {
      loaded = h ? h->name() : "";
    });
    WorldGraphManager::AfterLevelCompletion().Add([this](WorldGraphManager*, SceneHandle*, Engine::Scene) { ++completed; });
    TestSupport::BootBundledGame(0);
  }
  void TearDown() override { TestSupport::QuitBundledGame(); }
  static Engine::Player& player() { return Engine::Player::Current(); }
  // Frames until a level has loaded and started.
  SectionsManager* WaitForLevel() {
    // The bound turns a level that does not come up into a null result, which the callers assert
    // on, instead of an endless loop.
    for (int i = 0; i < 3000; ++i) {
      player().RunFrame();
      auto managers = Engine::FindObjectsOfType<SectionsManager>();
      // All four conditions have to hold in the same frame. No manager, or more than one, means
      // that the wait goes on.
      if (!loaded.empty() && !WorldGraphManager::IsLoading() && managers.size() == 1 && managers[0]->IsLevelStarted())
        return managers[0];
    }
    return nullptr;
  }

  std::string loaded;
  int completed = 0;
};

TEST_F(BundledLevels, EachLevelIsAChainOfSectionsWithEnemies) {
  // Gathered over all three levels, because a drawn path or a finish need not be in each of them.
  bool drawn = false, finish = false;
  for (int level = 0; level < 3; ++level) {
    // Must be emptied before the wait; the former level's name would otherwise count as a finished
    // load.
    loaded.clear();
    SectionsManager* manager = WaitForLevel();
    ASSERT_NE(manager, nullptr) << "level " << level;
    SCOPED_TRACE(loaded);
    const auto& sections = manager->Sections();
    ASSERT_GE(sections.size(), 2u);
    for (std::size_t i = 0; i < sections.size(); ++i) {
      LevelSection* section = sections[i].Get();
      ASSERT_NE(section, nullptr);
      EXPECT_FALSE(section->Enemies().empty()) << section->gameObject()->name();
      SectionTransition* transition = section->Transition();
      ASSERT_NE(transition, nullptr);
      // Every section carries a transition, but the last one leads nowhere: with three sections, 0
      // and 1 are valid and 2 is not.
      EXPECT_EQ(transition->Valid(), i + 1 < sections.size()) << section->gameObject()->name();
      if (i + 1 < sections.size()) {
        EXPECT_EQ(transition->ConnectedSection(), sections[i + 1].Get());
      }
      // The cast gives null for another kind of transition, so one drawn path anywhere is enough.
      drawn = drawn || dynamic_cast<PathTransition*>(transition->_transition.get()) != nullptr;
    }
    Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
    ASSERT_NE(hero, nullptr);
    EXPECT_LT(Engine::Math::Distance(hero->transform()->position(), manager->FirstSection()->PlayerStandPoint()->position()),
              0.5f);
    // At the start the selected count covers the first section's enemies and not those of the
    // whole level.
    EXPECT_EQ(manager->EnemyProgress()->SelectedProgressCount,
              static_cast<int>(manager->FirstSection()->Enemies().size()));
    EXPECT_EQ(Engine::FindObjectsOfType<ColorSchemes::ColorSchemesManager>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<KillsSlowmoManager>().size(), 1u);
    finish = finish || !Engine::FindObjectsOfType<FinishBehaviour>().empty();
    // Moves on without a fight: the level is marked complete first, then the next one is
    // requested, and the next round waits for it.
    WorldGraphManager::TryCompleteLevel();
    WorldGraphManager::TryLoadNextLevel();
  }
  EXPECT_TRUE(drawn) << "one transition is a drawn path";
  EXPECT_TRUE(finish) << "one level ends with a finish";
}

TEST_F(BundledLevels, KillingEveryEnemyCompletesTheFirstLevel) {
  SectionsManager* manager = WaitForLevel();
  ASSERT_NE(manager, nullptr);
  // A Ref and not the plain pointer, since thousands of frames follow and the manager has to be
  // shown alive before it is read again.
  const Engine::Ref<SectionsManager> ref(manager);
  // Ends at the first completion; the bound makes a level that gets stuck fail on the count below.
  for (int guard = 0; guard < 20000 && completed == 0; ++guard) {
    // Asked anew each frame, as the active section changes while the hero moves on and there may
    // be none in between. Enemies that are gone, have no damage module or are already dead are
    // passed over.
    if (LevelSection* active = LevelSection::ActiveSection())
      for (const Engine::Ref<Characters::Enemy>& enemy : active->Enemies())
        if (enemy.Get())
          if (auto* damagable = enemy->Owner()->Modules().Get<Characters::DamagableCharacter>())
            if (!damagable->Dead()) damagable->TakeDamage(Characters::Damage::Infinity());
    player().RunFrame();
    TestSupport::PassStartTutorial();
  }
  // The loop stops after the frame of the first completion, so a 2 here would mean that the event
  // was raised twice within one frame.
  EXPECT_EQ(completed, 1);
  ASSERT_NE(ref.Get(), nullptr);
  EXPECT_TRUE(ref->IsLevelCompleted());
  // The kills of all sections have to add up, not just those of the last one.
  EXPECT_EQ(ref->EnemyProgress()->CurrentProgressCount, ref->EnemyProgress()->AllProgressCount);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Level::Test
