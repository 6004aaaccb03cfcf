// Tween runners, tween assets and module lists authored as content, played
// through the player as the headless game plays them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "binding/tweening/color_module.hpp"
#include "binding/tweening/path_module.hpp"
#include "binding/tweening/position_module.hpp"
#include "binding/tweening/timeline_module.hpp"
#include "binding/tweening/tween_runner.hpp"
#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"

using namespace Tarnwick::Tweening::Runtime;
using Engine::Vector3;

namespace {

namespace fs = std::filesystem;

// Without the variable the path is relative to the working directory, which must then be the
// source root.
fs::path Fixtures() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  return fs::path(root ? root : ".") / "tests" / "binding" / "tweening" / "fixtures" / "content";
}

// Looks at the roots of the active scene, not at their children. The first match wins, and the
// result is null when there is none.
Engine::SceneObject* Find(const std::string& name) {
  for (Engine::SceneObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name() == name) return root;
  return nullptr;
}

// What the headless game prints for every authored runner whose tween completes.
void LogCompletedRunners() {
  // Acts when a scene loads, so it must be registered before Boot, or the authored runners would
  // get no listener.
  Engine::SceneManager::sceneLoaded().Add([](Engine::Scene scene, Engine::LoadSceneMode) {
    for (Engine::SceneObject* root : scene.GetRootGameObjects())
      for (TweenRunnerBase* runner : root->GetComponentsInChildren<TweenRunnerBase>(true))
        runner->TweenCompleted().Add(runner, [runner](ITween&) {
          // A runner may have no transform target; it is then logged as "none" at the origin.
          const Engine::Transform* target = runner->_blackboard.transformTarget.Get();
          const Vector3 p = target ? target->position() : Vector3(0.f);
          Engine::Debug::Log(fmt::format("tween runner {0}: completed, {1} at ({2:.2f}, {3:.2f}, {4:.2f})",
                                         runner->gameObject()->name(), target ? target->gameObject()->name() : "none",
                                         p.x, p.y, p.z));
        });
  });
}

