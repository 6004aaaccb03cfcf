// Kill income: what each hit pays and which pop-ups it queues, the other
// sources, banking at completion with the hammers share, and the pop-up UI.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "binding/tweening/tween_engines.hpp"
#include "binding/tweening/tween_runner.hpp"
#include "binding/ui/text_applicator.hpp"
#include "engine/application.hpp"
#include "engine/content.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/economy/income_processors_observer.hpp"
#include "meta/observers/game_observers_manager.hpp"
#include "meta/observers/level_run_events.hpp"
#include "tests/binding/ui/ui_test_support.hpp"

namespace KillIncomeTest {

using namespace Game::Scripts::Runtime::Observers;
using namespace Game::Scripts::Runtime::Observers::KillProcessors;
using Game::Scripts::Runtime::GameObservers::DamageHit;
using Game::Scripts::Runtime::GameObservers::LevelRunEvents;
using UI::IncomeProcessorsUI;
using PopupData = IncomeProcessorsUI::PopupData;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
namespace MVVM = UiTests::MVVM;
namespace Members = UiTests::Members;

// Works for both families of processors, as it needs no more from P than a default constructor and
// the two fields. Returning the concrete type, not a base, lets a caller set further fields such
// as _targetTeam before handing the processor over.
template <typename P>
std::shared_ptr<P> Processor(int income, const std::string& term) {
  auto processor = std::make_shared<P>();
  processor->_income = income;
  processor->_term = term;
  return processor;
}

// An observer under a manager, over a player model.
struct Wallet {
  // Declared ahead of the four handles below because their initializers dereference it, and
  // members are initialized in declaration order.
  MVVM::DataModel* model =
      UiTests::Model("player", {UiTests::Member<Members::IntProperty>("level-money"),
                                UiTests::Member<Members::IntProperty>("all-money"),
                                UiTests::Member<Members::IntProperty>("level-hammers"),
                                UiTests::Member<Members::IntProperty>("hammers")});
  // The handles are bound by member name to the one model and are also given to the observer, so
  // what the observer writes can be read back here, and a SetValue made by a test is what the
  // observer sees.
  MVVM::Property<int> levelMoney = UiTests::Bound<MVVM::Property<int>>(*model, "level-money");
  MVVM::Property<int> allMoney = UiTests::Bound<MVVM::Property<int>>(*model, "all-money");
  MVVM::Property<int> levelHammers = UiTests::Bound<MVVM::Property<int>>(*model, "level-hammers");
  MVVM::Property<int> hammers = UiTests::Bound<MVVM::Property<int>>(*model, "hammers");
  Engine::SceneObject* root = nullptr;
  IncomeProcessorsObserver* observer = nullptr;

