// The save writer's thread on its own: a pass handed over is written later
// from the bytes it was given, newer snapshots replace waiting ones, nothing
// handed over is lost when the writer goes, and failures reach the game
// thread. Also run under ThreadSanitizer (scripts/tsan.sh).

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.hpp"
#include "engine/main_thread.hpp"
#include "framework/saving/save_writer.hpp"

namespace {

namespace fs = std::filesystem;
using Tarnwick::Saving::Runtime::SaveWriter;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Folder() { return Engine::Application::persistentDataPath() + "/writer"; }

std::string Path(const std::string& name) { return Folder() + "/" + name; }

// Each file carries its key for failure messages, its full path and its bytes. The folder is
// listed once however many files there are, which is why a pass costs one sync.
SaveWriter::Pass OnePass(std::initializer_list<std::pair<std::string, std::string>> files) {
  SaveWriter::Pass pass;
  for (const auto& [name, text] : files) pass.files.push_back({name, Path(name), Bytes(text)});
  pass.folders.push_back(Folder());
  return pass;
}

// Writes held back until opened; records what was written, in order.
struct Recorder {
  // Guards the fields below, which the writer thread and the test both use. The tests read the
  // list of writes without it, after the writer has finished.
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int started = 0;
  std::vector<std::string> written;  // "name=text"

  // The function keeps a pointer to the recorder, so the recorder has to outlive the writer. The
  // tests declare it first, which means it is destroyed last.
  SaveWriter::WriteFunction Function() {
    return [this](const std::string& path, std::string_view bytes) {
      std::unique_lock lock(mutex);
      // Counted before the write is held back, so WaitForStart returns while the write is still
      // stuck. The wait below gives up the mutex, which lets Open get in; once open, later writes
      // pass straight through.
      ++started;
      changed.notify_all();
      changed.wait(lock, [&] { return open; });
      // Noted before the throw, so a failed write appears in the list as well.
      written.push_back(fs::path(path).filename().string() + "=" + std::string(bytes));
      if (bytes == "fail") throw std::runtime_error("the disk is full");
    };
  }
  void WaitForStart(int count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started >= count; });
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

class SaveWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(Folder()); }
  SaveWriter::FailureHandler Collect() {
    // No lock here: the handler is expected on the game thread, the one that also reads the list.
    return [this](const std::string& message) { failures.push_back(message); };
  }
  std::vector<std::string> failures;
};

TEST_F(SaveWriterTest, APassIsWrittenLaterFromTheBytesHandedOver) {
  Recorder recorder;
  SaveWriter writer(Collect(), recorder.Function());
  SaveWriter::Pass pass = OnePass({{"a", "first"}});
  writer.Submit(std::move(pass));
  // Until the write has begun and is held, the check of Busy would depend on timing.
  recorder.WaitForStart(1);
  EXPECT_TRUE(writer.Busy()) << "the game thread goes on while the file is written";
  recorder.Open();
  writer.Wait();
  EXPECT_FALSE(writer.Busy());
  EXPECT_EQ(recorder.written, std::vector<std::string>{"a=first"});
  EXPECT_TRUE(failures.empty());
}

TEST_F(SaveWriterTest, ANewerSnapshotReplacesTheOneStillWaiting) {
  Recorder recorder;
  SaveWriter writer(Collect(), recorder.Function());
  writer.Submit(OnePass({{"a", "1"}}));
  // Without this the first pass might still be waiting and be replaced as well, and "a=1" would be
  // missing.
  recorder.WaitForStart(1);  // the first pass is being written
  writer.Submit(OnePass({{"a", "2"}, {"b", "2"}}));
  // Replaces the waiting "a" of the pass before but leaves its "b": files are replaced one by one,
  // not whole passes. The newer text takes the old place, so "a=3" comes before "b=2".
  writer.Submit(OnePass({{"a", "3"}}));
  recorder.Open();
  writer.Wait();
  EXPECT_EQ(recorder.written, (std::vector<std::string>{"a=1", "a=3", "b=2"}));
}

TEST_F(SaveWriterTest, WhatWasHandedOverIsOnDiskWhenTheWriterGoes) {
  const std::size_t syncs = Engine::FolderSyncCount();
  {
    // No Wait in this block: leaving it destroys the writer, which has to finish the pass first.
    // Without a write function real files are written.
    SaveWriter writer(Collect());
    writer.Submit(OnePass({{"a", "alpha"}, {"b", "beta"}}));
  }
  EXPECT_EQ(Engine::ReadFile(Path("a")), "alpha");
  EXPECT_EQ(Engine::ReadFile(Path("b")), "beta");
  EXPECT_EQ(Engine::FolderSyncCount() - syncs, 1u) << "one folder sync for the pass";
}

TEST_F(SaveWriterTest, AFailureIsReportedOnTheGameThreadOnce) {
  Recorder recorder;
  recorder.Open();
  SaveWriter writer(Collect(), recorder.Function());
  writer.Submit(OnePass({{"a", "fail"}, {"b", "fine"}}));
  // Without waiting: the next frame hears of it.
  while (writer.Busy()) std::this_thread::yield();
  EXPECT_TRUE(failures.empty()) << "never on the writer thread";
  // Runs what other threads queued for the game thread; the failure handler is called in here.
  Engine::MainThread::Drain();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "Cannot save a: the disk is full");
  EXPECT_EQ(recorder.written, (std::vector<std::string>{"a=fail", "b=fine"})) << "the other files are still written";
  // A second wait and drain must not report the same failure again.
  writer.Wait();
  Engine::MainThread::Drain();
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(SaveWriterTest, BuffersOfWrittenFilesAreReused) {
  SaveWriter writer(Collect());
  SaveWriter::Pass pass = OnePass({});
  pass.files.push_back({"a", Path("a"), writer.TakeBuffer()});
  pass.files.back().bytes.assign(1000, 'x');
  // Moving a vector keeps its storage, so the address stays valid for the comparison after the
  // pass is handed over.
  const std::uint8_t* storage = pass.files.back().bytes.data();
  writer.Submit(std::move(pass));
  writer.Wait();
  // The buffer comes back empty but with its memory, so a later snapshot of similar size needs no
  // new allocation.
  std::vector<std::uint8_t> again = writer.TakeBuffer();
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(again.data(), storage);
}

}  // namespace
