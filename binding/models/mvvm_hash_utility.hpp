#pragma once
// A 128-bit summary of a model's member list (GUID texts and names, in
// order), to tell whether typed interfaces generated for the model still
// match it.

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarnwick::MVVM::Runtime {

class DataModel;

// An incremental 128-bit text hash: each Append mixes the text's bytes and
// length into the running state (MurmurHash3 x64-128 rounds seeded with the
// state), so the result depends on every text and on their order. Starts
// all zero.
struct Hash128 {
  std::uint64_t u64_0 = 0;
  std::uint64_t u64_1 = 0;

  void Append(std::string_view text);
  bool IsZero() const { return u64_0 == 0 && u64_1 == 0; }
  // 32 lower-case hexadecimal digits.
  std::string ToString() const;
  friend bool operator==(const Hash128&, const Hash128&) = default;
};

class MVVMHashUtility {
 public:
  // Appends each present member's GUID text, then its name; a missing entry
  // is logged and skipped.
  static Hash128 ScriptGenerationSensitiveHash(const DataModel& model);
};

}  // namespace Tarnwick::MVVM::Runtime
