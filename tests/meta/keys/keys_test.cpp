// Key drops (the remote rule, the chance, the death of a character) and the
// key display's icons and fade.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/image.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "meta/keys/keys.hpp"
#include "tests/meta/meta_test_support.hpp"

#if TW_ALLOC_COUNTER
#include "bench/alloc_counter.hpp"
#endif

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::Keys;
namespace Characters = Game::Scripts::Runtime::Characters;

// Tests the two halves of the key feature against a live data model: the point that decides
// whether an enemy drops a key, and the label that shows the keys. Both are bound to model
// members, so a test writes a member and sees the component react, or triggers the component and
// reads the member back. The random draw is replaced by a fixed one to make the chance exact, and
// time advances only by the frames a test runs. A small helper wires up the drop point, and a
// fixture builds the label with five icons.
struct Drops {
  MVVM::DataModel* model = NewModel();
  std::shared_ptr<MVVM::DataModelMember> levelKeys = AddMember<Members::IntProperty>(*model, "level-keys");
  std::shared_ptr<MVVM::DataModelMember> params = AddMember<Members::StringProperty>(*model, "key-params");
  KeyDropPoint* point = nullptr;

  // Adds the point to a fresh object by default. The death test passes its own object, still
  // inactive, so that the point is bound before anything on it wakes.
  explicit Drops(Engine::SceneObject* object = Engine::SceneObject::Create("Enemy")) {
    point = object->AddComponent<KeyDropPoint>();
    point->_levelKeys = Bound<MVVM::Property<int>>(levelKeys);
    point->_rawParams = Bound<MVVM::Property<std::string>>(params);
    // The three numbers are the start level, the level step and the free tries, in that order.
    // These values let a drop through, so a test that sets nothing else depends on the chance
    // alone.
    SetParams("0;1;0");
  }
  void SetParams(const std::string& text) { Bound<MVVM::Property<std::string>>(params).SetValue(text); }
  int Keys() const { return Bound<MVVM::Property<int>>(levelKeys).Value(); }
};

TEST(KeyDropPoint, TheRuleAndTheChanceDecideADrop) {
  struct Case {
    const char* name;
    const char* params;
    float rate;
    float draw;
    bool drops;
  };
  // The largest float below 1. Together with the cases of exactly 1 and exactly 0 it pins the
  // comparison as strict: a key drops when the draw is less than the rate, so 0.5 against 0.5
  // fails and a rate of 0 never drops, not even on a draw of 0.
  const float belowOne = std::nextafter(1.f, 0.f);
  for (const Case& c : {Case{"rate 1, draw below 1", "0;1;0", 1.f, belowOne, true},
                        Case{"rate 1, a draw of exactly 1", "0;1;0", 1.f, 1.f, false},
                        Case{"rate 1, a draw of 0", "0;1;0", 1.f, 0.f, true},
                        Case{"rate 0, a draw of 0", "0;1;0", 0.f, 0.f, false},
                        Case{"half, below", "0;1;0", 0.5f, 0.49f, true},
                        Case{"half, at", "0;1;0", 0.5f, 0.5f, false},
                        Case{"negative start level", "-1;1;0", 1.f, 0.f, false},
                        Case{"a later start level still drops", "40;3;0", 1.f, 0.f, true}}) {
    Drops d;
    d.SetParams(c.params);
    d.point->_dropRate = MVVM::ValueProvider<float>(c.rate);
    d.point->SetDraw([&c] { return c.draw; });
    EXPECT_EQ(d.point->TryDrop(), c.drops) << c.name;
    EXPECT_EQ(d.Keys(), c.drops ? 1 : 0) << c.name;
  }
}

TEST(KeyDropPoint, AMalformedRemoteTextMeansNoDropAndIsLogged) {
  for (const char* text : {"", "one;two;three", "1;2", "1;2;3;4"}) {
    Drops d;
    d.SetParams(text);
    // A draw of 0 would win a key under a readable text, so the refusal can only come from the
    // text.
    d.point->SetDraw([] { return 0.f; });
    Engine::LogCapture log;
    EXPECT_FALSE(d.point->TryDrop()) << text;
    EXPECT_TRUE(log.Contains("no key drops", Engine::LogLevel::Error)) << text;
    EXPECT_EQ(d.Keys(), 0);
  }
}

