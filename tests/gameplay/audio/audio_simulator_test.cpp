/*
 * Drives an AudioSimulator in fixed frames of 1/64 s and checks when its steps sound and how loud
 * they are. Each time the step event is invoked the fixture records the engine time, so a rhythm
 * is compared as a list of times. Rhythm tests need just the event and a host for the coroutine;
 * volume tests first call StartAudio, so that a step also yields an audio source to inspect. The
 * distance modifiers are also tested alone, without a simulator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "binding/audio/audio_manager.hpp"
#include "binding/models/data_model.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/core/subsystems.hpp"
#include "gameplay/audio/audio_simulator.hpp"

namespace Game::Scripts::Runtime::Audio {
namespace {

using Tarnwick::Core::Runtime::Audio::AudioEvent;
using Tarnwick::Core::Runtime::Audio::AudioManager;
namespace MVVM = Tarnwick::MVVM::Runtime;

// 1/64 s frames: every time below is a whole number of frames.
constexpr float kFrame = 1.f / 64.f;

class AudioSimulatorTest : public ::testing::Test {
 protected:
  // Also called in the middle of a test after the engine's statics are reset, so it has to remake
  // whatever lives in the engine: frame length, model, event and host. The simulator itself is
  // kept, and only its sound reference is replaced.
  void SetUp() override {
    Engine::Player::Current().settings().frameDelta = kFrame;
    model = Engine::Asset::CreateInstance<MVVM::DataModel>();
    step = std::make_shared<AudioEvent>();
    step->SetName("Step");
    model->AddMember(step);
    simulator._sound.SetReference(step);
    step->Invoked().Add([this] { times.push_back(Engine::Time::time()); });
    host = Engine::SceneObject::Create("Host")->AddComponent<Engine::Transform>();
  }

  // Plays the events through a running audio manager, with a clip of `length` seconds.
  void StartAudio(float length) {
    // The group belongs to the same mixer that the manager is given, and the model handed over is
    // the one that holds the step event.
    auto* mixer = Engine::Asset::CreateInstance<Engine::AudioMixer>();
    auto* group = Engine::Asset::CreateInstance<Engine::AudioMixerGroup>();
    group->SetName("Sfx");
    group->mixer = mixer;
    auto* clip = Engine::Asset::CreateInstance<Engine::AudioClip>();
    clip->length = length;
    step->Preset._clips = {clip};
    step->Preset._mixerGroup = group;
    auto* manager = Engine::Asset::CreateInstance<AudioManager>();
    manager->_mixer = mixer;
    manager->_groups = {group};
    manager->_dataModelsWithEvents = {model};
    // The manager must be listed in the subsystem settings before Boot, and one frame is run so
    // that the test begins with the audio already started.
    Engine::Asset::CreateInstance<Tarnwick::Common::Runtime::SubSystemsProjectSettings>()->_subSystems = {manager};
    Engine::Player::Current().Boot(nullptr);
    Engine::Player::Current().RunFrame();
  }

  static void RunFor(float seconds) {
    // Adding a half rounds to the nearest frame: 0.125 s gives 8.5, cut to 8. Without it a
    // quotient just under a whole number would lose a frame.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    Engine::Player::Current().RunFrames(frames);
  }

  MVVM::DataModel* model = nullptr;
  std::shared_ptr<AudioEvent> step;
  AudioSimulator simulator;
  Engine::Component* host = nullptr;
  std::vector<float> times;
};

TEST(SoundVolumeByDistance, LinearBetweenTheRadii) {
  // The pairs run in opposite directions: radii are near then far, but volumes are far then near.
  // With volumes {0, 1} and radii {1, 10}, distance 5.5 is (5.5 - 1) / 9 = half way, so the volume
  // is 0.5.
  struct Case {
    Engine::Vector2 volumes, radii;
    float distance, volume;
  };
  const Case cases[] = {
      {{0.f, 1.f}, {1.f, 10.f}, 5.5f, 0.5f},   {{0.f, 1.f}, {1.f, 10.f}, 0.5f, 1.f},
      {{0.f, 1.f}, {1.f, 10.f}, 12.f, 0.f},    {{0.f, 1.f}, {1.f, 10.f}, 1.f, 1.f},
      {{0.f, 1.f}, {1.f, 10.f}, 10.f, 0.f},    {{0.2f, 0.8f}, {2.f, 4.f}, 3.f, 0.5f},
      {{0.2f, 0.8f}, {3.f, 3.f}, 0.f, 0.2f},   // equal radii: the far volume everywhere
      {{0.2f, 0.8f}, {3.f, 3.f}, 9.f, 0.2f},
  };
  for (const Case& c : cases) {
    SoundVolumeByDistanceModifire modifier;
    modifier._volumeRange = c.volumes;
    modifier._minMaxRadius = c.radii;
    EXPECT_NEAR(modifier.VolumeAt(c.distance), c.volume, 1e-6f) << "distance " << c.distance;
  }
}

TEST(SoundVolumeByDistance, CalculateSetsTheSourceAndTheListenerVariantMeasuresFromItsReference) {
  auto* source = Engine::SceneObject::Create("Source")->AddComponent<Engine::AudioSource>();
  // The defaults behave like volumes {0, 1} and radii {1, 10}: distance 5.5 gives 0.5.
  SoundVolumeByDistanceModifire plain;
  plain.Calculate(source, 5.5f);
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  plain.Calculate(source, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(source->volume, 0.5f) << "a NaN distance leaves the volume";

  SoundVolumeByRefPositionModifire listener;
  // At 100 units any measured distance would give 0, so the remaining 0.5 shows that nothing was
  // written.
  listener.Calculate(source, Engine::Vector3(100.f, 0.f, 0.f));
  EXPECT_FLOAT_EQ(source->volume, 0.5f) << "no listener: unchanged";
  auto* ear = Engine::SceneObject::Create("Ear");
  ear->transform()->SetPosition(Engine::Vector3(0.f, 3.f, 0.f));
  listener._ref.SetDirectReference(ear->transform());
  // The point is 2 units from the ear, so the volume is 1 - (2 - 1) / 9 = 8/9.
  listener.Calculate(source, Engine::Vector3(0.f, 3.f, 2.f));
  EXPECT_FLOAT_EQ(source->volume, 8.f / 9.f);
}

TEST_F(AudioSimulatorTest, StepsFollowTheRhythm) {
  struct Case {
    const char* name;
    Tarnwick::Core::Runtime::Optional<float> delay;
    float tick;
    int steps;
    float pause;
    std::vector<float> expected;  // step times up to 2 s
  };
  // The tick is divided evenly among its steps, the last one included, and the pause comes on top.
  // With the defaults a step takes 0.5 / 2 = 0.25 s; the second sounds at 0.25, its share ends at
  // 0.5, and the pause puts the next step at 0.75.
  const std::vector<Case> cases = {
      {"defaults", {}, 0.5f, 2, 0.25f, {0.f, 0.25f, 0.75f, 1.f, 1.5f, 1.75f}},
      {"start delay, three steps", {true, 0.5f}, 0.75f, 3, 0.5f, {0.5f, 0.75f, 1.f, 1.75f, 2.f}},
      // A pause of 0 s still lasts a frame.
      {"disabled delay is ignored", {false, 1.f}, 1.f, 1, 0.f, {0.f, 1.f + kFrame}},
  };
  for (const Case& c : cases) {
    // Resetting the engine restarts its clock, so each case can expect times counted from 0. The
    // simulator survives from case to case, which is why all four timing fields are set again.
    Engine::Statics::ResetAll();
    SetUp();
    times.clear();
    simulator._startDelay = c.delay;
    simulator._tickDuration = c.tick;
    simulator._oneStepCounts = c.steps;
    simulator._betweenTickPause = c.pause;
    Engine::RoutineHandle handle;
    simulator.BeginSimulation(*host, handle);
    RunFor(2.f);
    ASSERT_EQ(times.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_FLOAT_EQ(times[i], c.expected[i]) << c.name << " step " << i;
    EXPECT_TRUE(handle.IsRunning()) << c.name << ": the rhythm goes on until stopped";
    host->StopCoroutine(handle);
    // Long enough to reach the next step that would have been due, at 2.25 s in the first two
    // cases and two frames after 2 s in the third.
    RunFor(1.f);
    EXPECT_EQ(times.size(), c.expected.size()) << c.name << ": nothing after the stop";
  }
}

TEST_F(AudioSimulatorTest, NoStepsAndNoPauseNeitherSoundsNorSpins) {
  simulator._oneStepCounts = 0;
  simulator._betweenTickPause = 0.f;
  simulator._tickDuration = 0.f;
  Engine::RoutineHandle handle;
  simulator.BeginSimulation(*host, handle);  // returns: the first wait lasts a frame
  RunFor(1.f);
  EXPECT_TRUE(times.empty());
  EXPECT_TRUE(handle.IsRunning());
}

TEST_F(AudioSimulatorTest, BadTimesFromContentCountAsZero) {
  Engine::LogCapture log;
  simulator._tickDuration = std::numeric_limits<float>::quiet_NaN();
  simulator._betweenTickPause = -1.f;
  simulator._oneStepCounts = 1;
  Engine::RoutineHandle handle;
  simulator.BeginSimulation(*host, handle);
  RunFor(4 * kFrame);
  // A step, its wait (a frame), the pause (a frame): a step every second frame.
  EXPECT_EQ(times.size(), 3u);
  // One warning for each bad value, although the rhythm has passed through both more than once by
  // now.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
}

TEST_F(AudioSimulatorTest, TheRhythmEndsWithItsHost) {
  Engine::RoutineHandle handle;
  simulator.BeginSimulation(*host, handle);
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(handle.IsRunning());
  RunFor(1.f);
  // The single step sounded inside BeginSimulation, before the host was switched off.
  EXPECT_EQ(times.size(), 1u);
}

TEST_F(AudioSimulatorTest, TheVolumeFollowsTheDistanceWhileTheSourcePlays) {
  StartAudio(0.125f);
  times.clear();
  // With the clip lasting 8 frames and the steps 16 frames apart, there is a gap in which no
  // source plays.
  simulator._volumeByDistance = {true, SoundVolumeByDistanceModifire{}};  // far 0 at 10, near 1 at 1
  Engine::Vector3 target(5.5f, 0.f, 0.f);
  Engine::RoutineHandle steps, tracking;
  // The two callables give the positions whose distance sets the volume. The target is captured by
  // reference, so moving it below changes what the tracking sees.
  simulator.BeginSimulation(*host, [] { return Engine::Vector3(0.f); }, [&] { return target; }, steps, tracking);
  Engine::AudioSource* first = AudioManager::LastAudioSource();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_FLOAT_EQ(first->volume, 0.5f) << "set when the step plays";

  target = Engine::Vector3(1.f, 0.f, 0.f);
  Engine::Player::Current().RunFrame();
  EXPECT_FLOAT_EQ(first->volume, 1.f) << "followed at the end of the frame";

  RunFor(0.125f);  // the clip has ended: the source is let go
  EXPECT_FALSE(first->isPlaying());
  // Distance 12 lies beyond the far radius and would mean volume 0, so staying at 1 shows that the
  // tracking has let go.
  target = Engine::Vector3(12.f, 0.f, 0.f);
  Engine::Player::Current().RunFrame();
  EXPECT_FLOAT_EQ(first->volume, 1.f) << "a stopped source is no longer tracked";

  // Completes the 16 frames to the second step: 1 + 8 + 1 have run and 6 remain.
  RunFor(0.25f - 0.125f - 2 * kFrame);  // the second step
  ASSERT_EQ(times.size(), 2u);
  EXPECT_FLOAT_EQ(AudioManager::LastAudioSource()->volume, 0.f) << "the next step's source takes over";
  EXPECT_TRUE(tracking.IsRunning());
}

TEST_F(AudioSimulatorTest, WithoutVolumeControlThereIsNoTracking) {
  StartAudio(1.f);
  // The handle starts with an arbitrary value so that BeginSimulation has to overwrite it even
  // when it starts no tracking.
  Engine::RoutineHandle steps, tracking(42);
  simulator.BeginSimulation(*host, [] { return Engine::Vector3(0.f); }, [] { return Engine::Vector3(100.f); }, steps,
                            tracking);
  EXPECT_FALSE(tracking.IsRunning());
  EXPECT_TRUE(steps.IsRunning());
  EXPECT_FLOAT_EQ(AudioManager::LastAudioSource()->volume, 1.f) << "the authored volume stays";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Audio
