/*
 * Folds a model's member GUIDs and names into one 128-bit value. ScriptGenerationSensitiveHash
 * walks the model and feeds each text to Append, which takes the running state as its seed, mixes
 * in 16-byte blocks and then the tail, and stores the result for the next call.
 */
#include "binding/models/mvvm_hash_utility.hpp"

#include <cstring>

#include <fmt/format.h>

#include "binding/models/data_model.hpp"
#include "engine/hash.hpp"
#include "engine/log.hpp"

namespace Tarnwick::MVVM::Runtime {

namespace {
constexpr std::uint64_t kC1 = 0x87c37b91114253d5ull;
constexpr std::uint64_t kC2 = 0x4cf5ad432745937full;

std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

std::uint64_t Load(const unsigned char* p, std::size_t n) {
  std::uint64_t v = 0;
  // Byte 0 lands in the lowest bits whatever the machine's byte order: the bytes 0x01 0x02 load as
  // 0x0201. n must not exceed 8, or the shift would pass the word's width.
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

void MixK1(std::uint64_t& h1, std::uint64_t k1) {
  k1 *= kC1;
  k1 = Rotl(k1, 31);
  k1 *= kC2;
  h1 ^= k1;
}
void MixK2(std::uint64_t& h2, std::uint64_t k2) {
  k2 *= kC2;
  k2 = Rotl(k2, 33);
  k2 *= kC1;
  h2 ^= k2;
}
}  // namespace

void Hash128::Append(std::string_view text) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t length = text.size();
  std::uint64_t h1 = u64_0, h2 = u64_1;
  std::size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    MixK1(h1, Load(data + i, 8));
    h1 = Rotl(h1, 27);
    h1 += h2;
    h1 = h1 * 5 + 0x52dce729;
    MixK2(h2, Load(data + i + 8, 8));
    h2 = Rotl(h2, 31);
    h2 += h1;
    h2 = h2 * 5 + 0x38495ab5;
  }
  const std::size_t tail = length - i;
  // For 27 bytes the loop takes 16 and leaves 11: 3 go into h2 and 8 into h1. A tail of 8 or less
  // leaves h2 out.
  if (tail > 8) MixK2(h2, Load(data + i + 8, tail - 8));
  if (tail > 0) MixK1(h1, Load(data + i, tail < 8 ? tail : 8));
  // The length keeps "ab" + "c" apart from "a" + "bc".
  h1 ^= length;
  h2 ^= length;
  h1 += h2;
  h2 += h1;
  h1 = Engine::HashMix64(h1);
  h2 = Engine::HashMix64(h2);
  h1 += h2;
  h2 += h1;
  u64_0 = h1;
  u64_1 = h2;
}

std::string Hash128::ToString() const { return fmt::format("{:016x}{:016x}", u64_0, u64_1); }

Hash128 MVVMHashUtility::ScriptGenerationSensitiveHash(const DataModel& model) {
  Hash128 hash;
  std::size_t index = 0;
  for (const auto& member : model) {
    if (member) {
      hash.Append(member->GUID());
      hash.Append(member->name());
    } else {
      Engine::Debug::LogError(fmt::format("Member on index {0} is missing in model {1}", index, model.ToString()));
    }
    // Counts missing entries too, so the logged index is the entry's position in the model.
    ++index;
  }
  return hash;
}

}  // namespace Tarnwick::MVVM::Runtime
