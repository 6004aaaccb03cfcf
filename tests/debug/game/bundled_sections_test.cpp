// The debug panel's section commands on a running bundled level: killing
// the active section's enemies, freeing its hostages, skipping one section
// (the hero at the next one at once) and skipping all of them to the level's
// end.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "debug/debug_panel.hpp"
#include "debug/game/debug_panel_content.hpp"
#include "engine/content.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/world.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/enemies/hostage.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/finish_behaviour.hpp"
#include "gameplay/level/level_section.hpp"
#include "gameplay/level/sections_manager.hpp"
#include "meta/models/game_events_interface.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace Runtime = Game::Scripts::Runtime;
using Runtime::DebugPanelContent;
using Runtime::Characters::DamagableCharacter;
using Runtime::Level::LevelSection;
using Runtime::Level::SectionsManager;
using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

class BundledSectionCommands : public ::testing::Test {
 protected:
  void TearDown() override { TestSupport::QuitBundledGame(); }

  // Boots, waits for the first level's start and opens the Options tab.
  void Boot(const TestSupport::BundledGameOptions& options = TestSupport::BundledGameOptions().Frames(0)) {
    WorldGraphManager::AfterLevelCompletion().Add([this](WorldGraphManager*, SceneHandle*, Engine::Scene) { ++completed; });
    TestSupport::BootBundledGame(options);
    manager = WaitForLevelStart();
    ASSERT_NE(manager.Get(), nullptr);
    FindContent();
    Engine::Input::SetKey(Engine::KeyCode::Escape, true);
    Frame();
    Engine::Input::SetKey(Engine::KeyCode::Escape, false);
    ASSERT_NE(content->LinkedDebugPanel(), nullptr);
    content->LinkedDebugPanel()->TabElements().at(content.Get())->Click();
  }
  // Boots and runs until the first level's sections manager has placed the hero.
  void BootUntilLevelPlaced() {
    TestSupport::BootBundledGame(TestSupport::BundledGameOptions().Frames(0));
    for (int frame = 0; frame < 3000 && !manager.Get(); ++frame) {
      auto managers = Engine::FindObjectsOfType<SectionsManager>();
      if (managers.size() == 1 && managers[0]->FirstSection()) manager = managers[0];
      else Frame();
    }
    ASSERT_NE(manager.Get(), nullptr);
    FindContent();
  }
  // Counts the game-wide level starts from now on.
  void CountLevelStarts() {
    events.SetModel(Engine::Content::Load<Tarnwick::MVVM::Runtime::DataModel>("models/game_events"));
    events.LevelStarted().Invoked().Add([this] { ++starts; });
  }
  void FindContent() {
    for (auto& object : Engine::World::Get().objects())
      if (!object->destroyed())
        if (auto* c = object->GetComponent<DebugPanelContent>()) content = c;
    ASSERT_NE(content.Get(), nullptr);
  }
  static void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Engine::Player::Current().RunFrame();
      TestSupport::PassStartTutorial();
    }
  }
  static SectionsManager* WaitForLevelStart() {
    for (int i = 0; i < 3000; ++i) {
      auto managers = Engine::FindObjectsOfType<SectionsManager>();
      if (!WorldGraphManager::IsLoading() && managers.size() == 1 && managers[0]->IsLevelStarted()) return managers[0];
      Frame();
    }
    return nullptr;
  }
  void Press(const std::string& text) {
    for (const auto& button : content->MainGroupElement()->Query<Engine::UIElements::Button>())
      if (button->text() == text) return button->Click();
    ADD_FAILURE() << "no button " << text;
  }
  static std::vector<DamagableCharacter*> Enemies(LevelSection& section) {
    std::vector<DamagableCharacter*> out;
    for (const auto& enemy : section.Enemies())
      if (enemy.Get()) out.push_back(enemy->Owner()->Modules().Get<DamagableCharacter>());
    return out;
  }
  static int Alive(LevelSection& section) {
    int alive = 0;
    for (DamagableCharacter* enemy : Enemies(section)) alive += enemy && !enemy->Dead() ? 1 : 0;
    return alive;
  }
  LevelSection& Section(std::size_t i) const { return *manager->Sections().at(i).Get(); }
  static float HeroDistanceTo(const LevelSection& section) {
    const Runtime::Hero::Player* hero = Runtime::Hero::Player::Instance().GetValue().Get();
    return Engine::Math::Distance(hero->transform()->position(), section.PlayerStandPoint()->position());
  }
  // Frames until the section is the active one; -1 when it is not within `max`.
  static int FramesUntilActive(const LevelSection& section, int max) {
    for (int frame = 0; frame < max; ++frame) {
      if (LevelSection::ActiveSection() == &section) return frame;
      Frame();
    }
    return -1;
  }

  Engine::Ref<SectionsManager> manager;
  Engine::Ref<DebugPanelContent> content;
  int completed = 0;
  Tarnwick::MVVM::Runtime::GameEventsInterface events;
  int starts = 0;
};

