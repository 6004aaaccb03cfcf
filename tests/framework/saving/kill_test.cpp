// A save cut off at any point by the process being killed leaves every file
// with either its old or its new content, whether the game thread writes the
// files or hands them to the writer thread.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/saving/save_system.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace SavingTest;
using Engine::Value;

constexpr int kSaves = 8;
constexpr int kEntries = 200;

// Every entry of every save holds the generation, so a file mixing two
// writes, or cut short, shows.
void Fill(const std::vector<KeyValueSave*>& saves, std::int32_t generation) {
  Saving::SaveSystem::Container()->SetInt("generation", generation);
  for (KeyValueSave* save : saves) {
    save->runtimeData().Clear();
    for (int i = 0; i < kEntries; ++i) save->Set("entry" + std::to_string(i), generation);
  }
}

void EveryFileHoldsAWholeGenerationAfterAKill(bool background) {
  std::vector<KeyValueSave*> saves;
  std::vector<Saving::SaveableBase*> list;
  for (int i = 0; i < kSaves; ++i) {
    saves.push_back(MakeSave<KeyValueSave>("save" + std::to_string(i)));
    list.push_back(saves.back());
  }
  Saving::SaveSystem* system = MakeSystem(list);
  system->_logEvents = false;
  system->Init();
  Fill(saves, 0);
  system->SaveAll();

  // The generation each file held after the last round: its old content.
  std::vector<std::int32_t> before(kSaves + 1, 0);
  const auto generationOf = [&](int file) {
    const std::string id = file == 0 ? "STATIC_CONTAINER" : "save" + std::to_string(file - 1);
    const auto entries = Engine::FromValue<std::vector<Saving::AdaptableSave::Entry>>(system->LoadFile(id));
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(file == 0 ? 1 : kEntries)) << id;
    const std::int32_t generation = entries.empty() ? -1 : entries[0].value.As<std::int32_t>();
    for (const auto& entry : entries) EXPECT_EQ(entry.value.As<std::int32_t>(), generation) << id << " mixes two writes";
    return generation;
  };

  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMicros(0, 30000);
  std::int32_t lastSeen = 0;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves newer generations until it is killed.
      Engine::Log::SetTerminalEnabled(false);
      for (std::int32_t generation = lastSeen + 1;; ++generation) {
        Fill(saves, generation);
        if (background) system->SaveAllInBackground();
        else system->SaveAll();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // Each file is whole: the content it had, or one the child wrote.
    std::int32_t newest = lastSeen;
    for (int file = 0; file <= kSaves; ++file) {
      const std::int32_t generation = generationOf(file);
      EXPECT_TRUE(generation == before[static_cast<std::size_t>(file)] || generation > lastSeen)
          << "file " << file << " holds generation " << generation;
      before[static_cast<std::size_t>(file)] = generation;
      newest = std::max(newest, generation);
    }
    lastSeen = newest;
  }
  EXPECT_GT(lastSeen, 0) << "the children got to write";

  // The leftovers of the cut-off writes go at the next start.
  system->LoadAll();
  for (const auto& file : fs::directory_iterator(system->CurrentSavePath())) {
    EXPECT_EQ(file.path().extension(), ".save") << file.path();
  }
  for (int i = 0; i < kSaves; ++i) EXPECT_TRUE(saves[static_cast<std::size_t>(i)]->SuccessfulyLoaded());
}

TEST(SaveKill, EveryFileHoldsAWholeGenerationAfterAKill) { EveryFileHoldsAWholeGenerationAfterAKill(false); }

TEST(SaveKill, EveryFileHoldsAWholeGenerationAfterAKillDuringABackgroundWrite) {
  EveryFileHoldsAWholeGenerationAfterAKill(true);
}

}  // namespace