TEST(KeyDropPoint, EachTextIsReadForWhatItSaysWhateverWasReadBefore) {
  // One point reads a run of texts: a text read before must not stand in for another.
  struct Step {
    const char* params;
    bool drops;
  };
  Drops d;
  d.point->SetDraw([] { return 0.f; });
  int keys = 0;
  for (const Step& s : {Step{"0;1;0", true}, Step{"-1;1;0", false}, Step{"0;1;0", true}, Step{"1;2", false},
                        Step{"0;1;0", true}, Step{"0;1;0", true}}) {
    d.SetParams(s.params);
    Engine::LogCapture log;
    EXPECT_EQ(d.point->TryDrop(), s.drops) << s.params;
    keys += s.drops ? 1 : 0;
    EXPECT_EQ(d.Keys(), keys) << s.params;
    // Only the text with two fields is an error. The negative start level also prevents the drop,
    // but it is a valid setting and is not logged as malformed.
    EXPECT_EQ(log.Contains("no key drops", Engine::LogLevel::Error), std::string(s.params) == "1;2") << s.params;
  }
  EXPECT_EQ(d.point->Params().StartLevel, 0);
  EXPECT_EQ(d.point->Params().LevelStep, 1);
}

TEST(KeyDropPoint, ADyingEnemysChanceAllocatesNothingOnceTheTextIsKnown) {
#if !TW_ALLOC_COUNTER
  GTEST_SKIP() << "no allocation counter in this build (the sanitizer's allocator)";
#else
  // Every enemy of a level has its own point and reads the same remote text.
  Drops first;
  // A second point of its own: the text is read by the first and must then cost the other nothing,
  // so a result kept inside each point would not be enough.
  Drops second;
  first.SetParams("3;2;1");
  second.SetParams("3;2;1");
  for (Drops* d : {&first, &second}) {
    d->point->_dropRate = MVVM::ValueProvider<float>(0.5f);
    // 0.75 against a rate of 0.5 misses, so the measured call gives no key and leaves out the work
    // of a real drop.
    d->point->SetDraw([] { return 0.75f; });  // no key: the chance alone
  }
  EXPECT_FALSE(first.point->TryDrop());
  // Taken after the first point's call, which may allocate while it reads the text. Only the
  // second point's call lies between the two counts.
  const std::size_t before = Bench::ThreadAllocationCount();
  EXPECT_FALSE(second.point->TryDrop());
  EXPECT_EQ(Bench::ThreadAllocationCount() - before, 0u);
  // Shows that the second point really holds the values of the text and did not save the
  // allocations by skipping it.
  EXPECT_EQ(second.point->Params().StartLevel, 3);
  EXPECT_EQ(second.point->Params().LevelStep, 2);
  EXPECT_EQ(second.point->Params().FreeTries, 1);
#endif
}

TEST(KeyDropPoint, ADropMovesTheFlyingKeyAndSoundsLater) {
  Drops d;
  auto* follow = Engine::SceneObject::Create("KeyFly")->AddComponent<Tarnwick::Components::Runtime::ParticlesTargetFollow>();
  d.point->_particleFollow = follow;
  auto sound = AddMember<Tarnwick::Core::Runtime::Audio::AudioEvent>(*d.model, "drop");
  int sounds = 0;
  sound->Invoked().Add([&] { ++sounds; });
  d.point->_dropSound = {true, Bound<AudioEventReference>(sound)};
  d.point->_dropSoundDelay = 0.5f;
  d.point->SetDraw([] { return 0.f; });
  ASSERT_TRUE(d.point->TryDrop(Engine::Vector3(3.f, 4.f, 5.f)));
  EXPECT_EQ(follow->transform()->position(), (Engine::Vector3{3.f, 4.f, 5.f}));
  // 20 frames of 0.02 s make 0.4 s, short of the 0.5 s delay. The ten below bring it to 0.6 s, and
  // the sound has played exactly once.
  Frames(20, 0.02f);
  EXPECT_EQ(sounds, 0);
  Frames(10, 0.02f);
  EXPECT_EQ(sounds, 1);
  d.point->Drop();
  EXPECT_EQ(d.Keys(), 2) << "Drop gives a key without the chance test";
}

using KeyDropOnDeathTest = TweenFixture;

