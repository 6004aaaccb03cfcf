#pragma once
// The names under which the engine's vector and rotation values are recorded
// in save streams. Surrogates write them as plain members, in this order:
// Vector3 "x", "y", "z" (Single), Vector3Int "x", "y", "z" (Int32),
// Quaternion "x", "y", "z", "w" (Single).

#include <string_view>

namespace Engine::Nrbf {

inline constexpr std::string_view kEngineLibrary = "Engine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kVector3TypeName = "Engine.Vector3";
inline constexpr std::string_view kVector3IntTypeName = "Engine.Vector3Int";
inline constexpr std::string_view kQuaternionTypeName = "Engine.Quaternion";

}  // namespace Engine::Nrbf
