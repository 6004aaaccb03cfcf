// References inside authored content: into prefabs, inside instances of
// plain classes, and ids given twice in a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/internal/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

using namespace Engine;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A plain polymorphic class authored by value inside fields, which may hold
// another of its own class.
class Step {
  ENGINE_TYPE(Step)
 public:
  virtual ~Step() = default;
  // The class a copy is made of.
  virtual const Engine::TypeInfo& GetType() const { return StaticType(); }
  std::string label;
  // Shared ownership lets two fields hold one instance and lets a chain lead back to its start.
  // Such a loop never frees itself, so whoever makes one has to reset a link.
  std::shared_ptr<Step> next;
};
// Declared ahead because CallStep refers to Part, while Part holds Steps.
class Part;
// Held through a Step pointer, so GetType must be overridden here: with the base's answer, a copy
// would be made as a plain Step and lose target and points.
class CallStep : public Step {
  ENGINE_TYPE(CallStep)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  Engine::Ref<Part> target;
  std::vector<Engine::Ref<Engine::Transform>> points;
};

// A record that holds records of its own kind.
struct Config {
  ENGINE_TYPE(Config)
 public:
  int value = 0;
  // A vector may name its own class as element before that class is complete. The children are
  // held by value, so unlike Steps they cannot form a loop.
  std::vector<Config> children;
};

// Holds a field of each kind the tests need: typed and untyped references, shared instances alone
// and in a list, and a nested record.
class Part : public Engine::Component {
  ENGINE_OBJECT(Part, Engine::Component)
 public:
  // Tells Parts apart once they have been built, since file ids are not kept here.
  int tag = 0;
  Engine::Ref<Part> buddy;
  Engine::Ref<Engine::SceneObject> object;
  std::shared_ptr<Step> step;
  std::shared_ptr<Step> sameStep;
  std::vector<std::shared_ptr<Step>> steps;
  Config config;
  // Gives no hint of the wanted type, so whatever the reference names is kept as it is, be it a
  // prefab or a transform.
  Engine::Ref<Engine::Object> any;
  // Left out of the registration below, so it is not an authored field; it shows whether and how
  // often a Part came alive.
  int awakes = 0;
  void Awake() override { ++awakes; }
};

// An asset naming a component in a prefab, as a pool names its element.
class Holder : public Engine::Asset {
  ENGINE_OBJECT(Holder, Engine::Asset)
 public:
  Engine::Ref<Part> part;
  Engine::Ref<Engine::SceneObject> object;
  Engine::Ref<Engine::Transform> transform;
  Engine::Ref<Engine::Prefab> prefab;
  Engine::Ref<Engine::Object> anything;
  std::shared_ptr<Step> step;
};

// CallStep names Step as its base, which is why label and next can be authored on it without being
// listed again.
ENGINE_REGISTER(Step, "Tests.Step", "Tests", .Field("label", &Step::label).Field("next", &Step::next))
ENGINE_REGISTER(CallStep, "Tests.CallStep", "Tests",
                .Base<Step>().Field("target", &CallStep::target).Field("points", &CallStep::points))
ENGINE_REGISTER(Config, "Tests.Config", "Tests", .Field("value", &Config::value).Field("children", &Config::children))
ENGINE_REGISTER(Part, "Tests.Part", "Tests",
                .Field("tag", &Part::tag)
                .Field("buddy", &Part::buddy)
                .Field("object", &Part::object)
                .Field("step", &Part::step)
                .Field("sameStep", &Part::sameStep)
                .Field("steps", &Part::steps)
                .Field("config", &Part::config)
                .Field("any", &Part::any))
ENGINE_REGISTER(Holder, "Tests.Holder", "Tests",
                .Field("part", &Holder::part)
                .Field("object", &Holder::object)
                .Field("transform", &Holder::transform)
                .Field("prefab", &Holder::prefab)
                .Field("anything", &Holder::anything)
                .Field("step", &Holder::step))

class ContentReferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(Application::persistentDataPath()) / "content";
    fs::create_directories(dir);
    // Content paths such as "prefabs/enemy" are looked up under this folder from here on, so files
    // have to be written beneath it.
    Content::SetFolder(dir);
  }
  // The path comes without its extension. The stream is a temporary that closes at the end of its
  // statement, so the file is complete before anything loads it.
  void Write(const std::string& path, const json& j) {
    fs::create_directories((dir / path).parent_path());
    std::ofstream(dir / (path + ".json")) << j.dump(2);
  }
  // Builds a scene file into a new scene and returns its first root.
  SceneObject* BuildScene(const json& objects) {
    // The same file is overwritten on every call, which lets one test build several scenes in
    // turn. A scene without roots makes at(0) throw.
    Write("scenes/s", {{"objects", objects}});
    Scene scene = SceneManager::CreateScene("s");
    Content::Internal::BuildScene("scenes/s", scene);
    return scene.GetRootGameObjects().at(0);
  }
  fs::path dir;
};

// The id belongs to the component but shares one number space with the objects of the file. The
// tag argument is set last and replaces a "tag" already in fields.
json PartJson(int id, int tag, json fields = json::object()) {
  fields["tag"] = tag;
  return {{"type", "Tests.Part"}, {"id", id}, {"fields", fields}};
}

// prefabs/enemy: root (id 1, Part 2 tag 1, buddy -> hand's Part) > hand (id 3, Part 4 tag 2, buddy -> root Part
// through the prefab's own path).
void WriteEnemy(ContentReferencesTest& t, auto write) {
  (void)t;
  // The writer is passed in as a callable because the fixture's Write is protected and cannot be
  // called from a free function.
  write("prefabs/enemy",
        {{"type", "Engine.Prefab"},
         {"root",
          {{"id", 1},
           {"name", "Enemy"},
           {"position", {1, 2, 3}},
           {"components", {PartJson(2, 1, {{"buddy", {{"ref", 4}}}, {"object", {{"ref", 3}}}})}},
           {"children",
            {{{"id", 3},
              {"name", "Hand"},
              {"components", {PartJson(4, 2, {{"buddy", {{"asset", "prefabs/enemy"}}}})}}}}}}}});
}

TEST_F(ContentReferencesTest, FieldsPointIntoPrefabsAndCopiesComeAlive) {
  WriteEnemy(*this, [this](const std::string& p, const json& j) { Write(p, j); });
  // The same prefab is named five times and the type of the field decides what is picked: its
  // root's Part, an object, a transform or the prefab itself. Id 4 is the hand's Part, so the
  // object field goes up to the hand; id 3 is the hand, so the transform field takes its
  // transform.
  Write("settings/holder", {{"type", "Tests.Holder"},
                            {"fields",
                             {{"part", {{"asset", "prefabs/enemy"}}},
                              {"object", {{"asset", "prefabs/enemy"}, {"ref", 4}}},
                              {"transform", {{"asset", "prefabs/enemy"}, {"ref", 3}}},
                              {"prefab", {{"asset", "prefabs/enemy"}}},
                              {"anything", {{"asset", "prefabs/enemy"}}}}}});
  auto* holder = Content::Load<Holder>("settings/holder");
  auto* prefab = Content::Load<Prefab>("prefabs/enemy");
  Part* root = holder->part.Get();
  ASSERT_NE(root, nullptr) << "a component field given the prefab picks its root's component";
  EXPECT_EQ(root->tag, 1);
  EXPECT_EQ(root->gameObject(), prefab->Template());
  ASSERT_NE(holder->object.Get(), nullptr);
  EXPECT_EQ(holder->object->name(), "Hand") << "a component's id for an object field picks its object";
  EXPECT_EQ(holder->transform.Get(), holder->object->transform());
  EXPECT_EQ(holder->prefab.Get(), prefab);
  EXPECT_EQ(holder->anything.Get(), prefab) << "a field that holds any object keeps the prefab itself";

  // The template is what was authored, asleep and out of every loaded scene.
  Part* hand = root->buddy.Get();
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->tag, 2);
  EXPECT_EQ(hand->buddy.Get(), root) << "the prefab's reference to itself is its own root";
  EXPECT_EQ(root->awakes + hand->awakes, 0);
  // The template's own active flag stays true, so it is its unloaded scene, not deactivation, that
  // goes with it staying asleep.
  EXPECT_FALSE(root->gameObject()->scene().isLoaded());
  EXPECT_TRUE(root->gameObject()->activeSelf());
  EXPECT_TRUE(FindObjectsOfType<Part>(true).empty());
  // A frame passes to show that Awake is not merely put off until the next one.
  Player::Current().RunFrame();
  EXPECT_EQ(root->awakes, 0);

  // Copies of the referenced component are live and point into themselves.
  Part* copy = Instantiate(root);
  ASSERT_NE(copy, root);
  // No frame has run since the copy was made, so Awake ran inside Instantiate.
  EXPECT_EQ(copy->awakes, 1);
  EXPECT_EQ(copy->gameObject()->name(), "Enemy(Clone)");
  EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(copy->gameObject()->scene(), SceneManager::GetActiveScene());
  ASSERT_NE(copy->buddy.Get(), nullptr);
  // The copied reference must lead to the copy's hand, not to the template's. The next lines walk
  // the links round: copy to its hand, and from the hand back to the copy.
  EXPECT_NE(copy->buddy.Get(), hand);
  EXPECT_EQ(copy->buddy->transform()->parent(), copy->transform());
  EXPECT_EQ(copy->buddy->buddy.Get(), copy);
  EXPECT_EQ(copy->object.Get(), copy->buddy->gameObject());
  // So do copies made from the prefab's description.
  SceneObject* built = Instantiate(prefab);
  // This copy comes from the prefab rather than from a live component, so its references are
  // resolved anew, including the one that gives only the prefab's path.
  Part* builtHand = built->GetComponent<Part>()->buddy.Get();
  ASSERT_NE(builtHand, nullptr);
  EXPECT_EQ(builtHand->buddy.Get(), built->GetComponent<Part>()) << "the prefab's own path points at the copy";
  // Two copies with two Parts each make 4; the template's Parts are not found.
  EXPECT_EQ(FindObjectsOfType<Part>().size(), 4u);

  // The template goes with its prefab.
  Ref<Part> templatePart(root);
  // The raw pointers root and hand must not be used after this. The Ref can still be asked, and it
  // turns false once the object is gone.
  Destroy(prefab);
  Player::Current().RunFrame();
  EXPECT_FALSE(templatePart);
  EXPECT_TRUE(copy->buddy) << "copies stay";
}

