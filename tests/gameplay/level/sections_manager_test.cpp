// The sections manager plays a level: two sections with ragdoll enemies,
// the hero carried between them, the waits, the kill count and progress,
// the level's completion, the hero's death and a refused revive, the win
// interstitial, and the order of the sections.
#include <gtest/gtest.h>

#include <functional>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/level/finish_behaviour.hpp"
#include "gameplay/level/level_advertising.hpp"
#include "meta/observers/level_run_events.hpp"
#include "tests/gameplay/hero/hero_fixture.hpp"
#include "tests/gameplay/level/level_fixture.hpp"

namespace Game::Scripts::Runtime::Level::Test {
namespace {

using Characters::Damage;
using Characters::Testing::Humanoid;
using Hero::Test::BuildHero;
using Hero::Test::HeroRig;
using Ropes::Test::Frames;
using Ropes::Test::Near;
using WorldGraphManager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// Each id is used twice, once to create a member of the model and once to link a property to it.
// Both uses must name the same constant, or the link finds no member.
constexpr const char* kProgress = "a1c9b6b2-0000-4000-8000-000000000001";
constexpr const char* kKills = "a1c9b6b2-0000-4000-8000-000000000002";
constexpr const char* kWinInter = "a1c9b6b2-0000-4000-8000-000000000003";

// The result is only a handle on the member with that id. The manager and the tests hold separate
// handles on one model, which is how a test reads what the manager wrote and seeds what it will
// read.
template <typename P>
P Linked(MVVM::DataModel* model, const char* guid) {
  P p;
  p.SetLink({Engine::Ref<MVVM::DataModel>(model), guid});
  return p;
}

// A dealer of hits with a team.
class Dealer final : public Engine::Component, public Characters::IDamagable {
  // It exists to give a hit a source with a team. It never dies and refuses every hit it is dealt
  // itself.
  ENGINE_OBJECT(Dealer, Engine::Component)
 public:
  Characters::Team* team = nullptr;
  bool Dead() const override { return false; }
  Characters::Team* GetTeam() const override { return team; }
  Vector3 GetDamagablePosition() const override { return transform()->position(); }
  Characters::DamageResult TakeDamage(const Damage& d) override { return Characters::DamageResult::Fail(d); }
};
ENGINE_REGISTER(Dealer, "SectionsManagerTest.Dealer", "SectionsManagerTest")

// Stands in for the game's advertising.
class FakeAds final : public ILevelAdvertising {
 public:
  // The defaults let an interstitial through, so a test changes only what it wants refused.
  bool pass = true, available = true, showing = false;
  // This must be set before an ad is shown, as calling an empty std::function throws.
  std::function<void(const std::string&)> note;
  bool IsLocalPassInterstitial(std::string_view) const override { return pass; }
  bool IsInterstitialAvailable(std::string_view) const override { return available; }
  // The ad stays on screen until the test clears the flag, which lets a test hold the level in its
  // wait for as long as it likes.
  void TryToShowInterstitial(std::string_view placement) override {
    note("interstitial " + std::string(placement));
    showing = true;
  }
  bool IsShowingInterstitial() const override { return showing; }
  bool IsRequestedShowingInterstitial() const override { return false; }
};

// Section A at the origin with two enemies, B at x 30 with one; the hero
// starts 5 behind A; A's transition jumps onto B's stand point.
class SectionsManagerTest : public ::testing::Test {
 protected:
  // The order matters: the sections and enemies stand, and the listeners are attached, before the
  // manager exists, and the manager's object stays inactive until Start. The first event of the
  // level therefore already reaches the log.
  void SetUp() override {
    auto* ground = Engine::SceneObject::Create("Ground");
    // The box is 1 high and centred at -0.5, which puts the ground's surface at y 0, where the
    // sections stand.
    ground->transform()->SetPosition(Vector3(0.f, -0.5f, 0.f));
    ground->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(100.f, 1.f, 100.f));
    heroes = Engine::Asset::CreateInstance<Characters::Team>();
    foes = Engine::Asset::CreateInstance<Characters::Team>();
    hero = BuildHero({[this](HeroRig& r) {
      r.player->_team = heroes;
      // He starts away from A's stand point so that a test can see the manager place him there.
      r.object->transform()->SetPosition(Vector3(0.f, 0.f, -5.f));
      // A kinematic body is not moved by gravity or contacts, so his position changes only when
      // the code moves him.
      r.object->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
      r.object->AddComponent<Engine::SphereCollider>()->SetRadius(0.4f);
    }});
    events = GameEventsModel();
    values = ModelTests::Model("level", {ModelTests::Member<MVVM::Members::FloatProperty>(kProgress),
                                         ModelTests::Member<MVVM::Members::IntProperty>(kKills),
                                         ModelTests::Member<MVVM::Members::IntProperty>(kWinInter)});
    a = MakeSection("A", Vector3(0.f), true);
    b = MakeSection("B", Vector3(30.f, 0.f, 0.f), false);
    // B is given no next section, which makes it the last one: clearing it leads to the finish or
    // the completion and not to another move.
    Connect(a, b);
    a1 = PlaceEnemy(a, Vector3(1.f, 0.f, 2.f));
    a2 = PlaceEnemy(a, Vector3(-1.f, 0.f, 2.f));
    b1 = PlaceEnemy(b, Vector3(30.f, 0.f, 2.f));
    a.object()->SetActive(true);
    b.object()->SetActive(true);

