#pragma once
// What the serializer's graph path and its streamed path for files of entries
// (entries_codec) must agree on. Not for use outside framework/saving/.

#include <optional>
#include <string_view>

#include "engine/nrbf/model.hpp"
#include "engine/type_info.hpp"

namespace Tarnwick::Saving::Runtime::SerializerDetail {

inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kCoreLibrary =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The stream's primitive for a field kind, if it is one.
std::optional<Engine::Nrbf::PrimitiveType> PrimitiveOf(Engine::TypeKind kind);
// The in-memory type of a primitive; none for the ones values cannot hold.
const Engine::TypeInfo* TypeOfPrimitive(Engine::Nrbf::PrimitiveType type);
bool IsListName(std::string_view name);

}  // namespace Tarnwick::Saving::Runtime::SerializerDetail