  // Configures the observer, then wakes the manager.
  template <typename F>
  explicit Wallet(F configure) {
    UiTests::Building build;
    root = Engine::SceneObject::Create("observers");
    observer = root->AddComponent<IncomeProcessorsObserver>();
    observer->_levelMoney = levelMoney;
    observer->_allMoney = allMoney;
    observer->_levelHammers = levelHammers;
    observer->_hammers = hammers;
    // The defaults leave the hammers reward off with a zero factor. They are set before configure
    // runs, so a test's own providers replace them.
    observer->_useHammersReward = MVVM::ValueProvider<bool>(false);
    observer->_hammersPercentByMoney = MVVM::ValueProvider<float>(0.f);
    // Must stay between the defaults and the manager: later than the defaults so that overrides
    // win, earlier than the manager so that the observer has its processors and properties when
    // the manager wakes.
    configure(*observer);
    root->AddComponent<Game::Scripts::Runtime::GameObservers::GameObserversManager>();
  }
  // An observer with no processors, for tests that set the money by hand.
  Wallet() : Wallet([](IncomeProcessorsObserver&) {}) {}
};

// Renders the static queue without draining it, as label, space, amount: a 10 income labelled
// "kill" gives "kill 10". No pop-up UI exists in the tests that call this, so the entries stay in
// the order they were queued.
std::vector<std::string> Popups() {
  std::vector<std::string> out;
  for (const PopupData& popup : IncomeProcessorsUI::Queue()) out.push_back(popup.Prefix + " " + std::to_string(popup.Income));
  return out;
}

// The smallest hit that pays: both flags are needed, since clearing either one brings the income
// to 0 in the table below. The rest keeps its default, so there is no critical hit, no grenade and
// no dealer team.
DamageHit Kill() {
  DamageHit hit;
  hit.Successful = true;
  hit.CauseOfDeath = true;
  return hit;
}

TEST(KillIncome, EachHitPaysItsKillProcessorsAndQueuesItsPopups) {
  // Stands in for the team pointers in the table. The team assets are made anew inside the loop,
  // after the statics are reset, so the table cannot hold them.
  enum class Dealer { None, OtherTeam, TargetTeam };
  struct Case {
    const char* what;
    DamageHit hit;
    Dealer dealer;
    int money;
    // With collapsing on, one pop-up carries the whole sum. Its label is that of the last
    // processor in the list that paid, which in these rows is also the one with the largest
    // income: a headshot pays 10 + 20 and shows "headshot 30".
    std::vector<std::string> collapsed;
    // With collapsing off, one pop-up per paying processor, in the order of the processor list.
    std::vector<std::string> separate;
  };
  // Each variant starts from a paying kill and differs in one flag, so a changed result can be put
  // down to that flag.
  DamageHit wound = Kill();
  wound.CauseOfDeath = false;
  DamageHit failed = Kill();
  failed.Successful = false;
  DamageHit headshot = Kill();
  headshot.IsCritical = true;
  DamageHit grenade = Kill();
  grenade.AgentIsGrenade = true;
  // Copied from the grenade hit, not from Kill(), so both grenade flags are set and three
  // processors pay: 10 + 30 + 40 = 80.
  DamageHit drone = grenade;
  drone.GrenadeDealtByDrone = true;
  DamageHit notAGrenade = Kill();
  notAGrenade.GrenadeDealtByDrone = true;  // no grenade: the drone flag alone pays nothing
  // The first two rows use the target team on purpose: even the team processor, whose team
  // matches, must pay nothing when the hit failed or did not kill.
  const Case cases[] = {
      {"a hit that does not kill", wound, Dealer::TargetTeam, 0, {}, {}},
      {"a failed hit", failed, Dealer::TargetTeam, 0, {}, {}},
      {"a plain kill", Kill(), Dealer::OtherTeam, 10, {"kill 10"}, {"kill 10"}},
      {"a headshot", headshot, Dealer::OtherTeam, 30, {"headshot 30"}, {"kill 10", "headshot 20"}},
      {"a grenade kill", grenade, Dealer::OtherTeam, 40, {"grenade 40"}, {"kill 10", "grenade 30"}},
      {"a drone's grenade", drone, Dealer::None, 80, {"drone 80"}, {"kill 10", "grenade 30", "drone 40"}},
      {"no grenade, only the drone flag", notAGrenade, Dealer::None, 10, {"kill 10"}, {"kill 10"}},
      {"a headshot by the target team", headshot, Dealer::TargetTeam, 80, {"team 80"},
       {"kill 10", "headshot 20", "team 50"}},
  };
  // The same rows run in both modes with the same expected money, as collapsing affects the
  // pop-ups and not the income.
  for (bool collapse : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (collapse ? ", collapsed" : ", separate"));
      // Wallet has no destructor that removes its scene object, and the events and the pop-up
      // queue are static. Without a reset before each case, earlier observers and pop-ups would
      // carry over into the next expected list. It has to come before the teams and the wallet are
      // created.
      Engine::Statics::ResetAll();
      auto* team = Engine::Asset::CreateInstance<Engine::Asset>();
      auto* otherTeam = Engine::Asset::CreateInstance<Engine::Asset>();
      Wallet wallet([&](IncomeProcessorsObserver& o) {
        o._collapsePopups = collapse;
        // Built outside the list below because it needs its target team as well as income and
        // label.
        auto teamProcessor = Processor<TeamDeathProcessor>(50, "team");
        teamProcessor->_targetTeam = team;
        // The order matters: it is the order of the separate pop-ups and decides the label of the
        // collapsed one.
        o._damageProcessors = {Processor<RegularDeathProcessor>(10, "kill"),
                               Processor<HeadshotDeathProcessor>(20, "headshot"),
                               Processor<GrenadeKillProcessor>(30, "grenade"), Processor<DroneDeathProcessor>(40, "drone"),
                               teamProcessor};
      });
      int changes = 0;
      // Added after the wallet is built, so the count covers the hit alone and not the setup.
      wallet.levelMoney.VoidValueChanged().Add([&] { ++changes; });
      // The table row is const and knows the dealer just as an enum value, so a copy receives the
      // team pointer of this iteration.
      DamageHit hit = c.hit;
      hit.DealerTeam = c.dealer == Dealer::TargetTeam ? team : c.dealer == Dealer::OtherTeam ? otherTeam : nullptr;
      // No frame is run between this and the checks, so the observer has to handle the hit within
      // Raise.
      LevelRunEvents::DamagableCharacterDamaged().Raise(hit);
      EXPECT_EQ(wallet.levelMoney.Value(), c.money);
      // A headshot by the target team has three paying processors and still gives one change. The
      // incomes are summed before the property is written, so listeners don't see partial totals.
      EXPECT_EQ(changes, c.money > 0 ? 1 : 0) << "one change per hit, none for a hit that earns nothing";
      EXPECT_EQ(Popups(), collapse ? c.collapsed : c.separate);
    }
  }
}