    graph = Engine::Asset::CreateInstance<WorldGraphManager>();
    using Tarnwick::SceneManagement::Runtime::ConstantValueSource;
    graph->_references = {std::make_shared<ConstantValueSource<std::string>>(""),
                          std::make_shared<ConstantValueSource<std::int32_t>>(0),
                          std::make_shared<ConstantValueSource<std::int32_t>>(0)};
    WorldGraphManager::SetCurrentManager(graph);
    WorldGraphManager::AfterLevelCompletion().Add(
        [this](WorldGraphManager*, Tarnwick::SceneManagement::Runtime::SceneHandle*, Engine::Scene) { Note("completed"); });
    // This handle and the manager's share one events model, so what the manager raises is heard
    // here.
    MVVM::GameEventsInterface game(events);
    game.LevelStarted().Invoked().Add([this] { Note("level started"); });
    game.PlayerDied().Invoked().Add([this] { Note("player died"); });
    game.LevelFailed().Invoked().Add([this] { Note("level failed"); });
    // The section events are static and fire for every section, so the name goes into the entry to
    // tell A from B.
    LevelSection::sSectionActivated.Add([this](LevelSection* s) { Note("on " + s->gameObject()->name()); });
    LevelSection::sSectionDeactivated.Add([this](LevelSection* s) { Note("off " + s->gameObject()->name()); });
    SectionsManagerEvents::TransitionEnded.Add([this] { Note("transition ended"); });
    SectionsManagerEvents::LevelFailed.Add([this] { Note("LevelFailed"); });
    GameObservers::LevelRunEvents::SectionsManagerLevelFailed().Add([this] { Note("seam level failed"); });
    a.transition->onChangedActiveState.Add([this](bool on) { Note(on ? "move" : "arrived"); });

    auto* o = Engine::SceneObject::Create("Sections");
    // The object is made inactive before the component is added, so the manager can't start with
    // fields that are not linked yet.
    o->SetActive(false);
    manager = o->AddComponent<SectionsManager>();
    manager->_gameEvents = MVVM::GameEventsInterface(events);
    manager->_levelUIProgress = Linked<MVVM::Property<float>>(values, kProgress);
    manager->_levelKills = Linked<MVVM::Property<int>>(values, kKills);
    manager->_winInterType = Linked<MVVM::Property<int>>(values, kWinInter);
    // The count begins at a value other than 0, so that a reset at the start of the level can be
    // seen.
    Kills().SetValue(7);
    // Only the interstitial test changes this, to 0.
    WinInter().SetValue(1);
  }

