/*
 * Runs animators through whole engine frames and checks states, transitions, clip events,
 * overrides and bone lookup. The fixture writes clips, an avatar and a controller as JSON into a
 * content folder of its own, and MakeEnemy builds an object from them with an animator, an event
 * receiver and a three-bone skeleton. Tests then set parameters and run frames, as transitions and
 * events take effect only while a frame runs. Which clip is playing can be read from the hips,
 * since each clip puts them at a different x. A final test samples a clip directly, without an
 * animator.
 */
#include "engine/internal/time_state.hpp"
#include "engine/animation/animator.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// What happened in which frame, in order.
std::vector<std::string> g_trace;
// Joins the mark and the frame number, so "A15" means that the attack arrived in frame 15.
void Trace(const char* what) { g_trace.push_back(std::string(what) + std::to_string(Time::frameCount())); }

// Receives the events through a method registered on its base, as game
// receivers do.
class ReceiverBase : public Component {
  ENGINE_OBJECT(ReceiverBase, Component)
 public:
  // Leaves a mark of its own, so a call that failed to reach the override would show up in the
  // trace.
  virtual void OnAttack() { Trace("base"); }
};
class AttackReceiver final : public ReceiverBase {
  ENGINE_OBJECT(AttackReceiver, ReceiverBase)
 public:
  int attacks = 0;
  int steps = 0;
  bool destroyOnStep = false;
  void OnAttack() override {
    ++attacks;
    Trace("A");
  }
  void Step() {
    ++steps;
    // Destroys the animator's own object while the animator is still sending its events.
    if (destroyOnStep) Destroy(gameObject());
  }
  void Update() override { Trace("U"); }
  void LateUpdate() override { Trace("L"); }
};
// OnAttack is registered on the base class only, so sending it to an AttackReceiver depends on the
// base's methods being found and on virtual dispatch. Step is registered on the derived class.
ENGINE_REGISTER(ReceiverBase, "Tests.Animation.ReceiverBase", "Tests", .Method("OnAttack", &ReceiverBase::OnAttack))
ENGINE_REGISTER(AttackReceiver, "Tests.Animation.AttackReceiver", "Tests", .Method("Step", &AttackReceiver::Step))

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trace is a global and would otherwise keep marks from the test before.
    g_trace.clear();
    dir = fs::path(Application::persistentDataPath()) / "content";
    Content::SetFolder(dir);
    // An idle loop whose node stands at x 0, a half-second attack that hits
    // at 40 % and moves the node to x 2, and a run clip for overrides.
    Write("anim/idle", Clip(1.f, true, {}, 0.f));
    Write("anim/attack", Clip(0.5f, false, {{{"time", 0.4}, {"functionName", "OnAttack"}}}, 2.f));
    Write("anim/run", Clip(1.f, true, {{{"time", 0.5}, {"functionName", "Step"}}}, 5.f));
    // Idle and Walk share one clip and are told apart by the state hash. Attack goes back to Idle
    // at exit time 1, after one full play of 0.5 s. Death has no clip and is reached from any
    // state while "dead" is true, but not from itself.
    Write("anim/enemy",
          {{"type", "Engine.Animations.AnimatorController"},
           {"fields",
            {{"parameters",
              {{{"name", "attack"}, {"type", "Trigger"}},
               {{"name", "dead"}, {"type", "Bool"}},
               {{"name", "speed"}, {"type", "Float"}, {"defaultFloat", 0.25}}}},
             {"defaultState", "Idle"},
             {"states",
              {{{"name", "Idle"},
                {"clip", {{"asset", "anim/idle"}}},
                {"transitions",
                 {{{"destinationState", "Attack"}, {"conditions", {{{"mode", "If"}, {"parameter", "attack"}}}}},
                  {{"destinationState", "Walk"},
                   {"conditions", {{{"mode", "Greater"}, {"parameter", "speed"}, {"threshold", 0.5}}}}}}}},
               {{"name", "Walk"},
                {"clip", {{"asset", "anim/idle"}}},
                {"transitions",
                 {{{"destinationState", "Idle"},
                   {"conditions", {{{"mode", "Less"}, {"parameter", "speed"}, {"threshold", 0.5}}}}}}}},
               {{"name", "Attack"},
                {"clip", {{"asset", "anim/attack"}}},
                {"transitions", {{{"destinationState", "Idle"}, {"hasExitTime", true}, {"exitTime", 1}}}}},
               {{"name", "Death"}}}},
             {"anyStateTransitions",
              {{{"destinationState", "Death"},
                {"canTransitionToSelf", false},
                {"conditions", {{{"mode", "If"}, {"parameter", "dead"}}}}}}}}}});
    // Human bones may be given by name or by number; 54 is UpperChest, as the static_assert in the
    // bone map test confirms.
    Write("anim/humanoid", {{"type", "Engine.Avatar"},
                            {"fields",
                             {{"human",
                               {{{"humanBone", "Hips"}, {"boneName", "hips"}},
                                {{"humanBone", "Head"}, {"boneName", "head"}},
                                {{"humanBone", 54}, {"boneName", "chest"}}}}}}});
  }

  // Event times are fractions of the clip's length. The single key at time 0 holds the hips at x
  // for the whole clip. Passing {} for events arrives as a JSON null, which is replaced by an
  // empty array.
  static json Clip(float length, bool loop, json events, float x) {
    return {{"type", "Engine.AnimationClip"},
            {"fields",
             {{"length", length},
              {"loop", loop},
              {"events", events.is_null() ? json::array() : events},
              {"bones", {{{"path", "hips"}, {"position", {{{"time", 0}, {"value", {x, 0, 0}}}}}}}}}}};
  }

  // Takes the content path without its extension, the form in which assets refer to each other.
  // The stream closes at the end of the statement, so a load right after it sees the whole file.
  void Write(const std::string& path, const json& j) {
    fs::create_directories((dir / path).parent_path());
    std::ofstream(dir / (path + ".json")) << j.dump(2);
  }

  // An enemy authored in content: animator, receiver, and a small skeleton.
  Animator* MakeEnemy(const char* controller = "anim/enemy") {
    const json object = {
        {"name", "enemy"},
        {"components",
         {{{"type", "Engine.Animator"},
           {"fields", {{"runtimeAnimatorController", {{"asset", controller}}}, {"avatar", {{"asset", "anim/humanoid"}}}}}},
          {{"type", "Tests.Animation.AttackReceiver"}}}},
        {"children", {{{"name", "hips"}, {"children", {{{"name", "chest"}, {"children", {{{"name", "head"}}}}}}}}}}};
    // Parsing and building from JSON takes the object along the same way as authored content,
    // references to the controller and avatar included.
    SceneObject* o = Content::Build(Content::ParseObject(object, "enemy"), nullptr, SceneManager::GetActiveScene());
    return o->GetComponent<Animator>();
  }

  // Tells which clip posed the skeleton: 0 for idle, 2 for attack, 5 for run.
  static float HipsX(Animator* a) { return a->transform()->Find("hips")->localPosition().x; }

  fs::path dir;
};

