#include "platform/services/call_record.hpp"

#include <algorithm>
#include <fstream>
#include <mutex>

#include "engine/main_thread.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"

namespace Platform::Services {

namespace {

// Arguments kept by the caller stay out of the entry (args is null there)
// until the entry is read.
struct Entry {
  ServiceCall call;
  const nlohmann::ordered_json* shared = nullptr;

  ServiceCall Read() const {
    ServiceCall out = call;
    if (shared) out.args = *shared;
    return out;
  }
};

// Entries made ready before the first call: a run's calls seldom pass them.
constexpr std::size_t kReservedEntries = 1024;

struct Store {
  std::mutex mutex;
  std::vector<Entry> calls;
  std::uint64_t nextSequence = 1;
  std::ofstream file;

  Store() { calls.reserve(kReservedEntries); }

  // Under the lock.
  void Append(Entry entry) {
    ServiceCall& call = entry.call;
    const bool main = Engine::MainThread::IsMainThread();
    call.sequence = nextSequence++;
    call.mainThread = main;
    // The frame counter belongs to the main thread; other threads read it racily, so they leave it 0.
    call.frame = main ? Engine::Time::frameCount() : 0;
    if (file.is_open()) {
      file << entry.Read().ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
      file.flush();
    }
    calls.push_back(std::move(entry));
  }
};

Store& S() {
  static Store s;
  return s;
}

}  // namespace

std::string Mask(std::string_view secret) {
  if (secret.size() <= 8) return "****";
  return "****" + std::string(secret.substr(secret.size() - 4));
}

nlohmann::ordered_json ServiceCall::ToJson() const {
  nlohmann::ordered_json out;
  out["seq"] = sequence;
  out["frame"] = frame;
  out["thread"] = mainThread ? "main" : "other";
  out["client"] = client;
  out["method"] = method;
  nlohmann::ordered_json shown = args;
  for (const std::string& name : secretArgs) {
    auto it = shown.find(name);
    if (it == shown.end()) continue;
    *it = it->is_string() ? nlohmann::ordered_json(Mask(it->get<std::string>())) : nlohmann::ordered_json("****");
  }
  out["args"] = std::move(shown);
  return out;
}

void CallRecord::Add(ServiceCall call) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.Append(Entry{std::move(call), nullptr});
}

void CallRecord::AddShared(std::string_view client, std::string_view method, const nlohmann::ordered_json& args) {
  // Named, args is not made as the empty object (on the heap).
  Entry entry{ServiceCall{.sequence = 0, .frame = 0, .mainThread = true, .client = std::string(client),
                          .method = std::string(method), .args = nullptr, .secretArgs = {}},
              &args};
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.Append(std::move(entry));
}

std::vector<ServiceCall> CallRecord::Calls(std::string_view client) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  std::vector<ServiceCall> out;
  for (const Entry& e : s.calls)
    if (client.empty() || e.call.client == client) out.push_back(e.Read());
  return out;
}

std::vector<ServiceCall> CallRecord::Calls(std::string_view client, std::string_view method) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  std::vector<ServiceCall> out;
  for (const Entry& e : s.calls)
    if (e.call.client == client && e.call.method == method) out.push_back(e.Read());
  return out;
}

std::size_t CallRecord::Count(std::string_view client, std::string_view method) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return static_cast<std::size_t>(std::count_if(s.calls.begin(), s.calls.end(), [&](const Entry& e) {
    return e.call.client == client && e.call.method == method;
  }));
}

bool CallRecord::WriteTo(const std::filesystem::path& file, std::string& error) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  s.file.open(file, std::ios::out | std::ios::trunc);
  if (!s.file) {
    error = "cannot open " + file.string() + " for writing";
    return false;
  }
  return true;
}

void CallRecord::CloseFile() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
}

void CallRecord::Clear() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.calls.clear();
  s.nextSequence = 1;
}

// A test's calls stay in that test; a file sink stays open across resets.
ENGINE_STATIC_RESET(&CallRecord::Clear)

}  // namespace Platform::Services
