/*
 * Moves save file writes off the calling thread through one queued pass, pending_, guarded by
 * mutex_. Submit merges files and folders into it and wakes the worker, which swaps the whole pass
 * out and writes it without the lock, then returns the byte buffers for TakeBuffer to hand out
 * again. Failure messages travel separately, under their own mutex, until ReportFailures passes
 * them to the handler.
 */
#include "framework/saving/save_writer.hpp"

#include <algorithm>
#include <exception>

#include "engine/main_thread.hpp"

namespace Tarnwick::Saving::Runtime {

namespace {
// Enough for every file of a pass; more would only keep memory nobody uses.
constexpr std::size_t kMostSpareBuffers = 64;
}  // namespace

SaveWriter::SaveWriter(FailureHandler onFailure, WriteFunction write)
    : onFailure_(std::move(onFailure)), write_(std::move(write)) {
  if (!write_) {
    write_ = [](const std::string& path, std::string_view bytes) {
      Engine::WriteFileAtomically(path, bytes, Engine::FolderSync::Later);
    };
  }
}

// The worker quits only when stopping_ is set and nothing is pending, so the join lasts until
// every submitted file was tried.
SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  // Nobody is left to hear of them in a later frame.
  try {
    ReportFailures();
  } catch (...) {
  }
}

std::vector<std::uint8_t> SaveWriter::TakeBuffer() {
  std::lock_guard lock(mutex_);
  if (spare_.empty()) return {};
  std::vector<std::uint8_t> buffer = std::move(spare_.back());
  spare_.pop_back();
  // Clearing drops the old bytes but keeps the capacity, which is the point of reusing the buffer.
  buffer.clear();
  return buffer;
}

void SaveWriter::Submit(Pass pass) {
  if (pass.Empty()) return;
  {
    std::lock_guard lock(mutex_);
    for (File& file : pass.files) {
      // Matching is by path: if a.save waits with 10 bytes and a new pass brings 12, one entry
      // remains with the 12, and the 10-byte buffer becomes spare.
      auto same = std::find_if(pending_.files.begin(), pending_.files.end(),
                               [&](const File& waiting) { return waiting.path == file.path; });
      if (same == pending_.files.end()) {
        pending_.files.push_back(std::move(file));
      } else {
        // The older snapshot was never started: the newer one replaces it.
        std::swap(same->bytes, file.bytes);
        if (spare_.size() < kMostSpareBuffers) spare_.push_back(std::move(file.bytes));
      }
    }
    for (std::string& folder : pass.folders) {
      if (std::find(pending_.folders.begin(), pending_.folders.end(), folder) == pending_.folders.end()) {
        pending_.folders.push_back(std::move(folder));
      }
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

void SaveWriter::Wait() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return pending_.Empty() && !writing_; });
  }
  ReportFailures();
}

bool SaveWriter::Busy() const {
  std::lock_guard lock(mutex_);
  return !pending_.Empty() || writing_;
}

void SaveWriter::ReportFailures() {
  {
    std::lock_guard lock(failures_->mutex);
    // Swapping empties the shared list, so no message is reported twice and the handler runs
    // without the lock.
    reporting_.swap(failures_->messages);
  }
  for (const std::string& message : reporting_) {
    if (onFailure_) onFailure_(message);
  }
  reporting_.clear();
}

void SaveWriter::Run() {
  Pass pass;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !pending_.Empty(); });
    if (pending_.Empty()) return;  // stopping, and everything is written
    std::swap(pass, pending_);
    // Set under the same lock as the swap; otherwise Wait could see an empty queue while this pass
    // is still unwritten.
    writing_ = true;
    lock.unlock();
    WritePass(pass);
    lock.lock();
    for (File& file : pass.files) {
      if (spare_.size() < kMostSpareBuffers) spare_.push_back(std::move(file.bytes));
    }
    // The next swap turns this object into pending_, so anything left in it would be queued again.
    pass.files.clear();
    pass.folders.clear();
    writing_ = false;
    changed_.notify_all();
  }
}

void SaveWriter::WritePass(Pass& pass) {
  bool failed = false;
  const auto fail = [&](std::string message) {
    failed = true;
    std::lock_guard lock(failures_->mutex);
    failures_->messages.push_back(std::move(message));
  };
  for (const File& file : pass.files) {
    try {
      write_(file.path, std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
    } catch (const std::exception& error) {
      // The old file is still whole: the new content never replaced it.
      fail("Cannot save " + file.id + ": " + error.what());
    }
  }
  // Folders come after the files because the default write leaves the folder sync, which makes the
  // renames durable, to this step.
  for (const std::string& folder : pass.folders) {
    try {
      Engine::SyncFolder(folder, "the save folder " + folder);
    } catch (const std::exception& error) {
      fail(std::string("Cannot save: ") + error.what());
    }
  }
  if (!failed) return;
  // Heard of in the next frame; the writer may be gone by then.
  Engine::MainThread::Post([failures = std::weak_ptr<Failures>(failures_), this] {
    if (failures.lock()) ReportFailures();
  });
}

}  // namespace Tarnwick::Saving::Runtime
