#pragma once
// The record of every call the game makes to an outside client.
//
// Each stand-in client adds one entry per call: the client's name, the method
// and its arguments as a JSON object. Tests read the entries; the headless
// game also writes them to a file, one JSON line per call, so a run shows what
// each service would have been told. Arguments marked secret (keys, tokens)
// are kept in memory for tests but masked in the file.
//
// Safe from any thread: native listeners call from their own threads.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::Services {

struct ServiceCall {
  std::uint64_t sequence = 0;  // 1, 2, ... in the order of the calls
  std::uint64_t frame = 0;     // the engine frame the call was made in
  bool mainThread = true;
  std::string client;
  std::string method;
  nlohmann::ordered_json args = nlohmann::ordered_json::object();
  std::vector<std::string> secretArgs;  // names of arguments masked in the file

  // {"seq":..,"frame":..,"thread":"main"|"other","client":..,"method":..,"args":{..}}
  // with the secret arguments masked.
  nlohmann::ordered_json ToJson() const;
};

class CallRecord {
 public:
  static void Add(ServiceCall call);
  // A call whose arguments are one of a fixed set the caller keeps for the
  // whole run (a preset's name): recorded without a copy, so a call made in
  // a frame allocates nothing until the reserved entries are used up. Read
  // back like any other.
  static void AddShared(std::string_view client, std::string_view method, const nlohmann::ordered_json& args);

  // The calls so far, of one client or of all when `client` is empty.
  static std::vector<ServiceCall> Calls(std::string_view client = {});
  // Calls of one client's method.
  static std::vector<ServiceCall> Calls(std::string_view client, std::string_view method);
  static std::size_t Count(std::string_view client, std::string_view method);

  // From now on every call is also appended to `file` as one JSON line.
  // Returns false with `error` set when the file cannot be opened.
  static bool WriteTo(const std::filesystem::path& file, std::string& error);
  static void CloseFile();

  static void Clear();
};

// "****" for a short text, else the last four characters after asterisks:
// enough to tell two keys apart, not enough to use one.
std::string Mask(std::string_view secret);

}  // namespace Platform::Services
