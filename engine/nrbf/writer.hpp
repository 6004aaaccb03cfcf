#pragma once
// Writes a node graph as one MS-NRBF stream, record by record in the order
// BinaryFormatter writes them, so that a real BinaryFormatter reads it back:
// header, the root object, then every referenced object breadth-first,
// libraries just before their first use, full metadata for the first instance
// of a class and ClassWithId after it, MessageEnd.

#include <cstdint>
#include <vector>

#include "engine/nrbf/model.hpp"

namespace Engine::Nrbf {

// The root must be a class instance, an array or a string. A graph the stream
// cannot hold (a value that does not fit its declared type, a count of values
// unlike the class's members, malformed UTF-8, a struct nested in itself)
// throws std::invalid_argument and writes nothing usable.
std::vector<std::uint8_t> Write(const NodePtr& root);
// The same into a caller's buffer, which is cleared first (its storage is reused).
void Write(const NodePtr& root, std::vector<std::uint8_t>& out);

}  // namespace Engine::Nrbf
