/*
 * Writes a small data model as JSON into the persistent data folder, loads it through the content
 * system and checks that its bone list is read by name and can go back to its default.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "binding/models/data_model.hpp"
#include "engine/application.hpp"
#include "engine/content.hpp"
#include "gameplay/hero/human_bones_collection.hpp"

namespace Game::Scripts::Runtime::Hero {
namespace {

TEST(HumanBonesCollection, AModelListsBonesByNameAndRestoresItsDefault) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(Engine::Application::persistentDataPath()) / "content";
  fs::create_directories(dir / "models");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Load reads it.
  std::ofstream(dir / "models" / "grip.json") << R"({
    "type": "Tarnwick.MVVM.Runtime.DataModel", "name": "Grip",
    "fields": {"_guid": {"_guid": "0b1c2d3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e"},
               "_members": [{"type": "Game.Scripts.Runtime.HumanBonesCollection",
                             "fields": {"name": "Hands", "_saveState": true, "_guid": {"_guid": "1c2d3e4f-5a6b-4c7d-8e9f-0a1b2c3d4e5f"},
                                        "_value": ["LeftHand", "RightHand"], "_defaultValue": ["Head"]}}]}})";
  Engine::Content::SetFolder(dir);
  auto* model = Engine::Content::Load<Tarnwick::MVVM::Runtime::DataModel>("models/grip");
  ASSERT_EQ(model->_members.size(), 1u);
  // The member's concrete class comes from its "type" string; the cast gives null if another class
  // was built.
  auto* bones = dynamic_cast<HumanBonesCollection*>(model->_members[0].get());
  ASSERT_NE(bones, nullptr);
  EXPECT_EQ(bones->Value(),
            (std::vector<Engine::HumanBodyBones>{Engine::HumanBodyBones::LeftHand, Engine::HumanBodyBones::RightHand}));
  // The value and the default differ in the file, so Head alone can only come from the reset.
  model->SetDefaultState();
  EXPECT_EQ(bones->Value(), (std::vector<Engine::HumanBodyBones>{Engine::HumanBodyBones::Head}));
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Hero