TEST(TweenContent, AnAuthoredRunnerCarriesAnObjectAlongAnAuthoredPath) {
  // Opened before Boot, so errors raised while the content loads are counted at the end too.
  Engine::LogCapture log;
  LogCompletedRunners();
  Engine::Player::Current().Boot([] { Engine::Content::LoadProject(Fixtures()); });

  Engine::SceneObject* carried = Find("Carried");
  Engine::SceneObject* pathObject = Find("TransitionPath");
  ASSERT_NE(carried, nullptr);
  ASSERT_NE(pathObject, nullptr);
  auto* runner = Find("PathTweenRunner")->GetComponent<TweenRunner>();
  ASSERT_NE(runner, nullptr);
  // Compares addresses: loading the same path again must give the one asset that the runner
  // already holds.
  EXPECT_EQ(runner->TweenObject(), Engine::Content::Load<TweenObject>("tweens/along_path"));
  const auto& path = pathObject->GetComponent<Pellory::PathCreation::PathCreator>()->path();
  const Vector3 start(0.f, 0.f, -5.f), end(0.f, 0.f, 3.f);
  EXPECT_TRUE(Engine::Math::Approximately(path.GetPoint(0), start));

  // On the path at every frame, further along each time, facing along it.
  float lastTime = 0.f;
  bool moved = false;
  // 180 frames, three seconds at 60 frames per second, by which time the tween has to be complete.
  for (int frame = 0; frame < 60 * 3; ++frame) {
    Engine::Player::Current().RunFrame();
    const Vector3 p = carried->transform()->position();
    // The time on the path runs from 0 at its start to 1 at its end. It is found from the position
    // alone, so the test does not depend on the tween's own progress.
    const float t = path.GetClosestTimeOnPath(p);
    ASSERT_LT(Engine::Math::Distance(p, path.GetPointAtTime(t, Pellory::PathCreation::EndOfPathInstruction::Stop)),
              1e-3f)
        << "frame " << frame;
    // Standing still is allowed, as at the end of the path; the slack absorbs rounding in the
    // search for the closest point.
    ASSERT_GE(t, lastTime - 1e-5f) << "frame " << frame;
    // The facing is checked strictly between the ends. A dot product above 0.99 keeps it within
    // about 8 degrees of the path.
    if (t > 0.f && t < 1.f) {
      moved = true;
      EXPECT_GT(Engine::Math::Dot(carried->transform()->forward(), path.GetDirection(t)), 0.99f) << "frame " << frame;
    }
    lastTime = t;
  }
  // Proves that some frame fell between the ends; otherwise the facing check could have been
  // skipped throughout.
  EXPECT_TRUE(moved);
  EXPECT_LT(Engine::Math::Distance(carried->transform()->position(), end), 1e-3f);
  // The whole text has to match, so the target's name and the position to two decimals are checked
  // along with the completion.
  EXPECT_TRUE(log.Contains("tween runner PathTweenRunner: completed, Carried at (0.00, 0.00, 3.00)",
                           Engine::LogLevel::Info));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

TEST(TweenContent, EveryModuleKindIsAuthoredByTypeNameAndFields) {
  const fs::path dir = fs::path(Engine::Application::persistentDataPath()) / "tween_content";
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded. The data mixes forms on purpose: axis constraints as a number and as a name, a nested
  // type joined with a plus sign, an event with a null response and a null module.
  std::ofstream(dir / "modules.json") << R"({
    "type": "Tarnwick.Tweening.Runtime.TweenObject",
    "fields": {"_inlineTween": {"_tweenModules": [
      {"type": "Tarnwick.Tweening.Runtime.PositionModule",
       "fields": {"_targetType": "Rigidbody", "_spaceMode": "Self", "_axisConstraints": 2, "_vector": [1, 2, 3],
                  "_relativeValues": true}},
      {"type": "Tarnwick.Tweening.Runtime.RotationModule", "fields": {"_eulerAngles": [0, 90, 0], "_useSlerp": false}},
      {"type": "Tarnwick.Tweening.Runtime.ScaleModule", "fields": {"_scale": [2, 2, 2], "_axisConstraints": "Z"}},
      {"type": "Tarnwick.Tweening.Runtime.ColorModule",
       "fields": {"_targetType": "PropertyBlock", "_useGradient": true, "_colorPropertyPath": "_Tint",
                  "_gradient": {"colorKeys": [{"color": [1, 0, 0, 1], "time": 0}], "alphaKeys": []}}},
      {"type": "Tarnwick.Tweening.Runtime.BlendShapeModule", "fields": {"_shapeIndex": 2, "_targetValue": 40}},
      {"type": "Tarnwick.Tweening.Runtime.PathModule", "fields": {"_alignToDirection": true}},
      {"type": "Tarnwick.Tweening.Runtime.TimelineModule",
       "fields": {"_timeline": {"type": "Tarnwick.Tweening.Runtime.TimelineModule+Timeline",
                                "fields": {"_events": [{"time": 0.5, "response": null}]}}}},
      null
    ]}}})";
  // Must come before Load, which finds the asset by its file name without the extension.
  Engine::Content::SetFolder(dir);
  auto* asset = Engine::Content::Load<TweenObject>("modules");
  const auto& modules = asset->InlineTween().Modules();
  ASSERT_EQ(modules.size(), 8u);
  // Seven names for eight entries: the last is null and is checked separately, so the loop does
  // not dereference it.
  const char* types[] = {"PositionModule", "RotationModule",   "ScaleModule",    "ColorModule",
                         "BlendShapeModule", "PathModule", "TimelineModule"};
  for (std::size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(modules[i]->GetType().name, types[i]);
  EXPECT_EQ(modules[7], nullptr);
  // The static casts rely on the order of the authored list, which the loop above compared by type
  // name.
  auto* position = static_cast<PositionModule*>(modules[0].get());
  // The text "Rigidbody" in the data has to arrive as the enum value.
  EXPECT_EQ(position->targetType(), TranslationTarget::Rigidbody);
  EXPECT_TRUE(position->RelativeValues());
  auto* color = static_cast<ColorModule*>(modules[3].get());
  EXPECT_TRUE(color->useGradient());
  EXPECT_EQ(color->colorPropertyPath(), "_Tint");
  auto* timeline = static_cast<TimelineModule*>(modules[6].get());
  ASSERT_EQ(timeline->timeline()->events().size(), 1u);
  // 0.5 is exact in binary, so plain equality is enough.
  EXPECT_EQ(timeline->timeline()->events()[0].time, 0.5f);
}

}  // namespace