// With _targetTeam left unset, the processor matches a hit whose DealerTeam is null too, and a hit
// with some team no longer matches.
TEST(KillIncome, NoTargetTeamPaysForKillsWithoutADealersTeam) {
  Wallet wallet([](IncomeProcessorsObserver& o) { o._damageProcessors = {Processor<TeamDeathProcessor>(5, "team")}; });
  LevelRunEvents::DamagableCharacterDamaged().Raise(Kill());
  EXPECT_EQ(wallet.levelMoney.Value(), 5);
  DamageHit byTeam = Kill();
  // The model serves here as a convenient non-null object. Its kind is irrelevant, as the
  // processor is expected to reject whatever differs from its null target.
  byTeam.DealerTeam = wallet.model;
  LevelRunEvents::DamagableCharacterDamaged().Raise(byTeam);
  EXPECT_EQ(wallet.levelMoney.Value(), 5);
}

// Each generic processor answers its own event: two detachments and one rescue give 15 + 100 + 15
// = 130, with pop-ups in the order of the events rather than of the processor list.
TEST(KillIncome, EquipmentAndHostagesPayUntilTheObserverIsGone) {
  Wallet wallet([](IncomeProcessorsObserver& o) {
    o._genericProcessors = {Processor<Other::Impls::CharacterEquipmetProcessor>(15, "equipment"),
                            Processor<Other::Impls::HostageProcessor>(100, "hostage")};
  });
  LevelRunEvents::DetachableEquipmentDetached().Raise();
  LevelRunEvents::HostageSaved().Raise();
  LevelRunEvents::DetachableEquipmentDetached().Raise();
  EXPECT_EQ(wallet.levelMoney.Value(), 130);
  EXPECT_EQ(Popups(), (std::vector<std::string>{"equipment 15", "hostage 100", "equipment 15"}));

  Engine::Destroy(wallet.root);
  // A frame is run so that the destruction has gone through before the events are raised again.
  // The wallet's handles stay usable, as the model is not part of the destroyed object.
  Engine::Player::Current().RunFrame();
  LevelRunEvents::HostageSaved().Raise();
  LevelRunEvents::DamagableCharacterDamaged().Raise(Kill());
  EXPECT_EQ(wallet.levelMoney.Value(), 130) << "freeing a hostage after the observer was destroyed adds nothing";
  // An unchanged balance could also come from a handler that returns early, so the subscriber
  // counts check that the observer really detached itself.
  EXPECT_EQ(LevelRunEvents::HostageSaved().Count(), 0u);
  EXPECT_EQ(LevelRunEvents::DamagableCharacterDamaged().Count(), 0u);
}

