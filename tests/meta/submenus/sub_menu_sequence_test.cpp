// The post-level queue: which points open, in which order, and when the
// continuation of each showing runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/submenus/sub_menu_sequence.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::UI;
using Tarnwick::Components::Runtime::Menu;

// A menu point whose validity the test sets; it logs its menu's openings and closings.
class TestPoint final : public MenuSequencePoint {
 public:
  // Counts the questions, so a test can tell a point that was asked and refused from one that was
  // never reached.
  bool ValidAutoOpenSubMenu() override {
    ++asked;
    return valid;
  }
  void OnInited() override { log->push_back(name() + " inited"); }
  void OnOpenedMenu() override { log->push_back(name() + " opened"); }
  void OnClosedMenu() override { log->push_back(name() + " closed"); }
  bool valid = true;
  int asked = 0;
  // Must be set before the point is initialised, since the callbacks write through it unchecked;
  // AddPoint does so.
  std::vector<std::string>* log = nullptr;
};

// A point that is done as soon as it is shown.
class InstantPoint final : public SubMenuSequencePoint {
 public:
  void Init() override {}
  void ForceCloseSubMenu() override {}
  void CompletedCloseSubMenu() override {}
  bool ValidAutoOpenSubMenu() override { return true; }
  // Calls the continuation before it returns, so the sequencer is re-entered while it is still
  // showing this point.
  void ShowSubMenu(Continuation onComplete) override {
    ++shown;
    if (shown > 5) return;  // a loop would show it over and over
    onComplete();
  }
  int shown = 0;
};

class Sequence : public ::testing::Test {
 protected:
  // The root stays inactive so that points can be added before the sequencer wakes. The log is not
  // cleared here, which matters to a test that calls SetUp again.
  void SetUp() override {
    root = Engine::SceneObject::Create("Sequencer");
    root->SetActive(false);
  }

  // The point becomes a child of the root, and the order of the calls is the order of the queue.
  // Its menu sits on a separate inactive object outside the root, so disabling the root does not
  // by itself hide the menu.
  TestPoint* AddPoint(const std::string& name, bool valid) {
    Engine::SceneObject* child = Engine::SceneObject::Create(name);
    child->transform()->SetParent(root->transform(), false);
    auto* point = child->AddComponent<TestPoint>();
    point->SetName(name);
    point->valid = valid;
    point->log = &log;
    Engine::SceneObject* menuObject = Engine::SceneObject::Create(name + "Menu");
    menuObject->SetActive(false);
    point->_menuReference._directReference = menuObject->AddComponent<Menu>();
    return point;
  }

  // Wakes the sequencer; its first frame initialises the points, the next
  // one starts the pass.
  SubMenuSequencer* Begin(bool autoStart = true) {
    // Added while the root is inactive, so the auto-start flag is set before the sequencer is
    // enabled.
    sequencer = root->AddComponent<SubMenuSequencer>();
    sequencer->_autoStartOnEnable = autoStart;
    root->SetActive(true);
    Frames(2);
    return sequencer;
  }

  static bool Open(TestPoint* point) { return point->Menu()->_opened(); }

  Engine::SceneObject* root = nullptr;
  SubMenuSequencer* sequencer = nullptr;
  std::vector<std::string> log;
};

TEST_F(Sequence, ValidPointsOpenOneAfterAnotherInChildOrder) {
  TestPoint* a = AddPoint("A", true);
  TestPoint* b = AddPoint("B", false);
  TestPoint* c = AddPoint("C", true);
  Begin();
  EXPECT_EQ(log, (std::vector<std::string>{"A inited", "B inited", "C inited", "A opened"}));
  EXPECT_EQ(sequencer->CurrentIndex(), 0);

  // No frame runs before the checks, so closing A has to open C within this call.
  a->CompletedCloseSubMenu();
  EXPECT_TRUE(Open(c));
  EXPECT_FALSE(Open(a));
  EXPECT_FALSE(Open(b));
  // The index is the place among all points, counting the refused B, so C is 2 and not 1.
  EXPECT_EQ(sequencer->CurrentIndex(), 2);
  // The next point opens before this one's menu closes, and the closing
  // finds no continuation left to run.
  EXPECT_EQ(log, (std::vector<std::string>{"A inited", "B inited", "C inited", "A opened", "C opened", "A closed"}));

  c->CompletedCloseSubMenu();
  EXPECT_FALSE(Open(c));
  EXPECT_EQ(sequencer->CurrentIndex(), 2) << "the pass keeps the point shown last";
  // B was asked when the queue reached it and was not asked again when C closed.
  EXPECT_EQ(b->asked, 1);
}