TEST_F(BundledSectionCommands, KillAllEnemiesKillsThoseOfTheActiveSectionOnly) {
  Boot();
  ASSERT_EQ(LevelSection::ActiveSection(), &Section(0));
  ASSERT_GT(Alive(Section(0)), 0);
  const int later = Alive(Section(1));
  Engine::LogCapture log;
  Press("Kill all enemies");
  EXPECT_EQ(Alive(Section(0)), 0);
  EXPECT_EQ(Alive(Section(1)), later);
  EXPECT_EQ(manager->EnemyProgress()->CurrentProgressCount, static_cast<int>(Section(0).Enemies().size()));
  EXPECT_FALSE(SectionsManager::NextTransitionImmediate) << "a plain kill keeps the section change's own pace";
  EXPECT_GT(FramesUntilActive(Section(1), 600), 60) << "the cleared section hands over after its delay";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

TEST_F(BundledSectionCommands, SkipSectionPutsTheHeroAtTheNextSectionAtOnce) {
  Boot();
  ASSERT_GT(HeroDistanceTo(Section(1)), 5.f);
  const int later = Alive(Section(1));
  Press("Skip section");
  EXPECT_EQ(Alive(Section(0)), 0);
  EXPECT_LT(HeroDistanceTo(Section(1)), 0.5f) << "no walk along the transition";
  EXPECT_GE(FramesUntilActive(Section(1), 10), 0);
  EXPECT_FALSE(SectionsManager::NextTransitionImmediate) << "only the one section change is immediate";
  EXPECT_EQ(Alive(Section(1)), later) << "one section only";
  Frame(300);
  EXPECT_EQ(LevelSection::ActiveSection(), &Section(1));
  EXPECT_EQ(completed, 0);
}

TEST_F(BundledSectionCommands, SkipAllSectionsCompletesEachBundledLevel) {
  Boot();
  Engine::LogCapture log;
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    Press("Skip all sections");
    int took = 0;
    for (; took < 600 && completed == level; ++took) Frame();
    ASSERT_EQ(completed, level + 1);
    // Each change without its two seconds' delay; a finish plays its own sequence.
    if (Engine::FindObjectsOfType<Runtime::Level::FinishBehaviour>().empty()) {
      EXPECT_LT(took, 60);
    }
    EXPECT_TRUE(manager->IsLevelCompleted());
    EXPECT_EQ(manager->EnemyProgress()->CurrentProgressCount, manager->EnemyProgress()->AllProgressCount);
    EXPECT_FALSE(content->IsSkippingAllPlatforms()) << "the mode ends with the level";
    Press("Skip section");  // a won level: nothing
    EXPECT_FALSE(SectionsManager::NextTransitionImmediate);
    if (level == 2) break;
    WorldGraphManager::TryLoadNextLevel();
    Frame();
    manager = WaitForLevelStart();
    ASSERT_NE(manager.Get(), nullptr);
    EXPECT_GT(Alive(Section(0)), 0);
  }
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

nlohmann::ordered_json Read(const std::filesystem::path& file) { return nlohmann::ordered_json::parse(std::ifstream(file)); }

TEST_F(BundledSectionCommands, SkippingALevelNotYetStartedStartsItOnce) {
  WorldGraphManager::AfterLevelCompletion().Add([this](WorldGraphManager*, SceneHandle*, Engine::Scene) { ++completed; });
  BootUntilLevelPlaced();
  ASSERT_FALSE(manager->IsLevelStarted());
  CountLevelStarts();

  content->SkipPlatform(true);
  EXPECT_TRUE(manager->IsLevelStarted());
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(Alive(Section(0)), 0);
  for (int frame = 0; frame < 600 && completed == 0; ++frame) Frame();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(starts, 1) << "the level's own start comes no more";
}

TEST_F(BundledSectionCommands, ALevelStartedUnheardIsNotStartedAgain) {
  BootUntilLevelPlaced();
  ASSERT_FALSE(manager->IsLevelStarted());
  content->SetEnabled(false);  // the level's own start passes unheard
  manager = WaitForLevelStart();
  ASSERT_NE(manager.Get(), nullptr);
  content->SetEnabled(true);
  CountLevelStarts();
  content->SkipPlatform(false);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(Alive(Section(0)), 0);
}

TEST_F(BundledSectionCommands, SaveHostagesFreesThoseOfTheActiveSection) {
  // The first bundled level with the caged hostage in its first section,
  // counted toward the section's clear.
  const std::filesystem::path folder = TestSupport::CopyBundledContent();
  const std::filesystem::path levelFile = folder / "scenes" / "level_1.json";
  nlohmann::ordered_json level = Read(levelFile);
  for (auto& object : level["objects"]) {
    const std::string name = object.value("name", "");
    if (name == "Section 1")
      object["children"].push_back(
          {{"id", 190}, {"name", "Hostage"}, {"prefab", "prefabs/characters/hostage_in_cage"}, {"position", {3, 0, 9}}});
    if (name == "SectionsManager") object["components"][0]["fields"]["_isHostageInProgress"]["_value"] = true;
  }
  std::ofstream(levelFile, std::ios::trunc) << level.dump(1);
  Boot(TestSupport::BundledGameOptions().Frames(0).Content(folder));
  ASSERT_EQ(Section(0).Hostages().size(), 1u);
  const Engine::Ref<Runtime::Characters::Hostage> hostage = Section(0).Hostages()[0];
  const Engine::Ref<Runtime::Props::Cage> cage(hostage->Cage());
  ASSERT_NE(cage.Get(), nullptr);
  int saved = 0;
  Runtime::Characters::Hostage::sSaved.Add([&](Runtime::Characters::Hostage* h) { saved += h == hostage.Get() ? 1 : 0; });

  Press("Kill all enemies");
  Frame(300);
  EXPECT_EQ(LevelSection::ActiveSection(), &Section(0)) << "the hostage still waits";
  EXPECT_FALSE(cage->IsDestructed());

  Press("Save hostages");
  EXPECT_TRUE(cage->IsDestructed());
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(manager->HostageProgress()->CurrentProgressCount, 1);
  EXPECT_GE(FramesUntilActive(Section(1), 600), 0) << "freed, the section is cleared";
  Press("Save hostages");  // the next section has none
  EXPECT_EQ(saved, 1);
}

}  // namespace
