/*
 * Checks that a DataModelSave turns its models into entries keyed by model GUID and puts the
 * values back from them. Serialize gathers the listed and the runtime models; Deserialize gives a
 * model the entry with its GUID, or its defaults when there is none. The last test takes the same
 * values through a full player run: boot, change, quit, boot again and compare.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "binding/models/data_model_save.hpp"
#include "binding/models/mvvm_extensions.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "model_helpers.hpp"

using namespace ModelTests;
using Tarnwick::Saving::Runtime::DataModelSave;

namespace {

// The GUID is fixed, so two calls give two models that clash on "model-a", which the duplicate
// test relies on.
Runtime::DataModel* Progress(int coins, float time) {
  auto* model = Model("progress", {Saved<Members::IntProperty>("coins", coins, 0),
                                   Saved<Members::FloatProperty>("time", time, 0.f)});
  model->SetGUID("model-a");
  return model;
}

// Works for models that have an IntProperty under the GUID "coins"; the cast result is used
// directly.
int Coins(Runtime::DataModel& m) {
  std::shared_ptr<Runtime::DataModelMember> member;
  EXPECT_TRUE(Runtime::MVVMExtensions::TryGetMember(m, "coins", member));
  return std::dynamic_pointer_cast<Members::IntProperty>(member)->Value();
}

TEST(DataModelSaveTest, StatesComeBackAndUnlistedModelsGetDefaults) {
  auto* model = Progress(12, 3.5f);
  auto* save = Engine::Asset::CreateInstance<DataModelSave>();
  save->_models = {model};
  const auto entries = save->Serialize();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "model-a");

  auto* later = Model("later", {Saved<Members::IntProperty>("coins", 99, 7)});
  later->SetGUID("model-b");
  save->_models = {model, later};
  // Coins is the first member. Moving it off 12 means the 12 read after the load must come from
  // the entry.
  std::dynamic_pointer_cast<Members::IntProperty>(*model->begin())->SetValue(0);
  save->Deserialize(entries);
  EXPECT_EQ(Coins(*model), 12);
  EXPECT_EQ(Coins(*later), 7) << "a model added after the file was written takes its default";

  save->LoadDefault();
  EXPECT_EQ(Coins(*model), 0);
}

TEST(DataModelSaveTest, DuplicateGuidEndsTheSaveAndWrongEntriesFailTheLoad) {
  auto* a = Progress(1, 0.f);
  auto* b = Progress(2, 0.f);
  auto* save = Engine::Asset::CreateInstance<DataModelSave>();
  save->_models = {a, b};
  EXPECT_THROW(save->Serialize(), Engine::ArgumentError);
  save->_models = {a};
  // The key matches a model, but the data is a plain number and not a model's state.
  EXPECT_THROW(save->Deserialize({{"model-a", Engine::Value(5)}}), Engine::InvalidCastError);
}

TEST(DataModelSaveTest, RuntimeModelsAreSavedWhileTheyLive) {
  auto* save = Engine::Asset::CreateInstance<DataModelSave>();
  auto* kept = Progress(3, 0.f);
  auto* gone = Model("gone", {Saved<Members::IntProperty>("coins", 1, 0)});
  gone->SetGUID("model-gone");
  save->RuntimeModels = {kept, gone};
  EXPECT_EQ(save->Serialize().size(), 2u);
  Engine::DestroyImmediate(gone);  // its memory is released at once
  const auto entries = save->Serialize();
  ASSERT_EQ(entries.size(), 1u) << "a destroyed model is skipped, never read";
  EXPECT_EQ(entries[0].key, "model-a");
  // `kept` is still in RuntimeModels, so "model-a" would be written twice even though it is one
  // object.
  save->_models = {kept};
  EXPECT_THROW(save->Serialize(), Engine::ArgumentError) << "a model listed in both collections ends the save";
}

// The bundled content keeps its progress model in a data-model save: values
// set in one run come back, member by member, in the next.
TEST(DataModelSaveTest, BundledProgressSurvivesARestart) {
  const auto content = std::filesystem::path(std::getenv("TW_SOURCE_DIR") ? std::getenv("TW_SOURCE_DIR") : ".") / "content";
  // Both runs start through this lambda, and each returns the model loaded in that run.
  auto boot = [&] {
    Engine::Player::Current().Boot([&] { Engine::Content::LoadProject(content); });
    return Engine::Content::Load<Runtime::DataModel>("models/progress");
  };
  Runtime::DataModel* model = boot();
  Engine::Player::Current().RunFrames(5);
  std::shared_ptr<Runtime::DataModelMember> runs, time;
  ASSERT_TRUE(Runtime::MVVMExtensions::TryGetMember(*model, "3e1d9f20-7b4a-4c58-a6e2-91f0b3c4d5e6", runs));
  ASSERT_TRUE(Runtime::MVVMExtensions::TryGetMember(*model, "a41c7e0b-2d95-4f36-8b1a-6c0e9d2f7a58", time));
  std::dynamic_pointer_cast<Members::IntProperty>(runs)->SetValue(41);
  std::dynamic_pointer_cast<Members::FloatProperty>(time)->SetValue(12.25f);
  // Taken before Quit, so the comparison does not depend on the first run's model.
  const auto before = model->GetState();
  Engine::Player::Current().Quit();  // saves on quit

  // Drops the static state of the first run, so the values can only come back from what was saved
  // on quit.
  Engine::Statics::ResetAll();
  model = boot();
  const auto after = model->GetState();
  // Must stop the test on a mismatch, because the loop indexes `after` by the size of `before`.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].guid, before[i].guid);
    EXPECT_EQ(after[i].data, before[i].data) << after[i].guid;
  }
  Engine::Player::Current().Quit();
}

}  // namespace