TEST_F(Sequence, APointThatBecomesValidAfterTheQueuePassedItWaitsForTheNextPass) {
  TestPoint* a = AddPoint("A", false);
  TestPoint* b = AddPoint("B", true);
  Begin();
  EXPECT_TRUE(Open(b));
  // A comes before B, and the queue only moves forward, so its new validity is not seen in this
  // pass.
  a->valid = true;
  b->CompletedCloseSubMenu();
  EXPECT_FALSE(Open(a));

  sequencer->StartSequence();
  EXPECT_TRUE(Open(a));
}

TEST_F(Sequence, AHeldContinuationRunsOnceAndAPlainCloseRunsIt) {
  TestPoint* a = AddPoint("A", true);
  TestPoint* b = AddPoint("B", true);
  TestPoint* c = AddPoint("C", true);
  Begin();
  // Closing the menu directly has the same effect as closing through the point: the held
  // continuation runs and B opens.
  a->Menu()->Close();  // closed by hand, not through the queue
  EXPECT_TRUE(Open(b));
  EXPECT_FALSE(a->HasHeldContinuation());

  // The same menu opened and closed again outside the queue walks nothing.
  a->Menu()->Open();
  // The continuation was used up by the first close. If it could run twice, this would move the
  // queue past B and open C.
  a->Menu()->Close();
  EXPECT_TRUE(Open(b));
  EXPECT_FALSE(Open(c));
  EXPECT_EQ(sequencer->CurrentIndex(), 1);
}