TEST_F(ContentReferencesTest, ScenesPointIntoPrefabsThatPointIntoEachOther) {
  // a's root points at b's root and b's at a's: each template's reference is
  // the other template.
  for (const char* name : {"a", "b"}) {
    const std::string other = std::string("prefabs/") + (name[0] == 'a' ? "b" : "a");
    // The first letter serves as the tag, so a template can be recognised by 'a' or 'b'. Both
    // files are written before the scene is built, because loading either one needs the other.
    Write(std::string("prefabs/") + name,
          {{"type", "Engine.Prefab"},
           {"root", {{"name", name}, {"components", {PartJson(1, name[0], {{"buddy", {{"asset", other}}}})}}}}});
  }
  SceneObject* root = BuildScene({{{"components", {PartJson(1, 0, {{"buddy", {{"asset", "prefabs/a"}}}})}}}});
  Part* a = root->GetComponent<Part>()->buddy.Get();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag, 'a');
  ASSERT_NE(a->buddy.Get(), nullptr);
  EXPECT_EQ(a->buddy->tag, 'b');
  // Coming back to the same pointer shows that each prefab has one template, shared by the
  // references to it. A fresh template per reference would never come to an end with this cycle.
  EXPECT_EQ(a->buddy->buddy.Get(), a);
}

