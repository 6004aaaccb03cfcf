#pragma once
// Shared set-up of the start-up tests: a level manager over the levels
// A -> B -> C (A with an environment), the tween engines, fade runners that
// move a canvas group's alpha, and a transition screen built as content
// builds it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "binding/tweening/color_module.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/scenes/scene_manager.hpp"
#include "meta/startup/fade_screens.hpp"
#include "meta/startup/world_graph_with_transition.hpp"
#include "tests/binding/tweening/runner_test_support.hpp"
#include "tests/framework/scenes/level_fixtures.hpp"

namespace StartupTests {

using namespace SceneTests;
using Game::Scripts::Runtime::TransitionFadeScreen;
using Game::Scripts::Runtime::WorldGraphWithTransition;
using Platform::ScreenTransitions::TransitionAnimator;
using Platform::ScreenTransitions::TransitionProfile;
using Tarnwick::Tweening::Runtime::ColorModule;
using Tarnwick::Tweening::Runtime::TweenRunner;
using Manager = WorldGraphManager;

inline void Frame() { Engine::Player::Current().RunFrame(); }

// An object that no level load takes away (the active scene may be a level's).
inline Engine::SceneObject* Persistent(const char* name) {
  Engine::SceneObject* object = Engine::SceneObject::Create(name);
  Engine::DontDestroyOnLoad(object);
  return object;
}

// Runs frames until `done` holds; the frames it took, or -1 past `limit`.
inline int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
  for (int frames = 0; frames <= limit; ++frames) {
    if (done()) return frames;
    Frame();
  }
  return -1;
}

// A runner that takes `group` to `alpha` over `seconds` (real time when `real`).
inline TweenRunner* AlphaRunner(Engine::SceneObject* host, Engine::UI::CanvasGroup* group, float alpha, float seconds,
                                bool real = true) {
  const bool wasActive = host->activeSelf();
  host->SetActive(false);
  auto* runner = host->AddComponent<TweenRunner>();
  runner->SetSourceType(TweenRunner::TweenSourceType::InlineTween);
  TweenTests::BaseTweenData data = TweenTests::Data(seconds);
  data.ignoreTimescale = real;
  runner->_inlineTween.SetBaseData(data);
  runner->_inlineTween.Modules().push_back(TweenTests::Authored<ColorModule>(
      {{"_targetType", Engine::ToValue(ColorModule::TargetType::CanvasGroup)},
       {"_color", Engine::ToValue(Engine::Color(0.f, 0.f, 0.f, alpha))}}));
  runner->_blackboard.canvasGroupTarget = group;
  host->SetActive(wasActive);
  return runner;
}

inline TransitionProfile* Profile(float seconds) {
  auto* profile = Engine::Asset::CreateInstance<TransitionProfile>();
  profile->duration = seconds;
  return profile;
}

// The transition screen as content builds it: the loader on an object of its
// own, the screen below it with its canvas, effect image and loading indicator.
struct TransitionRig {
  WorldGraphWithTransition* loader = nullptr;
  TransitionFadeScreen* screen = nullptr;
  Engine::UI::Canvas* canvas = nullptr;
  TransitionAnimator* animator = nullptr;
  Engine::SceneObject* image = nullptr;
  Engine::SceneObject* loading = nullptr;
  Engine::UI::CanvasGroup* loadingGroup = nullptr;
  TransitionProfile* show = nullptr;
  TransitionProfile* hide = nullptr;

  bool Active() const { return screen->gameObject()->activeSelf(); }
  float LoadingAlpha() const { return loadingGroup->alpha; }
};

inline TransitionRig MakeTransition(float coverSeconds = 0.5f, float loadingSeconds = 0.25f) {
  TransitionRig rig;
  // It outlives the level scenes, as the preloading scene that holds it does.
  auto* root = Persistent("TransitionScreen");
  root->SetActive(false);
  rig.loader = root->AddComponent<WorldGraphWithTransition>();
  auto* screenObject = Engine::SceneObject::Create("Screen");
  screenObject->transform()->SetParent(root->transform());
  rig.canvas = screenObject->AddComponent<Engine::UI::Canvas>();
  rig.image = Engine::SceneObject::Create("TransitionImage");
  rig.image->transform()->SetParent(screenObject->transform());
  rig.animator = rig.image->AddComponent<TransitionAnimator>();
  rig.loading = Engine::SceneObject::Create("Loading");
  rig.loading->transform()->SetParent(screenObject->transform());
  rig.loadingGroup = rig.loading->AddComponent<Engine::UI::CanvasGroup>();
  rig.loadingGroup->alpha = 0.5f;
  rig.show = Profile(coverSeconds);
  rig.hide = Profile(coverSeconds);
  rig.screen = screenObject->AddComponent<TransitionFadeScreen>();
  rig.screen->_parentCanvas = rig.canvas;
  rig.screen->_transitionAnimator = rig.animator;
  rig.screen->_showProfile = rig.show;
  rig.screen->_hideProfile = rig.hide;
  rig.screen->_transitionImage = rig.image;
  rig.screen->_parentLoading = rig.loading;
  rig.screen->_enableLoading = AlphaRunner(rig.loading, rig.loadingGroup, 1.f, loadingSeconds);
  rig.screen->_disableLoading = AlphaRunner(rig.loading, rig.loadingGroup, 0.f, loadingSeconds);
  rig.loader->_transitionFadeScreen = rig.screen;
  root->SetActive(true);
  return rig;
}

// The tween engines, and a level manager over A -> B -> C started by the
// scene manager (A has the environment EA).
class StartupTest : public ::testing::Test {
 public:
  void SetUp() override {
    Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
    Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
    a = MakeHandle("A");
    b = MakeHandle("B");
    c = MakeHandle("C");
    ea = MakeHandle("EA");
    for (SceneHandle* h : {a, b, c, ea}) h->_guid._guid = "guid-" + h->name();
    a->_environment = ea;
    SetBuild({a, b, c, ea});
    graph = MakeGraph(a, {{a, {b}}, {b, {c}}, {c, {}}});
    settings = Engine::Asset::CreateInstance<WorldGraphProjectSettings>();
    settings->_executeInitSequence = true;
    settings->_useGraphManagers = true;
    manager = MakeManager("levels", graph);
    settings->_managers = {manager};
  }

  Manager* MakeManager(const std::string& name, WorldGraph* levels) {
    auto* m = Engine::Asset::CreateInstance<Manager>();
    m->SetName(name);
    m->_worldGraph = levels;
    m->_loadFromSave = true;
    m->_references = {next, completed, number};
    return m;
  }

  // Frames until no level load runs.
  void Settle() { ASSERT_GE(FramesUntil([] { return !Manager::IsLoading(); }, 60), 0); }

  // The scene manager's start-up: the saved level (else the entry) loads.
  void StartUp() {
    SceneManager::Init();
    Frame();
    Settle();
  }

  SceneHandle *a = nullptr, *b = nullptr, *c = nullptr, *ea = nullptr;
  WorldGraph* graph = nullptr;
  WorldGraphProjectSettings* settings = nullptr;
  Manager* manager = nullptr;
  std::shared_ptr<ConstantValueSource<std::string>> next = Constant<std::string>("");
  std::shared_ptr<ConstantValueSource<std::int32_t>> completed = Constant<std::int32_t>(0);
  std::shared_ptr<ConstantValueSource<std::int32_t>> number = Constant<std::int32_t>(-1);
};

}  // namespace StartupTests