  // The finder is global, so the one that was there before the fixture goes back after each test.
  void TearDown() override { LevelAdvertising::Install(std::move(savedFinder)); }

  // Both lists grow together, and entry i of one belongs to entry i of the other. Adding to one
  // alone would break TimeOf.
  void Note(const std::string& what) {
    log.push_back(what);
    times.push_back(Engine::Time::time());
  }
  MVVM::Property<int> Kills() { return Linked<MVVM::Property<int>>(values, kKills); }
  MVVM::Property<int> WinInter() { return Linked<MVVM::Property<int>>(values, kWinInter); }
  float Progress() { return Linked<MVVM::Property<float>>(values, kProgress).Value(); }
  // The first matching entry counts. A full run logs "transition ended" twice, and this gives the
  // time of the first.
  float TimeOf(const std::string& what) const {
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i] == what) return times[i];
    // Time never runs below 0, so -1 can mean that the entry is missing; Logged relies on it.
    return -1.f;
  }
  bool Logged(const std::string& what) const { return TimeOf(what) >= 0.f; }
  // The manager wakes here and not in SetUp, so a test can still change the scene, the finish or
  // the model beforehand. The frames let it place the hero and start the level.
  void Start() {
    manager->gameObject()->SetActive(true);
    Frames(4);
  }
  // If the entry is already there, no frame passes, so this can't wait for a second one of the
  // same name. It also returns quietly at the limit, so the caller has to check that the entry
  // came.
  void FramesUntil(const std::string& what, int limit = 1000) {
    for (int i = 0; i < limit && !Logged(what); ++i) Frames(1);
  }
  // The hit lands at once, and the count, the progress and even the clearing of a section follow
  // within this call.
  static void Kill(Humanoid& h) { h.damagable->TakeDamage(Damage::Infinity()); }
  // A hit from the enemies' side that kills the hero.
  void KillHero() {
    // The dealer is on the enemies' team, so the hit comes from the other side and not from the
    // hero's own.
    auto* dealer = Engine::SceneObject::Create("Dealer")->AddComponent<Dealer>();
    dealer->team = foes;
    hero.player->TakeDamage(Damage::Infinity(dealer));
  }

  Characters::Team* heroes = nullptr;
  Characters::Team* foes = nullptr;
  HeroRig hero;
  MVVM::DataModel* events = nullptr;
  MVVM::DataModel* values = nullptr;
  SectionParts a, b;
  Humanoid a1, a2, b1;
  WorldGraphManager* graph = nullptr;
  SectionsManager* manager = nullptr;
  std::vector<std::string> log;
  std::vector<float> times;
  // The initialiser runs when the fixture is built, before SetUp. It takes away any finder already
  // installed and keeps it for TearDown, so a test has no advertising unless it installs its own.
  LevelAdvertising::Finder savedFinder = LevelAdvertising::Install({});
};