TEST_F(AnimatorTest, AnAttackClipsEventCallsOnAttackOnItsFrameBetweenUpdateAndLateUpdate) {
  Animator* animator = MakeEnemy();
  auto* receiver = animator->GetComponent<AttackReceiver>();
  Player& player = Player::Current();
  // The first frame enters the default state; before it the animator is in no state.
  player.RunFrame();
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Idle")) << "the default state";
  animator->SetTrigger("attack");
  player.RunFrame();
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Attack"));
  EXPECT_FALSE(animator->GetBool("attack")) << "the transition consumed the trigger";
  EXPECT_EQ(HipsX(animator), 2.f) << "the attack clip poses the bones";

  // 40 % of half a second is 0.2 s: twelve frames of 1/60 s after the entry.
  const std::uint64_t entered = Time::frameCount();
  while (receiver->attacks == 0 && Time::frameCount() < entered + 30) player.RunFrame();
  ASSERT_EQ(receiver->attacks, 1);
  const std::uint64_t hit = Time::frameCount();
  // One frame either way is allowed, as summing 1/60 in floating point may cross 0.2 s slightly
  // early or late.
  EXPECT_GE(hit, entered + 11);
  EXPECT_LE(hit, entered + 13);
  const std::string f = std::to_string(hit);
  const auto at = [&](const std::string& s) { return std::find(g_trace.begin(), g_trace.end(), s) - g_trace.begin(); };
  // Within the frame of the hit the order must be Update, event, LateUpdate, so game code can
  // react to the hit in the same frame.
  EXPECT_LT(at("U" + f), at("A" + f));
  EXPECT_LT(at("A" + f), at("L" + f));
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), std::string("base") + f), 0) << "the override is called";

  // The hit came about 12 frames in and the clip lasts 30, so 20 more frames go past its end and
  // through the exit transition.
  player.RunFrames(20);
  EXPECT_EQ(receiver->attacks, 1) << "a clip that does not loop hits once";
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Idle")) << "back at the exit time";
  EXPECT_EQ(HipsX(animator), 0.f);
}