TEST(KillIncome, ACompletedLevelIsBankedOnceAndClearedAtTheNextLoad) {
  Wallet wallet;
  wallet.allMoney.SetValue(1000);
  wallet.levelMoney.SetValue(250);
  // Both completion events are raised, but the sum may be added in one of them only: 1000 + 250
  // must give 1250, not 1500.
  WorldGraphManager::BeforeLevelCompletion().Raise(nullptr, nullptr, Engine::Scene());
  WorldGraphManager::AfterLevelCompletion().Raise(nullptr, nullptr, Engine::Scene());
  EXPECT_EQ(wallet.allMoney.Value(), 1250);
  EXPECT_EQ(wallet.levelMoney.Value(), 250) << "kept for the win menu until the next level loads";
  EXPECT_EQ(wallet.hammers.Value(), 0) << "the hammers reward is off";
  // The next load clears the level's money and leaves the banked total as it is.
  WorldGraphManager::Level().BeforeLoad.Raise(nullptr, nullptr);
  EXPECT_EQ(wallet.levelMoney.Value(), 0);
  EXPECT_EQ(wallet.allMoney.Value(), 1250);

  // The sum would pass the int range by 5. The addition has to saturate, since signed overflow is
  // undefined in C++ and could turn a full balance negative.
  wallet.allMoney.SetValue(std::numeric_limits<int>::max() - 5);
  wallet.levelMoney.SetValue(10);
  WorldGraphManager::BeforeLevelCompletion().Raise(nullptr, nullptr, Engine::Scene());
  EXPECT_EQ(wallet.allMoney.Value(), std::numeric_limits<int>::max()) << "a balance at its limit stays there";
}

TEST(KillIncome, TheHammersShareRoundsHalvesToEven) {
  struct Case {
    int money;
    float factor;
    int hammers;
  };
  // The ties tell the rounding modes apart: 12.5 goes to 12 and 2.5 to 2, where rounding halves up
  // would give 13 and 3, while 13.5 goes to 14 and 7.5 to 8. 26 x 0.5 is exactly 13, and the last
  // two rows cover a zero on either side.
  const Case cases[] = {{25, 0.5f, 12}, {27, 0.5f, 14}, {26, 0.5f, 13}, {10, 0.25f, 2}, {30, 0.25f, 8},
                        {0, 3.f, 0},    {7, 0.f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.money) + " x " + std::to_string(c.factor));
    Engine::Statics::ResetAll();
    Wallet wallet([&](IncomeProcessorsObserver& o) {
      o._useHammersReward = MVVM::ValueProvider<bool>(true);
      o._hammersPercentByMoney = MVVM::ValueProvider<float>(c.factor);
    });
    // A non-zero start shows that the share is added to the balance and does not replace it: 25
    // money at 0.5 gives 3 + 12 = 15.
    wallet.hammers.SetValue(3);
    wallet.levelMoney.SetValue(c.money);
    WorldGraphManager::BeforeLevelCompletion().Raise(nullptr, nullptr, Engine::Scene());
    EXPECT_EQ(wallet.levelHammers.Value(), c.hammers);
    EXPECT_EQ(wallet.hammers.Value(), 3 + c.hammers);
    WorldGraphManager::Level().BeforeLoad.Raise(nullptr, nullptr);
    EXPECT_EQ(wallet.levelHammers.Value(), 0);
  }
  // A NaN factor has no meaningful product, and converting NaN to int is undefined, so the result
  // is pinned to 0. In the next line a product of about four times the int limit is pinned to that
  // limit.
  EXPECT_EQ(IncomeProcessorsObserver::HammersFor(100, std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(IncomeProcessorsObserver::HammersFor(std::numeric_limits<int>::max(), 4.f), std::numeric_limits<int>::max());
  // A 32-bit float has 24 significant bits, so 16777217, which is 2^24 + 1, becomes 16777216 on
  // conversion. One hammer is lost even at a factor of 1.
  EXPECT_EQ(IncomeProcessorsObserver::HammersFor(16777217, 1.f), 16777216) << "the money is a 32-bit float first";
}

// A pop-up UI with an entry template under an inactive holder, and terms.
struct PopupScreen {
  Engine::SceneObject* parent = Engine::SceneObject::Create("entries");
  IncomeProcessorsUI* ui = nullptr;

  // With an animation, each entry returns to the pool when it ends.
  explicit PopupScreen(int preexisting = 0, float animationSeconds = 0.f) {
    const auto content = std::filesystem::path(Engine::Application::persistentDataPath()) / "content";
    std::filesystem::create_directories(content / "platform");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the content folder is set. "Income/Kill" is left out of the terms, which is why the
    // tests using it expect the bare amount, such as "5".
    std::ofstream(content / "platform/localization.json")
        << R"({"languages": ["English"], "terms": {"Income/Headshot": {"English": "Headshot +"}}})";
    Engine::Content::SetFolder(content);

    UiTests::Building build;
    auto* holder = Engine::SceneObject::Create("templates");
    // The holder is switched off and not the entry, so the template stays out of sight while its
    // own active flag is left alone.
    holder->SetActive(false);
    auto* entryObject = UiTests::Child(holder, "entry");
    auto* text = entryObject->AddComponent<Engine::UI::Text>();
    auto* localize = entryObject->AddComponent<Platform::Localization::Localize>();
    localize->target = text;
    auto* entry = entryObject->AddComponent<UI::IncomeEntryUI>();
    entry->_text = text;
    entry->_localize = localize;
    // Without an animation nothing ends an entry by itself: it stays shown until a test calls
    // ReturnToPool or the UI is disabled.
    if (animationSeconds > 0.f) {
      // The tweening settings and the engines the game makes at start-up.
      Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
      Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
      auto* runner = entryObject->AddComponent<Tarnwick::Tweening::Runtime::TweenRunner>();
      runner->_tweenSource = Tarnwick::Tweening::Runtime::TweenRunner::TweenSourceType::InlineTween;
      Tarnwick::Tweening::Runtime::BaseTweenData data = Tarnwick::Tweening::Runtime::BaseTweenData::Default();
      data.duration = animationSeconds;
      // A single loop gives the animation an end, and that end is what sends the entry back to the
      // pool.
      data.maxLoopsCount = 1;
      runner->SetInlineBaseData(data);
      entry->_tweenSource = runner;
    }
    // Inactive copies under the entries parent look like free pool entries, which the UI should
    // use before it instantiates more.
    for (int i = 0; i < preexisting; ++i) {
      auto* copy = Engine::Instantiate(entry, parent->transform());
      copy->gameObject()->SetActive(false);
    }
    ui = Engine::SceneObject::Create("popups")->AddComponent<IncomeProcessorsUI>();
    ui->_entryTemplate = entry;
    ui->_entriesParent = parent->transform();
  }
  // Lists the texts in child order and skips inactive children, because entries in the pool remain
  // under the same parent.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (Engine::Transform* child : parent->transform()->children())
      if (child->gameObject()->activeSelf()) out.push_back(child->gameObject()->GetComponent<Engine::UI::Text>()->text());
    return out;
  }
};