TEST_F(SectionsManagerTest, ALevelOfTwoSectionsIsPlayedToItsCompletion) {
  Start();
  EXPECT_TRUE(Near(hero.object->transform()->position(), a.stand->position(), 1e-4f)) << "placed on A";
  EXPECT_EQ(manager->FirstSection(), a.section);
  // The section turns active before the level is announced as started.
  EXPECT_EQ(log, (std::vector<std::string>{"on A", "level started"}));
  EXPECT_TRUE(manager->IsLevelStarted());
  EXPECT_TRUE(hero.view->AdaptiveCameraActive() || !hero.view->_useAdaptiveCamera);
  EXPECT_EQ(Kills().Value(), 0) << "the level's kills start at 0";
  EXPECT_EQ(Progress(), 0.f);
  ASSERT_NE(manager->EnemyProgress(), nullptr);
  // The total covers both sections, 2 + 1, while the selection holds only the enemies of the
  // active one.
  EXPECT_EQ(manager->EnemyProgress()->AllProgressCount, 3);
  EXPECT_EQ(manager->EnemyProgress()->SelectedProgressCount, 2);

  Kill(a1);
  EXPECT_EQ(Kills().Value(), 1);
  // Progress is measured against the whole level: one of three enemies, not one of A's two.
  EXPECT_NEAR(Progress(), 1.f / 3.f, 1e-6f);
  Kill(a1);
  EXPECT_EQ(Kills().Value(), 1) << "a dead enemy counts once";
  Kill(a2);
  EXPECT_EQ(Kills().Value(), 2);
  EXPECT_NEAR(Progress(), 2.f / 3.f, 1e-6f);
  // No frame has passed since the kill. The section goes inactive inside it, so "off A" carries
  // the time from which the wait is measured.
  EXPECT_EQ(LevelSection::ActiveSection(), nullptr) << "A is cleared";
  const float cleared = TimeOf("off A");

  FramesUntil("transition ended");
  EXPECT_NEAR(TimeOf("move") - cleared, 2.f, 0.03f) << "the finish delay before the move";
  EXPECT_EQ(LevelSection::ActiveSection(), b.section);
  EXPECT_TRUE(Near(hero.player->TargetPosition, b.stand->position(), 1e-3f));
  EXPECT_EQ(manager->EnemyProgress()->SelectedProgressCount, 1) << "B's enemy is selected";

  // The last kill brings progress to 3 / 3, which is exactly 1, so the check needs no tolerance.
  Kill(b1);
  EXPECT_EQ(Kills().Value(), 3);
  EXPECT_EQ(Progress(), 1.f);
  const float lastKill = Engine::Time::time();
  FramesUntil("completed");
  // With no finish set, the same 2 seconds that came before the move also come before the
  // completion.
  EXPECT_NEAR(TimeOf("completed") - lastKill, 2.f, 0.03f);
  EXPECT_TRUE(manager->IsLevelCompleted());
  // The closing "transition ended" follows "completed", and this frame lets it arrive before the
  // whole log is compared. It comes without a "move", as the last section has nowhere to go.
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"on A", "level started", "off A", "move", "arrived", "on B",
                                           "transition ended", "off B", "completed", "transition ended"}));

  KillHero();
  ASSERT_TRUE(hero.player->Dead());
  EXPECT_FALSE(Logged("player died")) << "death after the level's completion is not the level's";
}

TEST_F(SectionsManagerTest, KillsOutsideTheSelectionDoNotCount) {
  // This kill comes before the manager wakes, so it is never counted, though the total at the
  // start still includes the dead enemy.
  Kill(a1);  // before the level started
  Start();
  EXPECT_EQ(Kills().Value(), 0);
  EXPECT_EQ(manager->EnemyProgress()->AllProgressCount, 3) << "recounted at the start: the dead one still stands active";
  // B's enemy belongs to the level's total but not to the current selection, so neither the kills
  // nor the progress move.
  Kill(b1);  // of the next section
  EXPECT_EQ(Kills().Value(), 0);
  EXPECT_EQ(Progress(), 0.f);
  // A kill in the selected section still counts after the two that did not.
  Kill(a2);
  EXPECT_EQ(Kills().Value(), 1);
}

TEST_F(SectionsManagerTest, TheHerosDeathAndARefusedReviveFailTheLevel) {
  Start();
  KillHero();
  ASSERT_TRUE(hero.player->Dead());
  EXPECT_TRUE(Logged("player died"));
  // The refusal is what ends the level, and its events are raised within this call.
  hero.player->RejectRevive();
  // The log holds at least "on A", "level started" and "player died" by now, so stepping back
  // three entries stays inside it. The order in the tail is part of the check: the manager's own
  // event, the observers' seam, then the game event.
  const std::vector<std::string> tail(log.end() - 3, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"LevelFailed", "seam level failed", "level failed"}));
}