TEST_F(AnimatorTest, BoolFloatAndAnyStateTransitions) {
  Animator* animator = MakeEnemy();
  Player& player = Player::Current();
  player.RunFrame();
  EXPECT_EQ(animator->GetFloat("speed"), 0.25f) << "the controller's default";
  // 0.75 is above Idle's threshold of 0.5 and leads to Walk; 0.1 below is under the same threshold
  // on the way back. The default of 0.25 leaves Idle alone.
  animator->SetFloat("speed", 0.75f);
  player.RunFrame();
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Walk"));
  animator->SetFloat("speed", 0.1f);
  player.RunFrame();
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Idle"));

  // Puts the animator into Attack first, so that Death is reached from a state with no transition
  // to it of its own.
  animator->SetTrigger("attack");
  player.RunFrame();
  animator->SetBool("dead", true);
  player.RunFrame();
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Death")) << "from any state";
  // "dead" is still true, so a transition to itself would restart Death in each frame and keep its
  // time near 0. Three frames without a restart add 0.05.
  player.RunFrames(3);
  EXPECT_GT(animator->normalizedTime(), 0.04f) << "no re-entry: the state kept running";
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Death"));
}

TEST_F(AnimatorTest, AnOverrideSwapsAClipForItsOwnAnimatorOnly) {
  auto* base = Content::Load<AnimatorController>("anim/enemy");
  auto* idle = Content::Load<AnimationClip>("anim/idle");
  auto* run = Content::Load<AnimationClip>("anim/run");
  auto* over = Asset::CreateInstance<AnimatorOverrideController>();
  over->SetName("enemy overrides");
  over->SetRuntimeAnimatorController(base);
  // The enemy controller uses the idle clip in two states, but a clip is listed once however many
  // states play it.
  ASSERT_EQ(over->overrides().size(), 2u) << "idle and attack, each once";
  EXPECT_EQ(base->animationClips().size(), 2u);

  Animator* swapped = MakeEnemy();
  Animator* plain = MakeEnemy();
  // The override set below is made after the controller was handed over, so it also has to reach
  // an animator that already holds it.
  swapped->SetRuntimeAnimatorController(over);
  EXPECT_TRUE(over->Set(idle, run));
  // 40 frames are about 0.67 s, enough to pass the run clip's event at 0.5 s.
  Player::Current().RunFrames(40);
  EXPECT_EQ(HipsX(swapped), 5.f) << "the run clip plays in the idle state";
  EXPECT_EQ(HipsX(plain), 0.f) << "the shared controller is untouched";
  EXPECT_GE(swapped->GetComponent<AttackReceiver>()->steps, 1) << "the played clip's events fire";
  EXPECT_EQ(plain->GetComponent<AttackReceiver>()->steps, 0);
  EXPECT_EQ(over->animationClips()[0].Get(), run);

  // Mapping a clip to itself removes the override, and the next frame poses the original clip
  // again.
  over->Set(idle, idle);  // back to itself
  Player::Current().RunFrame();
  EXPECT_EQ(HipsX(swapped), 0.f);

  LogCapture log;
  // The run clip is only a replacement and is not played by any state of the base, so Set refuses
  // it with a warning.
  EXPECT_FALSE(over->Set(run, idle)) << "not a clip of the base";
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(AnimatorTest, AnOverrideOfAnOverridePlaysTheBaseStates) {
  auto* base = Content::Load<AnimatorController>("anim/enemy");
  auto* inner = Asset::CreateInstance<AnimatorOverrideController>();
  auto* outer = Asset::CreateInstance<AnimatorOverrideController>();
  EXPECT_EQ(outer->definition(), nullptr) << "no base yet";
  outer->SetRuntimeAnimatorController(inner);
  EXPECT_EQ(outer->definition(), nullptr) << "the chain ends without a controller";
  // Set on the inner controller after the outer one already refers to it: the outer must follow
  // the chain at each call and not keep the earlier null.
  inner->SetRuntimeAnimatorController(base);
  EXPECT_EQ(inner->definition(), base);
  EXPECT_EQ(outer->definition(), base);
  EXPECT_EQ(base->definition(), base);
}

TEST_F(AnimatorTest, OverrideControllersAuthoredInContent) {
  // nlohmann::json writes keys in sorted order, so "overrides" stands before
  // "runtimeAnimatorController" in the file, and the pairs may be read while there is no base to
  // match them against.
  Write("anim/enemy-fast", {{"type", "Engine.AnimatorOverrideController"},
                            {"fields",
                             {{"overrides", {{{"originalClip", {{"asset", "anim/idle"}}},
                                              {"overrideClip", {{"asset", "anim/run"}}}}}},
                              {"runtimeAnimatorController", {{"asset", "anim/enemy"}}}}}});
  Animator* animator = MakeEnemy("anim/enemy-fast");
  Player::Current().RunFrame();
  EXPECT_EQ(HipsX(animator), 5.f) << "pairs given before the base still apply";
  EXPECT_EQ(animator->parameters().size(), 3u) << "the base's parameters";
}

TEST_F(AnimatorTest, ASwappedControllerStartsOverAndADisabledAnimatorStands) {
  Animator* animator = MakeEnemy();
  Player& player = Player::Current();
  player.RunFrame();
  animator->SetFloat("speed", 0.75f);
  // Assigning a controller resets the animator even if it is the one already in use: the 0.75 is
  // dropped, and there is no state until the next frame enters the default one.
  animator->SetRuntimeAnimatorController(Content::Load<AnimatorController>("anim/enemy"));
  EXPECT_EQ(animator->GetFloat("speed"), 0.25f) << "parameters back at their defaults";
  EXPECT_EQ(animator->currentStateHash(), 0);
  player.RunFrame();
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Idle"));

  // A disabled animator keeps its place in the state, and goes on from there once it is enabled
  // again.
  const float t = animator->normalizedTime();
  animator->SetEnabled(false);
  player.RunFrames(3);
  EXPECT_EQ(animator->normalizedTime(), t);
  animator->SetEnabled(true);
  player.RunFrame();
  EXPECT_GT(animator->normalizedTime(), t);
}

TEST_F(AnimatorTest, ALoopingClipsEventsFireOncePerLoopAndABrokenSpeedHolds) {
  // No default state is named, so the only state, Run, has to serve as the start.
  Write("anim/walker", {{"type", "Engine.Animations.AnimatorController"},
                        {"fields", {{"states", {{{"name", "Run"}, {"clip", {{"asset", "anim/run"}}}}}}}}});
  Animator* animator = MakeEnemy("anim/walker");
  auto* receiver = animator->GetComponent<AttackReceiver>();
  Player& player = Player::Current();
  // Three seconds at 60 frames each; the event falls at about 0.5, 1.5 and 2.5 s, well away from
  // the edges of the run.
  player.RunFrames(60 * 3);  // the event sits half way through each one-second loop
  EXPECT_EQ(receiver->steps, 3);
  // Without a higher limit the long frame would be shortened before it reached the animator, and
  // the animator's own cap on loops would go untested.
  Time::State::SetMaximumDeltaTime(100.f);
  player.RunFrame(100.f);  // a stalled frame walks a few loops, not a hundred
  // 100 seconds would cover 100 loops and as many events. At least one and at most five more calls
  // show that the catching up is bounded.
  EXPECT_GE(receiver->steps, 4);
  EXPECT_LE(receiver->steps, 8);

  auto* controller = Content::Load<AnimatorController>("anim/walker");
  std::vector<AnimatorState> states = controller->states();
  // Multiplying by NaN would turn the state's time into NaN for good. It must stay as it was, and
  // as NaN equals nothing, the comparison below would fail if it got through.
  states[0].speed = NAN;
  controller->SetStates(states);
  const float t = animator->normalizedTime();
  player.RunFrames(5);
  EXPECT_EQ(animator->normalizedTime(), t);
}

TEST_F(AnimatorTest, EventsWithoutReceiversAndReceiversThatDestroyTheAnimator) {
  // The clip lasts 0.1 s, so the event with no receiver comes up several times in the 40 frames.
  Write("anim/odd", Clip(0.1f, true, {{{"time", 0.5}, {"functionName", "Nobody"}}}, 0.f));
  Write("anim/odd-controller", {{"type", "Engine.Animations.AnimatorController"},
                                {"fields", {{"states", {{{"name", "Odd"}, {"clip", {{"asset", "anim/odd"}}}}}}}}});
  Animator* lonely = MakeEnemy("anim/odd-controller");
  Animator* doomed = MakeEnemy();
  auto* over = Asset::CreateInstance<AnimatorOverrideController>();
  over->SetRuntimeAnimatorController(Content::Load<AnimatorController>("anim/enemy"));
  // The idle state has to play the run clip, as that one carries the Step event on which this
  // receiver destroys its object.
  over->Set(Content::Load<AnimationClip>("anim/idle"), Content::Load<AnimationClip>("anim/run"));
  doomed->SetRuntimeAnimatorController(over);
  doomed->GetComponent<AttackReceiver>()->destroyOnStep = true;
  // A Ref turns empty when its object is destroyed, so it can be tested afterwards where the raw
  // pointer cannot.
  const Ref<Animator> doomedRef(doomed);

  LogCapture log;
  Player::Current().RunFrames(40);
  EXPECT_GE(log.Count(LogLevel::Error), 1u) << "an event nobody receives is an error";
  EXPECT_TRUE(IsAlive(lonely));
  EXPECT_FALSE(doomedRef) << "destroyed from its own event, and nothing broke";
}

TEST_F(AnimatorTest, TheHumanoidBoneMap) {
  // Content may store bones as numbers, so these values have to stay fixed; changing the order of
  // the enum would silently remap existing avatars.
  static_assert(static_cast<int>(HumanBodyBones::Head) == 10);
  static_assert(static_cast<int>(HumanBodyBones::LeftLowerLeg) == 3);
  static_assert(static_cast<int>(HumanBodyBones::RightFoot) == 6);
  static_assert(static_cast<int>(HumanBodyBones::RightLowerArm) == 16);
  static_assert(static_cast<int>(HumanBodyBones::UpperChest) == 54);
  Animator* animator = MakeEnemy();
  ASSERT_TRUE(animator->isHuman());
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Hips), animator->transform()->Find("hips"));
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), animator->transform()->Find("hips/chest/head"));
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::UpperChest), animator->transform()->Find("hips/chest"));
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftFoot), nullptr) << "not in the avatar";
  LogCapture log;
  // LastBone marks the end of the range and is no bone itself. Values outside the range are logged
  // as errors, one for each of these two calls.
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LastBone), nullptr);
  EXPECT_EQ(animator->GetBoneTransform(static_cast<HumanBodyBones>(-1)), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);

  // Without an avatar a lookup gives null, even for a valid bone.
  auto* bare = SceneObject::Create("bare")->AddComponent<Animator>();
  EXPECT_FALSE(bare->isHuman());
  EXPECT_EQ(bare->GetBoneTransform(HumanBodyBones::Hips), nullptr);
}

