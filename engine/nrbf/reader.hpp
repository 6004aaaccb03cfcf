#pragma once
// Reads one MS-NRBF stream into a node graph. The input is untrusted: every
// length, count, id and reference is checked against the bytes and the objects
// the reader has, and anything wrong throws FormatError naming it and its byte
// offset. Time and memory stay linear in the input, within the limits below.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/nrbf/format_error.hpp"
#include "engine/nrbf/model.hpp"

namespace Engine::Nrbf {

// A type as a stream names it. The library is its full name
// ("Tarnwick.Saving.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
// empty for the core library.
struct TypeName {
  std::string library;
  std::string name;
  friend bool operator==(const TypeName&, const TypeName&) = default;
};

// Renames a recorded type before anything else sees it; used for types and
// libraries that were renamed since the file was written.
using TypeBinder = std::function<TypeName(const TypeName& recorded)>;
// Says whether a (bound) class may be read; a refused class is a FormatError.
using TypeFilter = std::function<bool(const TypeName& type)>;

struct ReadLimits {
  int maxDepth = 64;                     // nested inline records (structs in structs)
  std::size_t maxNodes = 1u << 20;       // objects, strings and primitive values made
  std::size_t maxArrayItems = 1u << 20;  // array slots over the whole stream, nulls included
  // Bytes of text and items built from the stream. The reader keeps one string
  // per record, whose buffer the values read from it share.
  std::size_t maxBytes = 64u << 20;
};

struct ReadOptions {
  // Applied to every class record and every class name in member and array
  // types, core-library ones included (with an empty library).
  TypeBinder binder;
  // Asked, after binding, for every class record and for the item class of
  // every array of a class.
  TypeFilter acceptType;
  ReadLimits limits;
};

// The stream must be the whole input: header, records, MessageEnd, and no bytes
// after it. Strings are checked to be UTF-8. Nulls are null NodePtrs.
Document Read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

}  // namespace Engine::Nrbf
