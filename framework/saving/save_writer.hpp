#pragma once
// Writes save files on a thread of its own, so that the fsyncs of an
// automatic save never hold up a frame. The game thread serializes each file
// (the bytes are the snapshot: nothing the writer touches is shared with the
// game) and hands the pass over; the writer replaces every file atomically
// and syncs each folder once for the pass. A crash mid-write leaves each file
// with its old or its new content.
//
// A pass handed over while an earlier one still waits joins it: a newer
// snapshot of the same file replaces the older one, which was never started.
// Failures are reported on the game thread (logged "SaveSystem: Cannot save
// <id>: <reason>" and counted): in the next frame, or at once by Wait.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/application.hpp"

namespace Tarnwick::Saving::Runtime {

class SaveWriter {
 public:
  struct File {
    std::string id;  // for messages
    std::string path;
    std::vector<std::uint8_t> bytes;
  };
  struct Pass {
    std::vector<File> files;
    std::vector<std::string> folders;  // synced once each after the files
    bool Empty() const { return files.empty() && folders.empty(); }
  };
  // Writes one file; the folder is synced by the pass. Throws on failure.
  using WriteFunction = std::function<void(const std::string& path, std::string_view bytes)>;
  // Called on the game thread for each failure reported.
  using FailureHandler = std::function<void(const std::string& message)>;

  explicit SaveWriter(FailureHandler onFailure, WriteFunction write = {});
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;
  // Writes whatever was handed over, then stops the thread.
  ~SaveWriter();

  // A buffer to serialize a file into, from the storage of files written
  // before, so that a steady autosave reuses its memory.
  std::vector<std::uint8_t> TakeBuffer();
  // Hands the pass to the writer and returns at once; the thread starts on
  // the first pass.
  void Submit(Pass pass);
  // Blocks until every pass handed over is on disk or failed, then reports
  // the failures. Game thread only.
  void Wait();
  // Whether a pass waits or is being written.
  bool Busy() const;
  // Reports the failures found so far. Game thread only.
  void ReportFailures();

 private:
  struct Failures {
    std::mutex mutex;
    std::vector<std::string> messages;
  };

  void Run();
  void WritePass(Pass& pass);

  FailureHandler onFailure_;
  WriteFunction write_;
  std::shared_ptr<Failures> failures_ = std::make_shared<Failures>();
  std::vector<std::string> reporting_;  // reused by ReportFailures

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Pass pending_;
  bool writing_ = false;
  bool stopping_ = false;
  std::vector<std::vector<std::uint8_t>> spare_;  // buffers of written files
  std::thread thread_;
};

}  // namespace Tarnwick::Saving::Runtime