TEST_F(SectionsManagerTest, TheEnemiesBoxSkipsEnemiesThatAreGone) {
  Start();
  Frames(1);
  // The method is static and works on whichever section is active, so the test needs no handle on
  // the manager.
  const Engine::Bounds both = SectionsManager::CurrentSectionEnemiesBounds();
  EXPECT_GT(both.size().x, 1.5f) << "two enemies 2 apart";
  Engine::Destroy(a1.root);
  // The object is not gone at the moment of the call; the frames let the destruction take effect
  // before the box is asked for again.
  Frames(2);
  const Engine::Bounds one = SectionsManager::CurrentSectionEnemiesBounds();
  // The centre must be that of the remaining body alone. Had the lost enemy still counted, it
  // would lie between the two.
  EXPECT_TRUE(Near(one.center, a2.ragdoll->PhysicsRig()->Bounds().center, 1e-3f));
  Kill(a2);
  Frames(1);
  // A dead enemy is left out just like a destroyed one. With none left the result is a box of size
  // 1 at the origin, so callers get a usable box and not an empty one.
  EXPECT_EQ(SectionsManager::CurrentSectionEnemiesBounds().center, Vector3(0.f));
  EXPECT_EQ(SectionsManager::CurrentSectionEnemiesBounds().size(), Vector3(1.f)) << "none left: the unit box";
}

TEST_F(SectionsManagerTest, AFinishRunsAfterTheLastSectionThenTheShorterWait) {
  // B gets a finish: a helicopter 2 above its place comes down, the hero
  // jumps 6 ahead onto its ladder and puts his gun away.
  auto* o = Engine::SceneObject::Create("Finish");
  // The object stays inactive until the pattern, the shape and the link from the manager are all
  // in place.
  o->SetActive(false);
  auto* heli = Point("Helicopter", Vector3(0.f), o->transform());
  auto* pattern = o->AddComponent<FinishHelicopterPattern>();
  pattern->_helicopter = heli;
  // A range from 0 to 0 leaves only one rotation to pick.
  pattern->_helicopterUpRotationRange = Engine::Vector2(0.f, 0.f);
  auto* finish = o->AddComponent<FinishBehaviour>();
  finish->_isEnable = MVVM::ValueProvider<bool>(true);
  finish->_pattern = pattern;
  auto shape = std::make_shared<TwoPointTransition>();
  // Both points are children of the finish object, so they travel with it when the manager places
  // it on B's stand point. Their positions here are relative to that place.
  shape->_startPoint = Point("FinishStart", Vector3(0.f, 0.f, 1.f), o->transform());
  shape->_endPoint = Point("FinishEnd", Vector3(0.f, 1.f, 6.f), o->transform());
  shape->_speed = 10.f;
  finish->_transition = shape;
  manager->_finishBehaviour = {true, finish};
  o->SetActive(true);
  Start();
  EXPECT_TRUE(Near(o->transform()->position(), b.stand->position(), 1e-4f)) << "placed on the last stand point";
  EXPECT_NEAR(heli->localPosition().y, 2.f, 1e-5f) << "raised at the start";
  // The flag is spent on the move from A to B, so the finish after B still keeps its full waits.
  SectionsManager::NextTransitionImmediate = true;
  Kill(a1);
  Kill(a2);
  FramesUntil("transition ended");
  Kill(b1);
  const float lastKill = Engine::Time::time();
  FramesUntil("completed");
  ASSERT_TRUE(Logged("completed"));
  EXPECT_NEAR(heli->localPosition().y, 0.f, 1e-4f) << "came down";
  EXPECT_TRUE(Near(hero.player->TargetPosition, shape->_endPoint->position(), 1e-3f)) << "on the ladder";
  // 2 s of the helicopter, the move of about 0.8 s, then 1 s instead of 2.
  const float took = TimeOf("completed") - lastKill;
  // The sum is 2 + 0.8 + 1 = 3.8 seconds. With the usual 2 seconds at the end it would be 4.8,
  // which the upper bound rules out; without the helicopter's 2 seconds it would be 1.8, which the
  // lower one does.
  EXPECT_GT(took, 3.5f);
  EXPECT_LT(took, 4.3f);
}

