/*
 * Checks how a selector shows or hides a level object according to a text of remote parameters and
 * the number of completed levels. A helper builds the object with a chosen visibility and then
 * activates the selector, so the first choice is already made when its constructor returns. The
 * level manager therefore has to be in place before the helper is created. One test goes through a
 * table of texts, the other changes the text before and after the level start event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/models/data_model.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "integrations/game/level/level_object_ab_selector.hpp"
#include "tests/integrations/game/analytics_support.hpp"

namespace Game::Scripts::Runtime::Level {
namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using GameIntTest::LevelManager;

struct Selector {
  std::shared_ptr<MVVM::Members::StringProperty> params = std::make_shared<MVVM::Members::StringProperty>();
  Engine::SceneObject* point = nullptr;
  LevelObjectAbSelector* selector = nullptr;
  // Loaded from the game's own event model and also handed to the selector, so a level start
  // invoked through it reaches the component.
  MVVM::GameEventsInterface events{Engine::Content::Load<MVVM::DataModel>("models/game_events")};

  Selector(const std::string& raw, bool special, bool visible) {
    // Nothing listens yet, so the text is stored without a notification; later changes use
    // SetValue, which does notify.
    params->SetValueWithoutNotify(raw);
    point = Engine::SceneObject::Create("Visual");
    point->SetActive(visible);
    Engine::SceneObject* o = Engine::SceneObject::Create("Selector");
    o->SetActive(false);
    selector = o->AddComponent<LevelObjectAbSelector>();
    selector->_gameEvents = events;
    selector->_rawParams.SetReference(params);
    selector->_isSpecialGroup = special;
    selector->_visualPoint = point;
    o->SetActive(true);
  }
};

TEST(LevelObjectAbSelector, ShowsTheObjectOnTheLevelsTheParametersName) {
  struct Case {
    const char* raw;
    bool special;
    bool manager;
    bool visibleBefore;
    bool visibleAfter;
  };
  // With 3 levels completed, "1;2;false" shows the object because 3 - 1 = 2 is a multiple of the
  // step 2, while "2;2;false" hides it because 3 - 2 = 1 is not.
  const Case cases[] = {
      {"2;1;false", false, true, false, true},   // from level 2 on, every level (3 completed)
      {"5;1;false", false, true, true, false},   // not yet
      {"1;2;false", false, true, true, true},    // every second level from 1
      {"2;2;false", false, true, true, false},
      {"-1;1;false", false, false, true, false}, // a negative start hides, with or without a manager
      {"0;1;true", true, true, true, false},     // the special group is switched off
      {"0;1;true", false, true, false, true},
      {"oops", false, true, true, true},         // malformed: kept
      {"oops", false, true, false, false},
      {"0;1;false", false, false, false, false}, // no level manager: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.raw << (c.special ? " special" : "") << (c.manager ? "" : " no manager"));
    Engine::LogCapture log;
    // Declared ahead of the selector, so the manager exists when the choice is made and outlives
    // the helper within the pass. Rows without a manager clear the current one explicitly.
    std::unique_ptr<LevelManager> levels;
    if (c.manager) levels = std::make_unique<LevelManager>(3);
    else Tarnwick::SceneManagement::Runtime::WorldGraphManager::SetCurrentManager(nullptr);
    Selector s(c.raw, c.special, c.visibleBefore);
    EXPECT_EQ(s.point->activeSelf(), c.visibleAfter);
    if (std::string(c.raw) == "oops") {
      EXPECT_TRUE(log.Contains(LevelObjectAbSelector::kRejectedLine, Engine::LogLevel::Error));
    }
  }
}

TEST(LevelObjectAbSelector, TheChoiceMadeBeforeTheLevelStartsHoldsForTheLevel) {
  LevelManager levels(3);
  Selector s("0;1;false", false, false);
  ASSERT_TRUE(s.point->activeSelf());
  // The first text showed an object that began hidden; this one has a negative start, so following
  // it hides the object again.
  s.params->SetValue("-1;1;false");
  EXPECT_FALSE(s.point->activeSelf()) << "followed before the start";
  s.events.InvokeLevelStart();
  s.params->SetValue("0;1;false");
  EXPECT_FALSE(s.point->activeSelf()) << "ignored once the level runs";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Level