TEST_F(AnimatorTest, SettingsRoundTripThroughInstantiate) {
  Animator* animator = MakeEnemy();
  animator->SetApplyRootMotion(true);
  animator->SetCullingMode(AnimatorCullingMode::CullCompletely);
  SceneObject* copy = Instantiate(animator->gameObject());
  auto* twin = copy->GetComponent<Animator>();
  EXPECT_TRUE(twin->applyRootMotion());
  EXPECT_EQ(twin->cullingMode(), AnimatorCullingMode::CullCompletely);
  EXPECT_EQ(twin->runtimeAnimatorController(), animator->runtimeAnimatorController());
  // The bone has to be found in the copy's own skeleton; a transform carried over from the
  // original would make the copy drive the wrong object.
  EXPECT_EQ(twin->GetBoneTransform(HumanBodyBones::Head), copy->transform()->Find("hips/chest/head"));
}

TEST(AnimationClipTest, SampleAnimationPosesTheHierarchy) {
  auto* clip = Asset::CreateInstance<AnimationClip>();
  clip->length = 2.f;
  const Quaternion turned = Math::AngleAxis(90.f, Vector3(0, 1, 0));
  // Each entry holds a path below the root, position keys and rotation keys, with times in
  // seconds. The arm moves from x 0 to 4 over two seconds while turning 90 degrees, and "missing"
  // matches no child and must be passed over.
  clip->bones = {
      {"arm", {{0.f, Vector3(0.f)}, {2.f, Vector3(4.f, 0.f, 0.f)}}, {{0.f, Quaternion(1, 0, 0, 0)}, {2.f, turned}}},
      {"arm/hand", {{1.f, Vector3(0.f, 1.f, 0.f)}}, {}},
      {"missing", {{0.f, Vector3(9.f)}}, {}}};
  SceneObject* root = SceneObject::Create("root");
  SceneObject* arm = SceneObject::Create("arm");
  arm->transform()->SetParent(root->transform());
  SceneObject* hand = SceneObject::Create("hand");
  hand->transform()->SetParent(arm->transform());
  // Turned beforehand, so that the check can tell a rotation left alone from one reset to
  // identity.
  hand->transform()->SetLocalRotation(turned);

  // Half way between the keys: x is 2 and the turn 45 degrees.
  clip->SampleAnimation(root, 1.f);
  EXPECT_FLOAT_EQ(arm->transform()->localPosition().x, 2.f);
  EXPECT_NEAR(Math::Angle(arm->transform()->localRotation(), Math::AngleAxis(45.f, Vector3(0, 1, 0))), 0.f, 0.1f);
  EXPECT_FLOAT_EQ(hand->transform()->localPosition().y, 1.f) << "one key holds everywhere";
  EXPECT_NEAR(Math::Angle(hand->transform()->localRotation(), turned), 0.f, 0.01f) << "no rotation keys";

  clip->SampleAnimation(root, 5.f);
  EXPECT_FLOAT_EQ(arm->transform()->localPosition().x, 4.f) << "clamped at the end";
  clip->loop = true;
  // 2.5 s wraps to 0.5 s in a clip of 2 s, a quarter of the way from 0 to 4, so x is 1.
  clip->SampleAnimation(root, 2.5f);
  EXPECT_FLOAT_EQ(arm->transform()->localPosition().x, 1.f) << "wrapped for a loop";
  // A null root has nothing to pose, and the call must simply return.
  clip->SampleAnimation(nullptr, 1.f);
}

}  // namespace
}  // namespace Engine