TEST_F(ContentReferencesTest, BrokenReferencesIntoPrefabsNameTheFileAndThePath) {
  WriteEnemy(*this, [this](const std::string& p, const json& j) { Write(p, j); });
  Write("settings/plain", {{"type", "Tests.Holder"}});
  struct Case {
    const char* name;
    json field;
    const char* expected;
  };
  // Each entry gives the broken reference and the part of the message that follows the component's
  // path. A null expectation stands for the bare prefab, whose field and message are filled in by
  // the loop.
  const std::vector<Case> cases = {
      {"missing id", {{"asset", "prefabs/enemy"}, {"ref", 99}}, "/fields/buddy: the prefab prefabs/enemy has no id 99"},
      {"id zero", {{"asset", "prefabs/enemy"}, {"ref", 0}}, "/fields/buddy/ref: expected a non-zero integer id"},
      {"no such component", {{"asset", "prefabs/enemy"}, {"ref", 3}}, nullptr},
      {"id into an asset", {{"asset", "settings/plain"}, {"ref", 2}}, "/fields/buddy/ref: the asset settings/plain is a Tests.Holder"},
      {"unknown key", {{"asset", "prefabs/enemy"}, {"path", "Hand"}}, "/fields/buddy/path: unknown key"},
  };
  // An object with no Part: the hand object holds one, so point at a bare object instead.
  Write("prefabs/bare", {{"type", "Engine.Prefab"}, {"root", {{"id", 5}, {"name", "Bare"}}}});
  for (const auto& c : cases) {
    // The bare prefab is named without an id, so the Part is looked for on its root object, which
    // has no components.
    const json field = std::string(c.name) == "no such component" ? json{{"asset", "prefabs/bare"}} : c.field;
    Write("scenes/s", {{"objects", {{{"components", {{{"type", "Tests.Part"}, {"fields", {{"buddy", field}}}}}}}}}});
    try {
      Content::Internal::BuildScene("scenes/s", SceneManager::CreateScene("s"));
      // Reached only when the build did not throw.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ContentError& e) {
      const std::string what = e.what();
      // The message is checked in two halves: the scene file with the path of the component that
      // holds the field, then the path inside that component with the reason.
      EXPECT_NE(what.find("s.json: /objects/0/components/0"), std::string::npos) << c.name << ": " << what;
      const std::string expected = c.expected ? c.expected : "/fields/buddy: the prefab prefabs/bare has no Tests.Part at its root object";
      EXPECT_NE(what.find(expected), std::string::npos) << c.name << ": " << what;
    }
  }
  // Counted without running a frame, so a failed build has already removed its objects by the time
  // the exception arrives.
  EXPECT_EQ(World::Get().objectCount(), 0u) << "nothing is left of a scene that failed";
}

TEST_F(ContentReferencesTest, InstancesResolveTheirReferencesAndEachBuildHasItsOwn) {
  // This value is placed in the file twice, in "step" and as the first of "steps", and each place
  // has to yield an instance of its own. The points name the child before the root, so a mixed-up
  // order would show.
  const json step = {{"type", "Tests.CallStep"},
                     {"fields",
                      {{"label", "hit"},
                       {"target", {{"ref", 4}}},
                       {"points", {{{"ref", 3}}, {{"ref", 1}}}},
                       {"next", {{"type", "Tests.Step"}, {"fields", {{"label", "then"}}}}}}}};
  Write("prefabs/p",
        {{"type", "Engine.Prefab"},
         {"root",
          {{"id", 1},
           {"components",
            {PartJson(2, 1,
                      {{"step", step},
                       {"steps", {step, nullptr}},
                       {"config", {{"value", 1}, {"children", {{{"value", 2}, {"children", {{{"value", 3}}}}}}}}}})}},
           {"children", {{{"id", 3}, {"components", {PartJson(4, 2)}}}}}}}});
  auto* prefab = Content::Load<Prefab>("prefabs/p");
  // The checks use EXPECT because ASSERT returns without a value and this lambda returns a
  // pointer. The early exit returns call, not nullptr, so that both returns have the type
  // CallStep*.
  auto check = [](SceneObject* copy) {
    Part* root = copy->GetComponent<Part>();
    Part* child = copy->transform()->GetChild(0)->gameObject()->GetComponent<Part>();
    auto* call = dynamic_cast<CallStep*>(root->step.get());
    EXPECT_NE(call, nullptr) << "the instance has the authored class";
    if (!call) return call;
    EXPECT_EQ(call->label, "hit");
    EXPECT_EQ(call->target.Get(), child) << "a reference inside an instance resolves";
    EXPECT_EQ(call->points.size(), 2u);
    EXPECT_EQ(call->points[0].Get(), child->transform());
    EXPECT_EQ(call->points[1].Get(), copy->transform());
    EXPECT_TRUE(call->next && call->next->label == "then") << "an instance holds one of its own class";
    // The null entry keeps its place in the list, so the size is 2 and not 1.
    EXPECT_EQ(root->steps.size(), 2u);
    EXPECT_NE(root->steps[0].get(), call) << "each authored instance is its own";
    EXPECT_EQ(root->steps[1], nullptr);
    EXPECT_EQ(root->config.children.at(0).children.at(0).value, 3) << "a record holds records of its own kind";
    return call;
  };
  SceneObject* first = Instantiate(prefab);
  SceneObject* second = Instantiate(prefab);
  CallStep* a = check(first);
  CallStep* b = check(second);
  // Both copies are still alive here, so different addresses do mean different instances.
  EXPECT_NE(a, b) << "every copy makes its own instances";

  // A copy of a live object gets its own instances too, with references
  // into the copy; one instance held twice stays one instance.
  Part* part = first->GetComponent<Part>();
  // Makes two fields share one instance. Copying each field by itself would give the copy two,
  // which the comparison of sameStep with step below would catch.
  part->sameStep = part->step;
  part->any = first->transform()->GetChild(0);
  SceneObject* copy = Instantiate(first);
  CallStep* c = check(copy);
  Part* copyPart = copy->GetComponent<Part>();
  EXPECT_EQ(copyPart->any.Get(), copy->transform()->GetChild(0)) << "a transform held as any object stays a transform";
  EXPECT_NE(c, a);
  EXPECT_EQ(copyPart->sameStep, copyPart->step);
  // The original is changed after the copy was made; a shared instance would show the new label in
  // both.
  a->label = "changed";
  EXPECT_EQ(c->label, "hit");
}

