/*
 * Tests the audio manager by invoking sound events and looking at the sources they end up on. At
 * start-up the manager makes one source pool per mixer group and subscribes to the events in its
 * data models and its own list. An invoked event takes a source from its group's pool; a pass on
 * each frame moves finished or cancelled sources from the in-use list (outerPool) back to the free
 * list (innerPool). Most tests prepare assets first, call Start, then invoke and run frames. The
 * last two tests use an event and a source without a manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "binding/models/members.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "binding/audio/audio_manager.hpp"

using namespace Tarnwick::Core::Runtime::Audio;
namespace MVVM = Tarnwick::MVVM::Runtime;
using Tarnwick::Common::Runtime::SubSystemsProjectSettings;

namespace {

// The name is more than a label here: pool objects are named after their group, and error texts
// quote the names of the group and the manager.
template <typename T>
T* Asset(const char* name) {
  auto* asset = Engine::Asset::CreateInstance<T>();
  asset->SetName(name);
  return asset;
}

// Destroyed objects can still be in the world's list, so they are skipped. The first match wins,
// and null means there is none.
Engine::SceneObject* Find(const std::string& name) {
  for (const auto& object : Engine::World::Get().objects())
    if (object->name() == name && !object->destroyed()) return object.get();
  return nullptr;
}

// SetUp only builds the assets and does not boot, so a test can still change presets, settings or
// lists before it calls Start.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer = Asset<Engine::AudioMixer>("Main");
    // Both parameters begin at 5, a value no switch in these tests sets, so a changed reading
    // shows that a switch wrote it.
    mixer->exposedParameters = {{"Music", 5.f}, {"Sfx", 5.f}};
    sfx = Asset<Engine::AudioMixerGroup>("Sfx");
    sfx->mixer = mixer;
    music = Asset<Engine::AudioMixerGroup>("Music");
    music->mixer = mixer;
    model = Asset<MVVM::DataModel>("Sounds");
    boom = AddEvent("Boom", sfx, 1.f);
    manager = Asset<AudioManager>("Audio");
    manager->_mixer = mixer;
    // The order counts: the pools become children of the audio object in this order, Sfx first and
    // Music second.
    manager->_groups = {sfx, music};
    manager->_dataModelsWithEvents = {model};
  }

  // Adds the event to the model, which the manager reads once at start-up. An event added after
  // Start is therefore not subscribed and has to be played through manager->Play. A length of 0
  // leaves the preset without clips.
  std::shared_ptr<AudioEvent> AddEvent(const char* name, Engine::AudioMixerGroup* group, float length) {
    auto event = std::make_shared<AudioEvent>();
    event->SetName(name);
    if (length > 0.f) event->Preset._clips = {Clip(name, length)};
    event->Preset._mixerGroup = group;
    model->AddMember(event);
    return event;
  }
  static Engine::AudioClip* Clip(const std::string& name, float length) {
    auto* clip = Asset<Engine::AudioClip>(name.c_str());
    clip->length = length;
    return clip;
  }

  // Boots and runs the host's first frame, where the manager starts.
  void Start() {
    // The manager is started by way of the subsystems asset, so that asset must exist before the
    // boot. Boot gets no callback because the assets are already built in memory.
    Asset<SubSystemsProjectSettings>("Subsystems")->_subSystems = {manager};
    Engine::Player::Current().Boot(nullptr);
    Engine::Player::Current().RunFrame();
  }
  static void Frames(int n) { Engine::Player::Current().RunFrames(n); }
  AudioSourcePool& Pool(Engine::AudioMixerGroup* group) const {
    AudioSourcePool* pool = manager->PoolOf(group);
    EXPECT_NE(pool, nullptr);
    return *pool;
  }

  Engine::AudioMixer* mixer = nullptr;
  Engine::AudioMixerGroup* sfx = nullptr;
  Engine::AudioMixerGroup* music = nullptr;
  MVVM::DataModel* model = nullptr;
  std::shared_ptr<AudioEvent> boom;
  AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, StartUpMakesThePersistentObjectsAndOnePoolPerGroup) {
  Start();
  Engine::SceneObject* audio = Find("audio");
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->scene(), Engine::SceneManager::PersistentScene());
  ASSERT_EQ(audio->transform()->childCount(), 2);
  EXPECT_EQ(audio->transform()->GetChild(0)->gameObject()->name(), "Sfx_pool");
  EXPECT_EQ(audio->transform()->GetChild(1)->gameObject()->name(), "Music_pool");

  Engine::SceneObject* fallback = Find("DefaultAudioSource");
  ASSERT_NE(fallback, nullptr);
  EXPECT_FALSE(fallback->activeSelf());
  EXPECT_EQ(fallback->scene(), Engine::SceneManager::PersistentScene());
  ASSERT_NE(fallback->GetComponent<Engine::AudioSource>(), nullptr);
  EXPECT_FALSE(fallback->GetComponent<Engine::AudioSource>()->playOnAwake);
  // The inactive source is a template rather than a player: pooled sources get its settings back
  // after a play that overrode them.
  EXPECT_EQ(AudioSourcePool::DefaultReference(), fallback->GetComponent<Engine::AudioSource>());
}

TEST_F(AudioManagerTest, AnInvokedEventPlaysThroughItsGroupsPoolAndIsFreedWhenDone) {
  Start();
  boom->Invoke();
  Engine::AudioSource* source = AudioManager::LastAudioSource();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip.Get(), boom->Preset._clips[0].Get());
  EXPECT_EQ(source->volume, 1.f);
  EXPECT_EQ(source->pitch, 1.f);
  EXPECT_EQ(source->outputAudioMixerGroup.Get(), sfx);
  EXPECT_FALSE(source->playOnAwake);
  EXPECT_EQ(source->gameObject()->name(), "Sfx_pool");
  EXPECT_EQ(Pool(sfx).outerPool().size(), 1u);

  // The clip lasts one second and 60 frames make a second. After 30 frames it is halfway; 31 more
  // make 61, one past the end, so the pass has freed the source.
  Frames(30);
  EXPECT_EQ(Pool(sfx).outerPool().size(), 1u) << "still playing after half a second";
  Frames(31);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Pool(sfx).outerPool().empty());
  ASSERT_EQ(Pool(sfx).innerPool().size(), 1u);
  EXPECT_EQ(source->clip.Get(), nullptr) << "a freed source loses its clip";

  // The free list holds one source, so a second play must take that one and not create another.
  boom->Invoke();
  EXPECT_EQ(AudioManager::LastAudioSource(), source) << "the free source is reused";
  EXPECT_TRUE(Pool(music).outerPool().empty());
}

TEST_F(AudioManagerTest, VolumeAndPitchAreDrawnFromTheirRanges) {
  // Each range is a vector with the minimum in x and the maximum in y. The draw is random, so the
  // 20 plays are checked against the bounds only.
  boom->Preset._volume = Engine::Vector2(0.2f, 0.4f);
  boom->Preset._pitch = Engine::Vector2(0.9f, 1.1f);
  Start();
  for (int i = 0; i < 20; ++i) {
    boom->Invoke();
    const Engine::AudioSource* s = AudioManager::LastAudioSource();
    EXPECT_GE(s->volume, 0.2f);
    EXPECT_LE(s->volume, 0.4f);
    EXPECT_GE(s->pitch, 0.9f);
    EXPECT_LE(s->pitch, 1.1f);
  }
}

TEST_F(AudioManagerTest, TheEleventhSoundRestartsTheMostRecentSourceAndNeverDoublesIt) {
  Start();
  std::vector<std::shared_ptr<AudioEvent>> events;
  // Five-second clips keep the first ten sounds playing while the eleventh is started, so no
  // source becomes free in between.
  for (int i = 0; i < 11; ++i) events.push_back(AddEvent(("e" + std::to_string(i)).c_str(), sfx, 5.f));
  // The model was read at start-up; these are played directly.
  std::vector<Engine::AudioSource*> sources;
  for (int i = 0; i < 10; ++i) {
    manager->Play(events[i]->Preset);
    sources.push_back(AudioManager::LastAudioSource());
  }
  EXPECT_EQ(std::set<Engine::AudioSource*>(sources.begin(), sources.end()).size(), 10u);

  // Ten sources are in use, which is the pool's limit, so event 10 takes over sources[9], the last
  // one started. Its play count is then 2: once for event 9 and once for event 10.
  manager->Play(events[10]->Preset);
  Engine::AudioSource* reused = AudioManager::LastAudioSource();
  EXPECT_EQ(reused, sources[9]);
  EXPECT_EQ(reused->clip.Get(), events[10]->Preset._clips[0].Get());
  EXPECT_EQ(reused->playCount(), 2);

  const auto& inUse = Pool(sfx).outerPool();
  // The restarted source must replace its old entry. With a second entry the list would hold
  // eleven, and the same source would later be freed twice.
  ASSERT_EQ(inUse.size(), 10u);
  std::set<Engine::AudioSource*> distinct;
  for (const auto& entry : inUse) distinct.insert(entry.source.Get());
  EXPECT_EQ(distinct.size(), 10u) << "one source stands once in the in-use list";

  // 320 frames are about 5.3 seconds, longer than the clips, so all ten sources are freed. Had one
  // been freed twice, the two plays that follow could both be given it.
  Frames(320);
  EXPECT_EQ(Pool(sfx).innerPool().size(), 10u);
  manager->Play(events[0]->Preset);
  Engine::AudioSource* a = AudioManager::LastAudioSource();
  manager->Play(events[1]->Preset);
  EXPECT_NE(AudioManager::LastAudioSource(), a) << "two sounds, two sources";
}

TEST_F(AudioManagerTest, CancellerStopsItsSoundsAtTheNextPassAndIsRestoredThere) {
  Start();
  AudioCanceller canceller;
  const AudioCancellers withCanceller = MakeAudioCancellers({&canceller});
  // The same event is played with and without the canceller, which shows that cancelling acts on
  // single sounds and not on the event.
  boom->Invoke(withCanceller);
  Engine::AudioSource* cancelled = AudioManager::LastAudioSource();
  boom->Invoke();
  Engine::AudioSource* other = AudioManager::LastAudioSource();

  canceller.Cancel();
  EXPECT_TRUE(cancelled->isPlaying()) << "nothing happens before the pass";
  Frames(1);
  EXPECT_FALSE(cancelled->isPlaying());
  EXPECT_TRUE(other->isPlaying());
  EXPECT_FALSE(canceller.Cancelled()) << "restored in the same pass";
  EXPECT_EQ(Pool(sfx).outerPool().size(), 1u);
  EXPECT_EQ(Pool(sfx).innerPool().size(), 1u);

  // Cancelled while no sound carries it: it stays cancelled.
  canceller.Cancel();
  Frames(1);
  EXPECT_TRUE(canceller.Cancelled());
}

TEST_F(AudioManagerTest, IgnoringTheFirstCancellationSkipsOnePass) {
  Start();
  AudioCanceller canceller;
  // Cancelled before the sound begins. The first argument of Invoke makes the sound ignore that
  // for one pass: the first frame neither stops it nor restores the canceller, and the second
  // frame does both.
  canceller.Cancel();
  boom->Invoke(true, MakeAudioCancellers({&canceller}));
  Engine::AudioSource* source = AudioManager::LastAudioSource();
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(canceller.Cancelled());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(canceller.Cancelled());
}

TEST_F(AudioManagerTest, ExplicitCancellersReplaceTheAuthoredOnesForOnePlay) {
  auto* authored = Asset<AudioCancellerObject>("Authored");
  boom->Preset._cancellers = {authored};
  Start();
  AudioCanceller mine;
  const AudioCancellers explicitList = MakeAudioCancellers({&mine});
  boom->Invoke(explicitList);
  // The entry keeps the very list it was given, so the lists can be compared directly.
  EXPECT_EQ(Pool(sfx).outerPool().back().cancellers, explicitList);
  boom->Invoke();
  const AudioCancellers& second = Pool(sfx).outerPool().back().cancellers;
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->size(), 1u);
  EXPECT_EQ((*second)[0].Get(), authored);
  boom->Invoke(MakeAudioCancellers({}));
  EXPECT_EQ(Pool(sfx).outerPool().back().cancellers, second) << "an empty list means the authored ones";

  // Of the three sounds, the second and third carry the authored canceller and stop; the first
  // carries only the explicit one.
  authored->Cancel();
  Frames(1);
  EXPECT_EQ(Pool(sfx).outerPool().size(), 1u) << "only the sound with the explicit canceller is left";
  EXPECT_FALSE(authored->Cancelled());
}

TEST_F(AudioManagerTest, CancellerGoneBeforeItsSoundIsIgnored) {
  Start();
  // Held by a unique_ptr so that it can be destroyed while the sound still lists it. The pass has
  // to treat the lost canceller as not cancelled and let the sound play on.
  auto canceller = std::make_unique<AudioCanceller>();
  boom->Invoke(MakeAudioCancellers({canceller.get()}));
  canceller.reset();
  Frames(1);
  EXPECT_TRUE(AudioManager::LastAudioSource()->isPlaying());
}

TEST_F(AudioManagerTest, AnEventWithoutAPooledGroupFailsAndPlaysNothing) {
  // Both events join the model before Start, so the manager is subscribed to them and its error
  // comes back out of Invoke to the caller.
  auto none = AddEvent("NoGroup", nullptr, 1.f);
  auto* other = Asset<Engine::AudioMixerGroup>("Other");
  auto stray = AddEvent("Stray", other, 1.f);
  Start();
  try {
    none->Invoke();
    FAIL() << "expected an error";
  } catch (const Engine::InvalidOperationError& e) {
    // The two spaces are expected: a missing group has an empty name, which leaves the blanks on
    // either side of it. "Audio" is the manager's name.
    EXPECT_STREQ(e.what(), "AudioMixerGroup  not assigned in Audio");
  }
  try {
    stray->Invoke();
    FAIL() << "expected an error";
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "AudioMixerGroup Other (Engine.AudioMixerGroup) not assigned in Audio");
  }
  // The group is checked before a source is taken, so a failed play leaves neither a last source
  // nor an in-use entry.
  EXPECT_EQ(AudioManager::LastAudioSource(), nullptr);
  EXPECT_TRUE(Pool(sfx).outerPool().empty());
}

TEST_F(AudioManagerTest, AnEventWithoutClipsTakesAndFreesAnEntry) {
  auto silent = AddEvent("Silent", sfx, 0.f);
  Start();
  // With no clip there is nothing to play, yet a source is still taken and counted as in use. It
  // is not playing, so the next pass frees it.
  silent->Invoke();
  Engine::AudioSource* source = AudioManager::LastAudioSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->playCount(), 0);
  EXPECT_EQ(Pool(sfx).outerPool().size(), 1u);
  Frames(1);
  EXPECT_TRUE(Pool(sfx).outerPool().empty());
  EXPECT_EQ(Pool(sfx).innerPool().size(), 1u);
}

TEST_F(AudioManagerTest, OverrideSettingsAreCopiedForOnePlayThenRestored) {
  Engine::SceneObject* holder = Engine::SceneObject::Create("reference");
  auto* reference = holder->AddComponent<Engine::AudioSource>();
  reference->playOnAwake = false;
  reference->mute = true;
  reference->loop = true;
  // The reference names the Music group on purpose: the copy takes mute and loop but must leave
  // the source on its own pool's group.
  reference->outputAudioMixerGroup = music;
  auto special = AddEvent("Special", sfx, 1.f);
  special->Preset._overrideSourceSettings = {true, reference};
  Start();

  special->Invoke();
  Engine::AudioSource* source = AudioManager::LastAudioSource();
  EXPECT_TRUE(source->mute);
  EXPECT_TRUE(source->loop);
  EXPECT_EQ(source->outputAudioMixerGroup.Get(), sfx) << "the pool's group is kept";
  EXPECT_TRUE(Pool(sfx).outerPool().back().isOverrided);
  // A looping source does not end by itself, so it is stopped by hand for the pass to free it.
  source->Stop();
  Frames(1);

  // The play has to land on the same source, because only there would settings left over from the
  // override show.
  boom->Invoke();
  ASSERT_EQ(AudioManager::LastAudioSource(), source);
  EXPECT_FALSE(source->mute) << "the default reference's settings are back";
  EXPECT_FALSE(source->loop);
  EXPECT_EQ(source->outputAudioMixerGroup.Get(), sfx);
  EXPECT_FALSE(Pool(sfx).outerPool().back().isOverrided);

  // The switch decides, not the value: with Enabled off the override reads as null although a
  // reference is still set.
  special->Preset._overrideSourceSettings.Enabled = false;
  EXPECT_EQ(special->Preset.OverrideSourceSettings(), nullptr);
}

TEST_F(AudioManagerTest, ChannelSwitchesDriveMixerParameters) {
  auto toggle = std::make_shared<MVVM::Members::BoolProperty>();
  toggle->SetName("MusicOn");
  model->AddMember(toggle);
  auto reference = std::make_shared<MVVM::Property<bool>>();
  reference->SetReference(toggle);

  AudioManager::Settings musicSwitch;
  // One switch follows a model property and the other holds a constant, so both kinds of value
  // provider are covered.
  musicSwitch.channelEnabled = MVVM::ValueProvider<bool>(reference);
  musicSwitch.parameter = "Music";
  musicSwitch.range = Engine::Vector2(-80.f, 0.f);
  AudioManager::Settings sfxSwitch;
  sfxSwitch.channelEnabled = MVVM::ValueProvider<bool>(true);
  sfxSwitch.parameter = "Sfx";
  manager->_settings.push_back(musicSwitch);
  manager->_settings.push_back(sfxSwitch);
  // A new manager already holds one entry, so the two switches pushed above are at indexes 1 and
  // 2. The entry at 0 is what causes the warning below.
  ASSERT_EQ(manager->_settings[0].parameter, "empty") << "the placeholder entry, with no property";

  Engine::LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains("the channel \"empty\" has no property assigned", Engine::LogLevel::Warning));
  float value = 1.f;
  ASSERT_TRUE(mixer->GetFloat("Music", value));
  // The toggle was never set and is false, which selects the range's x, -80. The Sfx switch is a
  // constant true and keeps the default range, whose y is 100.
  EXPECT_EQ(value, -80.f);
  ASSERT_TRUE(mixer->GetFloat("Sfx", value));
  EXPECT_EQ(value, 100.f) << "the default range's value for on";

  // No frame is run in between: the manager listens to the property itself, and true moves the
  // parameter to the range's y, 0.
  toggle->SetValue(true);
  mixer->GetFloat("Music", value);
  EXPECT_EQ(value, 0.f) << "at once";

  // Ends the subscription to the property. If it were still alive, the change to false would put
  // Music back to -80.
  manager->Destory();
  toggle->SetValue(false);
  mixer->GetFloat("Music", value);
  EXPECT_EQ(value, 0.f) << "no longer followed";
}

TEST_F(AudioManagerTest, ListedReferencesPlayTooAndDestoryUnsubscribes) {
  MVVM::Event<AudioEventData> reference;
  reference.SetReference(boom);
  // The event is now reached in two ways, through the model and through this reference. The
  // manager does not merge them, so each gives a play of its own.
  manager->_events = {reference};
  Start();
  boom->Invoke();
  EXPECT_EQ(Pool(sfx).outerPool().size(), 2u) << "listed in a model and by reference: played twice";

  manager->Destory();
  EXPECT_FALSE(boom->GenericInvoked().HasSubscribers());
  // The event can still be invoked with nobody listening; the count stays at the 2 sounds from
  // before.
  boom->Invoke();
  EXPECT_EQ(Pool(sfx).outerPool().size(), 2u);
}

TEST_F(AudioManagerTest, QuittingUnsubscribes) {
  Start();
  EXPECT_TRUE(boom->GenericInvoked().HasSubscribers());
  // The test never calls Destory itself, so the subscription has to be dropped by the quit.
  Engine::Player::Current().Quit();
  EXPECT_FALSE(boom->GenericInvoked().HasSubscribers());
}

// An event can play on a source handed to it, with no manager or pool. Without clips Play leaves
// the source alone.
TEST(AudioEvent, PlaysOnAGivenSourceAndTakesNewClips) {
  auto* source = Engine::SceneObject::Create("s")->AddComponent<Engine::AudioSource>();
  source->playOnAwake = false;
  AudioEvent event;
  event.Play(source);
  EXPECT_EQ(source->playCount(), 0) << "no clips";

  auto* clip = Engine::Asset::CreateInstance<Engine::AudioClip>();
  clip->length = 2.f;
  const std::vector<Engine::Ref<Engine::AudioClip>> clips{clip};
  event.SetClips(clips);
  event.Play(source);
  EXPECT_EQ(source->clip.Get(), clip);
  EXPECT_TRUE(source->isPlaying());

  std::vector<bool> flags;
  // Each Invoke raises both signals: the generic one carries the play's data, the plain one
  // carries nothing. The flag is false unless the call passes it, so the two calls give true then
  // false, and a plain count of 2.
  event.GenericInvoked().Add([&](const AudioEventData& data) { flags.push_back(data.IngnoreFirstCancellation()); });
  int plain = 0;
  event.Invoked().Add([&] { ++plain; });
  event.Invoke(true, nullptr);
  event.Invoke();
  EXPECT_EQ(flags, (std::vector<bool>{true, false}));
  EXPECT_EQ(plain, 2);
}

// Play time runs at frame time multiplied by pitch. At pitch 2 a frame of 0.4 s moves the clip to
// 0.8 of its 1 s; another 0.2 s would bring it to 1.2, past the end.
TEST(AudioStandIn, SourcesPlayForTheClipsLengthAtTheirPitch) {
  auto* source = Engine::SceneObject::Create("s")->AddComponent<Engine::AudioSource>();
  auto* clip = Engine::Asset::CreateInstance<Engine::AudioClip>();
  clip->length = 1.f;
  source->clip = clip;
  source->pitch = 2.f;
  source->Play();
  Engine::Player::Current().RunFrame(0.4f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.8f);
  Engine::Player::Current().RunFrame(0.2f);
  EXPECT_FALSE(source->isPlaying()) << "half a second at double speed";
  // Turning loop on makes the source count as playing again without a new Play, although its clip
  // had run out; Stop is what ends it.
  source->loop = true;
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying()) << "a deactivated source falls silent";

  auto* mixer = Engine::Asset::CreateInstance<Engine::AudioMixer>();
  mixer->exposedParameters = {{"Volume", 0.f}};
  // Only exposed parameters can be set or read. An unknown name gives false from both calls, so
  // callers should look at the result before they use the value.
  EXPECT_TRUE(mixer->SetFloat("Volume", -10.f));
  EXPECT_FALSE(mixer->SetFloat("Missing", 1.f));
  float value = 0.f;
  EXPECT_FALSE(mixer->GetFloat("Missing", value));
  EXPECT_TRUE(mixer->GetFloat("Volume", value));
  EXPECT_EQ(value, -10.f);
}

}  // namespace