TEST_F(SectionsManagerTest, AnImmediateTransitionSkipsTheWaits) {
  Start();
  // It has to be set before the last kill, because the section is cleared inside that call.
  SectionsManager::NextTransitionImmediate = true;
  Kill(a1);
  Kill(a2);
  const float cleared = Engine::Time::time();
  FramesUntil("transition ended");
  // An ordinary move would wait 2 seconds first, ten times this limit.
  EXPECT_LT(TimeOf("transition ended") - cleared, 0.2f);
  EXPECT_TRUE(Near(hero.object->transform()->position(), b.stand->position(), 1e-3f));
  // The flag holds for one transition and is dropped once used, so the next one waits again.
  EXPECT_FALSE(SectionsManager::NextTransitionImmediate);
}

TEST_F(SectionsManagerTest, TheWinInterstitialIsShownAndAwaited) {
  FakeAds ads;
  // The note goes to the shared log, so the ad can be placed among the level's other events.
  ads.note = [this](const std::string& what) { Note(what); };
  LevelAdvertising::Install([&ads]() -> ILevelAdvertising* { return &ads; });
  WinInter().SetValue(0);
  Start();
  SectionsManager::NextTransitionImmediate = true;
  Kill(a1);
  Kill(a2);
  FramesUntil("transition ended");
  Kill(b1);
  FramesUntil("interstitial level_win", 200);
  ASSERT_TRUE(Logged("interstitial level_win"));
  // The fake keeps reporting an ad on screen, and the completion must hold back for all of these
  // frames.
  Frames(30);
  EXPECT_FALSE(Logged("completed")) << "the level waits while the ad shows";
  ads.showing = false;
  // Five frames are far less than the finish wait, so the level has to end as soon as the ad does,
  // with no new delay.
  FramesUntil("completed", 5);
  EXPECT_TRUE(Logged("completed"));
}

TEST_F(SectionsManagerTest, WithoutAnyAdvertisingALevelStillCompletes) {
  // None installed (the fixture took the finder away): the level ends after the wait.
  Start();
  // The immediate move only shortens the way to B; the wait after B's last enemy is still played.
  SectionsManager::NextTransitionImmediate = true;
  Kill(a1);
  Kill(a2);
  FramesUntil("transition ended");
  Kill(b1);
  FramesUntil("completed", 200);
  EXPECT_TRUE(Logged("completed")) << ::testing::PrintToString(log);
}

TEST(SectionOrderTest, AlongTheTransitionsThenTheRestAndACycleStops) {
  SectionParts a = MakeSection("A", Vector3(0.f), true);
  SectionParts b = MakeSection("B", Vector3(10.f, 0.f, 0.f), false);
  SectionParts c = MakeSection("C", Vector3(20.f, 0.f, 0.f), false);
  SectionParts d = MakeSection("D", Vector3(30.f, 0.f, 0.f), false);
  SectionParts hidden = MakeSection("Hidden", Vector3(40.f, 0.f, 0.f), false);
  // The chain is A, Hidden, C, B. The walk has to pass through Hidden to reach C, yet Hidden may
  // not appear in the result, as it is not in the list given.
  Connect(a, hidden);  // through a section that was not collected
  Connect(hidden, c);
  Connect(c, b);
  for (SectionParts* s : {&a, &b, &c, &d}) s->object()->SetActive(true);
  auto names = [](const std::vector<Engine::Ref<LevelSection>>& order) {
    std::string out;
    for (const auto& s : order) out += s->gameObject()->name();
    return out;
  };
  // The list is passed out of order on purpose. A, C and B come from following the transitions,
  // and D, which none of them reaches, is added at the end.
  EXPECT_EQ(names(SectionsManager::SectionOrder(a.section, {d.section, b.section, c.section, a.section})), "ACBD");

  // The walk now returns to C after B. It has to stop there, keep the order it has and still add
  // D.
  Connect(b, c);  // C -> B -> C
  // The count is compared with its value before the call, as earlier code may have logged errors
  // of its own.
  const std::size_t errors = Engine::Log::ErrorCount();
  EXPECT_EQ(names(SectionsManager::SectionOrder(a.section, {d.section, b.section, c.section, a.section})), "ACBD");
  EXPECT_EQ(Engine::Log::ErrorCount(), errors + 1) << "the cycle is told";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Level::Test
