#pragma once
// Rich-text tags of the engine's text renderers. Every operation returns a
// new string.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math_types.hpp"

namespace Tarnwick::Core::Runtime {

class StringExt {
 public:
  StringExt() = delete;

  static bool IsNullOrEmpty(const std::string* str);
  static bool IsNullOrEmpty(std::string_view str);

  static std::string Bold(std::string_view str);
  static std::string Italic(std::string_view str);
  static std::string Size(std::string_view str, std::int32_t size);
  // "<color=" + color + ">" + str + "</color>".
  static std::string Color(std::string_view str, std::string_view color);
  // The colour as lower-case "#rrggbb".
  static std::string Color(std::string_view str, Engine::Color color);

  static std::string Green(std::string_view str);
  static std::string Red(std::string_view str);
  static std::string Blue(std::string_view str);
  static std::string Yellow(std::string_view str);
  static std::string Magenta(std::string_view str);
  static std::string Orange(std::string_view str);
  static std::string Cyan(std::string_view str);
};

}  // namespace Tarnwick::Core::Runtime
