#include <gtest/gtest.h>

#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "framework/core/static_player_loop.hpp"
#include "framework/core/subsystems.hpp"

using namespace Tarnwick::Common::Runtime;

namespace {

std::vector<std::string>* g_log = nullptr;

class Probe final : public SubSystem {
  ENGINE_OBJECT(Probe, SubSystem)
 public:
  std::string id;
  void Init() override { g_log->push_back(id + ".Init"); }
  void SetupRefrences(IUpdater& updater) override {
    updater.onStart().Add([this] { g_log->push_back(id + ".Start"); });
    updater.onUpdate().Add([this] { g_log->push_back(id + ".Update"); });
  }
  void Destory() override { g_log->push_back(id + ".Destory"); }
};
ENGINE_REGISTER(Probe, "Tests.Probe", "Tests")

class SubsystemsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  Probe* Make(const char* id) {
    auto* p = Engine::Asset::CreateInstance<Probe>();
    p->id = id;
    return p;
  }
  std::vector<std::string> log;
};

TEST_F(SubsystemsTest, InitInOrderThenStartOnceAndUpdateEveryFrame) {
  auto* settings = Engine::Asset::CreateInstance<SubSystemsProjectSettings>();
  settings->_subSystems = {Make("A"), Make("B")};
  Engine::Player::Current().Boot(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"A.Init", "B.Init"}));
  log.clear();
  Engine::Player::Current().RunFrame();
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update", "A.Update", "B.Update"}));
  log.clear();
  Engine::Player::Current().Quit();
  EXPECT_EQ(log, (std::vector<std::string>{"A.Destory", "B.Destory"}));
}

TEST_F(SubsystemsTest, MissingEntryStopsStartUpWithItsIndex) {
  auto* settings = Engine::Asset::CreateInstance<SubSystemsProjectSettings>();
  settings->_subSystems = {Make("A"), nullptr, Make("B")};
  try {
    SubSystemsInitializer::InitializeSubsystems();
    FAIL();
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "SubSystem at index 1 is null! Check your project settings.");
  }
  EXPECT_EQ(log, (std::vector<std::string>{"A.Init"}));
  // The host skips the missing entry when it tears down.
  auto* updater = SubSystemsInitializer::SpawnInstance();
  EXPECT_EQ(updater->gameObject()->scene(), Engine::SceneManager::PersistentScene());
  log.clear();
  Engine::Destroy(updater->gameObject());
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"A.Destory", "B.Destory"}));
}

TEST_F(SubsystemsTest, MissingSettingsIsAConfigurationError) {
  EXPECT_THROW(SubSystemsInitializer::InitializeSubsystems(), Engine::InvalidOperationError);
  auto* settings = Engine::Asset::CreateInstance<SubSystemsProjectSettings>();
  EXPECT_EQ(SubSystemsProjectSettings::Get(), settings);
  auto* later = Engine::Asset::CreateInstance<SubSystemsProjectSettings>();
  EXPECT_EQ(SubSystemsProjectSettings::Get(), later) << "the one enabled last wins";
  SubSystemsInitializer::InitializeSubsystems();  // empty list: nothing to do
}

TEST(StaticPlayerLoopTest, HooksBracketUpdateAndFixedSteps) {
  using Pellory::Core::Runtime::StaticPlayerLoop;
  struct Updating : Engine::Component {
    std::vector<std::string>* out;
    void Update() override { out->push_back("Update"); }
    void FixedUpdate() override { out->push_back("FixedUpdate"); }
  };
  std::vector<std::string> out;
  Engine::Asset::CreateInstance<SubSystemsProjectSettings>();
  Engine::Player::Current().Boot(nullptr);
  Engine::SceneObject::Create("u")->AddComponent<Updating>()->out = &out;
  bool added = false;
  StaticPlayerLoop::BeforeUpdate().Add([&] {
    out.push_back("BeforeUpdate");
    // Added inside a handler: first runs next frame.
    if (!added) StaticPlayerLoop::BeforeUpdate().Add([&] { out.push_back("Late"); });
    added = true;
  });
  StaticPlayerLoop::AfterUpdate().Add([&] { out.push_back("AfterUpdate"); });
  StaticPlayerLoop::BeforeFixedUpdate().Add([&] { out.push_back("BeforeFixed"); });
  StaticPlayerLoop::AfterFixedUpdate().Add([&] { out.push_back("AfterFixed"); });
  Engine::Player::Current().RunFrame(0.02f);
  EXPECT_EQ(out, (std::vector<std::string>{"BeforeFixed", "FixedUpdate", "AfterFixed", "BeforeUpdate", "Update",
                                           "AfterUpdate"}));
  out.clear();
  Engine::Player::Current().RunFrame(0.02f);
  EXPECT_EQ(out, (std::vector<std::string>{"BeforeFixed", "FixedUpdate", "AfterFixed", "BeforeUpdate", "Late", "Update",
                                           "AfterUpdate"}));
}

}  // namespace