TEST(IncomePopups, AtMostFourShowAtOnceAndTheRestWaitTheirTurn) {
  PopupScreen screen;
  // EnqueuePopup is static and just fills the queue. The entries appear when the UI runs its next
  // frame, which takes up to four at once.
  for (int i = 1; i <= 5; ++i) IncomeProcessorsUI::EnqueuePopup({"Income/Kill", i});
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(screen.ui->ActiveCount(), 4u);
  EXPECT_EQ(IncomeProcessorsUI::Queue().size(), 1u);
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(screen.ui->ActiveCount(), 4u) << "the fifth waits while four are shown";

  // Frees one of the four places by hand, so the next frame can take the fifth pop-up.
  screen.parent->transform()->GetChild(0)->GetComponent<UI::IncomeEntryUI>()->ReturnToPool();
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(screen.ui->ActiveCount(), 4u);
  EXPECT_TRUE(IncomeProcessorsUI::Queue().empty());
  // The reused entry was child 0. It has to move to the end of the children when shown again, as
  // later siblings are drawn on top.
  EXPECT_EQ(screen.parent->transform()->GetChild(screen.parent->transform()->childCount() - 1)
                ->GetComponent<Engine::UI::Text>()
                ->text(),
            "5")
      << "the newest entry is drawn above the others";
}