TEST_F(ContentReferencesTest, AnInstanceHoldingItselfIsCopiedWithoutTheLoop) {
  SceneObject* o = SceneObject::Create("o");
  Part* part = o->AddComponent<Part>();
  part->step = std::make_shared<Step>();
  part->step->label = "loop";
  // The shortest loop there is: the instance is its own next.
  part->step->next = part->step;
  // Has to exist before the copy is made in order to catch the error logged meanwhile.
  LogCapture log;
  Part* copy = Instantiate(part);
  ASSERT_TRUE(copy->step);
  EXPECT_EQ(copy->step->label, "loop");
  // The copy keeps the instance and its label, and the chain is cut where it would return to its
  // start.
  EXPECT_EQ(copy->step->next, nullptr);
  EXPECT_TRUE(log.Contains("An instance of Tests.Step holds itself", LogLevel::Error));
  part->step->next.reset();  // the original's loop would outlive the test
}

TEST_F(ContentReferencesTest, AnIdGivenTwiceInAFileIsLoggedAndDropped) {
  struct Case {
    const char* name;
    json objects;
    const char* where;  // the second use
  };
  const auto part = [](int id, int tag, int buddy) { return PartJson(id, tag, {{"buddy", {{"ref", buddy}}}}); };
  // In each case the first use of the id leads to the Part with tag 1 and the second to the one
  // with tag 2. Both Parts point their buddy at that id, so the tag they reach tells which use
  // won.
  const std::vector<Case> cases = {
      {"two objects", {{{"id", 1}, {"components", {part(2, 1, 1)}}}, {{"id", 1}, {"components", {part(3, 2, 1)}}}},
       "/objects/1/id"},
      {"object and component",
       {{{"id", 1}, {"components", {part(2, 1, 2)}}}, {{"components", {part(2, 2, 2)}}}},
       "/objects/1/components/0/id"},
      {"in children",
       {{{"id", 1}, {"components", {part(2, 1, 1)}}, {"children", {{{"id", 1}, {"components", {part(4, 2, 1)}}}}}}},
       "/objects/0/children/0/id"},
  };
  for (const auto& c : cases) {
    // A new capture for each case starts its count from nothing, so exactly one error belongs to
    // this case.
    LogCapture log;
    SceneObject* first = BuildScene(c.objects);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
    EXPECT_TRUE(log.Contains((dir / "scenes/s.json").string() + ": " + c.where + ": id ", LogLevel::Error)) << c.name;
    // The message also names the first use. That path begins with /objects/0 in all three cases,
    // whether it is an object or a component.
    EXPECT_TRUE(log.Contains("is already given at /objects/0", LogLevel::Error)) << c.name;
    // Every object is built; the id names what it named first.
    std::vector<Part*> parts;
    FindObjectsOfType(parts);
    EXPECT_EQ(parts.size(), 2u) << c.name;
    // This includes the Part on the second object, whose buddy leads to the first one even where
    // its own object was given the same id.
    for (Part* p : parts) EXPECT_EQ(p->buddy->tag, 1) << c.name;
    (void)first;
    // The cases share one test, so their objects have to be gone before the next case expects to
    // find just two Parts. The frame after the loop lets the destruction take effect.
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
      for (SceneObject* r : SceneManager::GetSceneAt(i).GetRootGameObjects()) Destroy(r);
    Player::Current().RunFrame();
  }

  // In a prefab the same holds, and descriptions made in code keep the first too.
  Write("prefabs/twice", {{"type", "Engine.Prefab"},
                          {"root", {{"id", 1}, {"components", {part(1, 1, 1)}}}}});
  // The object and its component both claim id 1. The object comes first and keeps it, so the
  // Part's reference goes to the object and from there back to the Part.
  LogCapture log;
  auto* prefab = Content::Load<Prefab>("prefabs/twice");
  EXPECT_TRUE(log.Contains("twice.json: /root/components/0/id: id 1 is already given at /root/id", LogLevel::Error));
  Part* p = Instantiate(prefab)->GetComponent<Part>();
  EXPECT_EQ(p->buddy.Get(), p) << "the object's id picks its Part";

  // A description made in code has no file or path to report, so the message gives only the id.
  // Both children are still built.
  ObjectDesc desc;
  desc.children.resize(2);
  desc.children[0].id = 7;
  desc.children[0].name = "first";
  desc.children[1].id = 7;
  SceneObject* built = Content::Build(desc, nullptr, SceneManager::GetActiveScene());
  EXPECT_EQ(built->transform()->childCount(), 2);
  EXPECT_TRUE(log.Contains("id 7 is given twice", LogLevel::Error));
}

}  // namespace

