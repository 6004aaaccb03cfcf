#pragma once
// MS-NRBF, the record format of .NET's BinaryFormatter: the node model, the
// writer and the safe reader.

#include "engine/nrbf/format_error.hpp"
#include "engine/nrbf/model.hpp"
#include "engine/nrbf/reader.hpp"
#include "engine/nrbf/writer.hpp"
