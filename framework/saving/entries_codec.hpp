#pragma once
// Files of key/value entries streamed straight between the entries and the
// bytes, without a node graph: the writer emits records into the caller's
// buffer as the graph writer would order them, the reader parses the records
// in place (texts stay views into the input until a value needs its own) and
// decodes the values into the entries.
//
// Both cover the values saves hold most: null, numbers, flags, characters,
// texts, and arrays and lists of numbers or texts. Anything else, and anything
// unusual in a file (a record the graph reader might refuse, a count beyond
// the read limits), makes them return false without a word: the serializer's
// graph path then does the work and gives the value or the error. So a stream
// either comes out byte for byte as the graph path writes it, or not at all;
// and a file reads as the graph path reads it, or goes that way.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/nrbf/reader.hpp"

namespace Tarnwick::Saving::Runtime {

struct AdaptableSaveEntry;
class DefaultSerializationBinder;

namespace EntriesCodec {

// Writes the entries into out (cleared first, its storage reused). False when
// a value is outside what the stream writes directly; out is then garbage.
bool TryWrite(const std::vector<AdaptableSaveEntry>& entries, std::vector<std::uint8_t>& out);

// Reads a file of entries into out (cleared first). The binder, when there is
// one, renames the recorded types as the graph reader does. False when the
// file is not one this reader takes whole; out is then garbage.
bool TryRead(std::span<const std::uint8_t> bytes, const DefaultSerializationBinder* binder,
             const Engine::Nrbf::ReadLimits& limits, std::vector<AdaptableSaveEntry>& out);

}  // namespace EntriesCodec
}  // namespace Tarnwick::Saving::Runtime