TEST_F(Sequence, StoppingForceClosesTheOpenPointWithoutContinuing) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the cases get all they need as arguments and
    // capture nothing.
    void (*stop)(Engine::SceneObject* root, SubMenuSequencer* sequencer);
    bool reopensFirst;
  };
  const Case cases[] = {
      {"disabled", [](Engine::SceneObject* r, SubMenuSequencer*) { r->SetActive(false); }, false},
      {"stopped", [](Engine::SceneObject*, SubMenuSequencer* s) { s->StopSequence(); }, false},
      {"restarted", [](Engine::SceneObject*, SubMenuSequencer* s) { s->StartSequence(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // Builds a new root for the case, so the points of the case before do not join its queue.
    SetUp();
    TestPoint* a = AddPoint("A", true);
    TestPoint* b = AddPoint("B", true);
    Begin();
    ASSERT_TRUE(Open(a));
    c.stop(root, sequencer);
    EXPECT_FALSE(Open(b)) << "the continuation did not run";
    EXPECT_EQ(Open(a), c.reopensFirst);
    // With no pass under way the index is -1; a restart is at the first point again.
    EXPECT_EQ(sequencer->CurrentIndex(), c.reopensFirst ? 0 : -1);
  }
}

TEST_F(Sequence, EndingThePassOnPurposeTellsItsListenersButAStopDoesNot) {
  TestPoint* a = AddPoint("A", true);
  TestPoint* b = AddPoint("B", true);
  int ended = 0;
  a->SequenceEnded().Add([&] { ++ended; });
  Begin();
  ASSERT_TRUE(Open(a));
  // Closes A as a normal completion would, yet must not let the queue go on to B although B is
  // valid.
  a->EndSequence();
  EXPECT_FALSE(Open(a));
  EXPECT_FALSE(Open(b)) << "no later point opens";
  EXPECT_EQ(ended, 1);

  sequencer->StartSequence();
  ASSERT_TRUE(Open(a));
  // The menu closes here just as it did with EndSequence; the unchanged count is what tells the
  // two apart.
  sequencer->StopSequence();
  EXPECT_FALSE(Open(a));
  EXPECT_EQ(ended, 1) << "a stop of the queue is no end chosen by the point";
}

TEST_F(Sequence, DisablingInTheFrameItWasEnabledCancelsThePendingStart) {
  TestPoint* a = AddPoint("A", true);
  sequencer = root->AddComponent<SubMenuSequencer>();
  // Enabled and disabled twice with no frame in between, so a start left pending from either
  // enabling would show in the frames below.
  root->SetActive(true);
  root->SetActive(false);
  root->SetActive(true);
  root->SetActive(false);
  Frames(3);
  EXPECT_FALSE(Open(a));
  // Not even asked: the pass was cancelled before it reached the first point, rather than started
  // and then closed.
  EXPECT_EQ(a->asked, 0);
}

TEST_F(Sequence, EachEnablingStartsAFreshPassAndNoAutoStartWaitsForACall) {
  TestPoint* a = AddPoint("A", true);
  Begin(false);
  EXPECT_FALSE(Open(a));
  sequencer->StartSequence();
  EXPECT_TRUE(Open(a));
  root->SetActive(false);
  EXPECT_FALSE(Open(a));
  sequencer->_autoStartOnEnable = true;
  root->SetActive(true);
  // One frame is enough here, while Begin needs two, because the points were already initialised
  // at the first enabling.
  Frames(1);
  EXPECT_TRUE(Open(a));
}

TEST_F(Sequence, PointsAreTheFirstPointOfEachDirectChildOnly) {
  TestPoint* a = AddPoint("A", true);
  auto* second = a->gameObject()->AddComponent<TestPoint>();  // a second point on the same child
  second->log = &log;
  Engine::SceneObject* grandchild = Engine::SceneObject::Create("Deep");
  grandchild->transform()->SetParent(a->transform(), false);
  // This point has no log, so initialising it would write through a null pointer; the sequencer
  // must not descend to it.
  grandchild->AddComponent<TestPoint>();
  // A child without a point must be left out of the list, not kept as an empty place.
  Engine::SceneObject::Create("Empty")->transform()->SetParent(root->transform(), false);
  Begin(false);
  ASSERT_EQ(sequencer->Points().size(), 1u);
  EXPECT_EQ(sequencer->Points()[0].Get(), a);
}

TEST_F(Sequence, NoPointsOpensNothing) {
  Begin();
  // An explicit start must cope with an empty list as well as the automatic one, and the index
  // stays at -1.
  sequencer->StartSequence();
  EXPECT_EQ(sequencer->CurrentIndex(), -1);
}

TEST_F(Sequence, APointDoneWhileItIsBeingShownMovesOnInsteadOfShowingAgain) {
  Engine::SceneObject* child = Engine::SceneObject::Create("Instant");
  child->transform()->SetParent(root->transform(), false);
  auto* instant = child->AddComponent<InstantPoint>();
  TestPoint* b = AddPoint("B", true);
  Begin();
  // A sequencer that recorded its position only after showing the point would show it again from
  // within the continuation. The limit in InstantPoint turns such a loop into a failed count.
  EXPECT_EQ(instant->shown, 1);
  EXPECT_TRUE(Open(b));
  EXPECT_EQ(sequencer->CurrentIndex(), 1);
}

TEST_F(Sequence, APointWithoutAMenuIsLoggedAndTheQueueGoesOn) {
  TestPoint* a = AddPoint("A", true);
  // Takes away the menu that AddPoint assigned. The point still reports itself valid, so the queue
  // does try to show it and then has to move on to B.
  a->_menuReference._directReference = {};
  TestPoint* b = AddPoint("B", true);
  Begin();
  EXPECT_TRUE(Open(b));
}

}  // namespace
