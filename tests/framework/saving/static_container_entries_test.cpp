// A static container's file holding entries this build cannot make: those
// entries are left out with an error each, the others load, and the file is
// kept aside as it was.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/nrbf/nrbf.hpp"
#include "engine/player.hpp"
#include "framework/saving/save_system.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

namespace fs = std::filesystem;
namespace N = Engine::Nrbf;
using namespace SavingTest;
using Engine::LogLevel;
using Engine::Value;
using Saving::SaveSystem;

const std::string kSavingLibrary = "Tarnwick.Saving.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Takes the entries by value because each node is moved into its struct. All items share one
// entryType, and the array is declared with that type's name and the same library, so the array
// and its items agree.
std::vector<std::uint8_t> ContainerFile(std::vector<std::pair<std::string, N::NodePtr>> entries) {
  // The value member is declared as an object, which lets one entry hold a number, a string, a
  // class or an array.
  const auto entryType = N::MakeClassType("Tarnwick.Saving.Runtime.AdaptableSave+Entry", kSavingLibrary,
                                          {{"key", N::TypeSpec::String()}, {"value", N::TypeSpec::Object()}});
  std::vector<N::NodePtr> items;
  for (auto& [key, value] : entries) items.push_back(N::MakeStruct(entryType, {N::MakeString(key), std::move(value)}));
  return N::Write(N::MakeClassArray(entryType->name, kSavingLibrary, std::move(items)));
}

// The single member x = 1 is well formed, so only the type's name and library can stop the entry
// from being built.
N::NodePtr Unknown(const std::string& name, const std::string& library) {
  return N::MakeClass(N::MakeClassType(name, library, {{"x", N::TypeSpec::Primitive(N::PrimitiveType::Int32)}}),
                      {N::MakePrimitive(std::int32_t{1})});
}

TEST(StaticContainerFile, EntriesThatCannotBeBuiltAreLeftOutAndTheFileIsKeptAside) {
  // Drops static state left by earlier tests, so that Init has to read the file written below.
  Engine::Statics::ResetAll();
  Engine::LogCapture log;
  const std::string folder = Engine::Application::persistentDataPath() + "/saves/save/";
  const std::string path = folder + "STATIC_CONTAINER.save";
  // Two entries can be built and three cannot. In "deep" the unknown class sits inside an array,
  // which checks that a failure further down removes the whole entry and not just the item.
  const auto file = ContainerFile({{"runs", N::MakePrimitive(std::int32_t{3})},
                                   {"future", Unknown("Game.FromANewerBuild", "Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")},
                                   {"core", Unknown("System.Collections.ArrayList", "")},
                                   {"name", N::MakeString("tarn")},
                                   {"deep", N::MakeObjectArray({Unknown("Game.Gone", kSavingLibrary)})}});
  fs::create_directories(folder);
  WriteBytes(path, file);

  // The file must already be on disk at this point, since Init is what loads it.
  SaveSystem* system = MakeSystem();
  system->Init();
  Saving::StaticContainer* container = SaveSystem::Container();
  EXPECT_TRUE(container->SuccessfulyLoaded());
  EXPECT_EQ(container->GetInt("runs", 0), 3);
  EXPECT_EQ(container->GetString("name", ""), "tarn");
  for (const char* gone : {"future", "core", "deep"}) {
    EXPECT_FALSE(container->HasValue(gone)) << gone;
    EXPECT_TRUE(log.Contains(std::string("Cannot load the entry ") + gone, LogLevel::Error)) << gone;
  }
  EXPECT_EQ(ReadBytes(path + ".bad"), file) << "the file as it was, copied aside";

  // The next save keeps what loaded; a second such load keeps the first copy.
  system->SaveAll();
  // SaveAll writes to the original path, so an unchanged size shows that the copy was not
  // overwritten with the reduced content.
  EXPECT_EQ(fs::file_size(path + ".bad"), file.size());
  WriteBytes(path, file);
  // Without this reset the second system would find the container of the first one still in place.
  // The same file then fails again, and its copy has to go to a new name.
  Engine::Statics::ResetAll();
  MakeSystem()->Init();
  EXPECT_EQ(ReadBytes(path + ".bad"), file);
  EXPECT_EQ(ReadBytes(path + ".bad.2"), file);
}

}  // namespace