TEST(IncomePopups, AnEntryGoesBackToThePoolWhenItsAnimationEnds) {
  // The frame counts below are placed around the half-second animation: at frame 10 the first four
  // still play, by frame 50 they have ended and the fifth is showing, and by frame 90 that one has
  // ended too.
  PopupScreen screen(0, 0.5f);
  for (int i = 1; i <= 5; ++i) IncomeProcessorsUI::EnqueuePopup({"Income/Kill", i});
  Engine::Player::Current().RunFrames(10);
  EXPECT_EQ(screen.ui->ActiveCount(), 4u);
  EXPECT_EQ(IncomeProcessorsUI::Queue().size(), 1u);
  Engine::Player::Current().RunFrames(40);
  EXPECT_EQ(screen.Shown(), (std::vector<std::string>{"5"})) << "the first four ended; the fifth took a free entry";
  EXPECT_TRUE(IncomeProcessorsUI::Queue().empty());
  Engine::Player::Current().RunFrames(40);
  EXPECT_EQ(screen.ui->ActiveCount(), 0u);
  EXPECT_EQ(screen.parent->transform()->childCount(), 4) << "entries are reused, not made anew";
}

TEST(IncomePopups, AnEntryShowsTheTranslatedTermFollowedByTheAmount) {
  PopupScreen screen;
  IncomeProcessorsUI::EnqueuePopup({"Income/Headshot", 30});
  Engine::Player::Current().RunFrame();
  // The plus sign belongs to the translated term, and the amount is appended directly to it.
  EXPECT_EQ(screen.Shown(), (std::vector<std::string>{"Headshot +30"}));
}

TEST(IncomePopups, DisablingReturnsTheShownEntriesAndKeepsTheQueue) {
  PopupScreen screen(/*preexisting=*/2);
  for (int i = 1; i <= 6; ++i) IncomeProcessorsUI::EnqueuePopup({"Income/Kill", i});
  Engine::Player::Current().RunFrame();
  // Two copies plus two new entries make four children; ignoring the copies would have given six.
  EXPECT_EQ(screen.parent->transform()->childCount(), 4) << "the two entries already there were used first";
  screen.ui->gameObject()->SetActive(false);
  EXPECT_EQ(screen.ui->ActiveCount(), 0u);
  EXPECT_TRUE(screen.Shown().empty());
  EXPECT_EQ(IncomeProcessorsUI::Queue().size(), 2u);
  screen.ui->gameObject()->SetActive(true);
  Engine::Player::Current().RunFrame();
  // Of six pop-ups, four were showing when the UI was disabled and are not queued again, so two
  // remain to be shown.
  EXPECT_EQ(screen.Shown().size(), 2u);
}

TEST(IncomePopups, TheCountUpRunsFromTheInitialValueToTheProperty) {
  auto* model = UiTests::Model("player", {UiTests::Member<Members::IntProperty>("money"),
                                          UiTests::Member<Members::IntProperty>("unused")});
  // Set before the objects are built, so the count-up finds its target of 250 from the start.
  UiTests::Get<Members::IntProperty>(*model, "money").SetValue(250);
  Engine::UI::Text* label = nullptr;
  {
    UiTests::Building build;
    auto* object = Engine::SceneObject::Create("earned");
    label = object->AddComponent<Engine::UI::Text>();
    // The whole text is the wildcard, so once it is replaced the label holds a plain number and
    // std::stoi below can read it.
    label->SetText("{m}");
    auto* applicator = object->AddComponent<MVVM::TextApplicator>();
    applicator->_text = label;
    MVVM::TextApplicator::Entry entry;
    // Bound to a member that is neither set nor checked, so the number on the label has to come
    // from the setter's values and not from this property.
    entry.property = UiTests::Bound<MVVM::Property<>>(*model, "unused");
    entry.wildcard = "{m}";
    entry.smooth = true;
    applicator->_textParts = {entry};
    auto* setter = object->AddComponent<UI::TextApplicatorManualValueSetter>();
    setter->_initialValue = 40;
    setter->_targetValue = UiTests::Bound<MVVM::Property<>>(*model, "money");
  }
  std::vector<int> shown;
  for (int i = 0; i < 60; ++i) {
    Engine::Player::Current().RunFrame();
    // Sampled after each frame, so the checks cover the whole course: the start lies in 40 to 249,
    // no step goes back, and the last value is exactly 250.
    shown.push_back(std::stoi(label->text()));
  }
  EXPECT_EQ(shown.back(), 250);
  EXPECT_GE(shown.front(), 40) << "from the initial value";
  EXPECT_LT(shown.front(), 250) << "it counts up rather than jumping";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

}  // namespace KillIncomeTest