namespace {

// A scene may hold copies of prefabs: each built from the prefab with its
// own ids, placed and named by its entry, and referenced by the entry's id.
TEST_F(ContentReferencesTest, PrefabCopiesStandInAScene) {
  WriteEnemy(*this, [this](const std::string& p, const json& j) { Write(p, j); });
  // Ids 1 and 2 are used in this scene and in the prefab as well without clashing, because the
  // prefab's ids count only within each copy. From outside, a copy is known by its entry's id, 10
  // or 11.
  SceneObject* root = BuildScene(json::array({{{"id", 1},
                                               {"name", "Section"},
                                               {"components", {PartJson(2, 9, {{"object", {{"ref", 10}}}})}},
                                               {"children",
                                                {{{"id", 10}, {"prefab", "prefabs/enemy"}, {"position", {5, 0, 0}}},
                                                 {{"id", 11}, {"prefab", "prefabs/enemy"}, {"name", "Second"},
                                                  {"active", false}}}}}}));
  auto children = root->transform()->children();
  ASSERT_EQ(children.size(), 2u);
  SceneObject* first = children[0]->gameObject();
  SceneObject* second = children[1]->gameObject();
  // The name comes from the prefab unless the entry gives one, and has no "(Clone)" added as
  // Instantiate does.
  EXPECT_EQ(first->name(), "Enemy");
  EXPECT_EQ(second->name(), "Second");
  EXPECT_EQ(first->transform()->localPosition(), Vector3(5.f, 0.f, 0.f)) << "the entry's pose, not the prefab's";
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(root->GetComponent<Part>()->object.Get(), first) << "the file names the copy by the entry's id";
  Part* copyPart = first->GetComponent<Part>();
  Part* hand = first->transform()->children().at(0)->gameObject()->GetComponent<Part>();
  EXPECT_EQ(copyPart->buddy.Get(), hand) << "the prefab's own references point into each copy";
  // With two copies in the scene, the links have to close within the first one: its root leads to
  // its own hand and back.
  EXPECT_EQ(hand->buddy.Get(), copyPart);
  EXPECT_EQ(copyPart->awakes, 1);
}

TEST_F(ContentReferencesTest, APrefabThatHoldsItselfIsAContentFault) {
  // A field that refers to its own prefab can simply point at the root, but a child that is a copy
  // of its own prefab would need another copy inside it without end. The build therefore has to
  // stop with a ContentError.
  Write("prefabs/loop", {{"type", "Engine.Prefab"},
                         {"root", {{"name", "Loop"}, {"children", {{{"prefab", "prefabs/loop"}}}}}}});
  Write("scenes/s", {{"objects", {{{"prefab", "prefabs/loop"}}}}});
  Scene scene = SceneManager::CreateScene("s");
  EXPECT_THROW(Content::Internal::BuildScene("scenes/s", scene), ContentError);
  Write("scenes/t", {{"objects", {{{"prefab", "prefabs/loop"}, {"components", json::array()}}}}});
  EXPECT_THROW(Content::Internal::BuildScene("scenes/t", SceneManager::CreateScene("t")), ContentError)
      << "a copy takes no components of its own";
}

}  // namespace