TEST_F(KeyDropOnDeathTest, AKilledCharacterDropsUnlessItsModuleIsDisabled) {
  for (bool enabled : {true, false}) {
    auto* object = Engine::SceneObject::Create("Enemy");
    // Kept inactive while it is assembled, so the components wake together, with the point bound
    // and the character in place.
    object->SetActive(false);
    object->transform()->SetPosition(Engine::Vector3(1.f, 2.f, 3.f));
    auto* damagable = object->AddComponent<Characters::DamagableCharacter>();
    Drops d(object);
    d.point->SetDraw([] { return 0.f; });
    auto* module = object->AddComponent<KeyDropOnDeath>();
    object->AddComponent<Characters::Character>();
    object->SetActive(true);
    Frames(1);
    // Switched only after the object has run a frame, so the module's state at the moment of death
    // is what counts, not the one it started with.
    module->SetEnabled(enabled);
    damagable->TakeDamage(Characters::Damage(1e9f, true, Engine::Vector3(0.f), nullptr, false));
    EXPECT_EQ(d.Keys(), enabled ? 1 : 0) << enabled;
  }
}

// Builds the label on an inactive object and activates it last, so the five icons and both
// bindings exist before it wakes. The canvas group sits on the same object, and its alpha is how
// the tests see the fade.
class Label : public ::testing::Test {
 protected:
  void SetUp() override {
    all = AddMember<Members::IntProperty>(*model, "all-keys");
    level = AddMember<Members::IntProperty>(*model, "level-keys");
    auto* object = Engine::SceneObject::Create("Keys");
    object->SetActive(false);
    group = object->AddComponent<Engine::UI::CanvasGroup>();
    for (int i = 0; i < 5; ++i) {
      auto* icon = Engine::SceneObject::Create("Key " + std::to_string(i));
      icon->transform()->SetParent(object->transform(), false);
      auto* element = icon->AddComponent<KeyLabelElement>();
      element->_activeImage = icon->AddComponent<Engine::UI::Image>();
      element->_inactiveImage = icon->AddComponent<Engine::UI::Image>();
    }
    label = object->AddComponent<KeysLabel>();
    label->_allKeys = Bound<MVVM::Property<int>>(all);
    label->_levelKeys = Bound<MVVM::Property<int>>(level);
    object->SetActive(true);
  }
  // One character per icon: '-' for a hidden one, 'X' for a filled one and 'o' for a visible but
  // empty one. Hidden is tested first, so a hidden icon never shows whether it is filled.
  std::string Icons() const {
    std::string out;
    for (const auto& element : label->Elements())
      out += !element->gameObject()->activeSelf() ? '-' : element->Filled() ? 'X' : 'o';
    return out;
  }
  void Set(std::shared_ptr<MVVM::DataModelMember>& member, int value) {
    Bound<MVVM::Property<int>>(member).SetValue(value);
  }
  MVVM::DataModel* model = NewModel();
  std::shared_ptr<MVVM::DataModelMember> all, level;
  Engine::UI::CanvasGroup* group = nullptr;
  KeysLabel* label = nullptr;
};

TEST_F(Label, ShowsTheKeysOfTheBalanceAndTheLevelOverEmptyIcons) {
  label->AfterModelBinded();
  Set(all, 2);
  Set(level, 1);
  // The two counts are added: 2 + 1 fills three of the five icons, and the other two stay visible
  // but empty.
  EXPECT_EQ(Icons(), "XXXoo");
  const auto* first = label->Elements()[0].Get();
  EXPECT_TRUE(first->_activeImage->enabled());
  EXPECT_FALSE(first->_inactiveImage->enabled());
  label->SetKeysCount(3, false);
  EXPECT_EQ(Icons(), "XXX--") << "an offer shows only its keys";
}

TEST_F(Label, AppearsOnAChangeAndFadesOutAfterItsAliveTime) {
  label->AfterModelBinded();
  EXPECT_EQ(group->alpha, 0.f) << "hidden until the first change";
  Frames(10, 0.1f);
  EXPECT_EQ(group->alpha, 0.f);
  // The clock for the times noted below starts with this change: 10, 18 and 33 frames of 0.1 s
  // after it, the label is shown, still shown, and faded out.
  Set(level, 1);
  Frames(10, 0.1f);  // 1 s
  EXPECT_GT(group->alpha, 0.9f);
  Frames(8, 0.1f);  // 1.8 s
  EXPECT_GT(group->alpha, 0.9f);
  Frames(15, 0.1f);  // 3.3 s
  EXPECT_LT(group->alpha, 0.05f);

  // Set after the label has faded and without a new change of the keys, so the flag alone has to
  // bring it back and hold it there for 4 s.
  label->_alwaysVisible = true;
  Frames(40, 0.1f);
  EXPECT_GT(group->alpha, 0.99f);
}

}  // namespace
