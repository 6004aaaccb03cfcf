/*
 * Builds rich-text markup by plain concatenation, with Wrap joining the pieces for each tag. The
 * named colours go through the Engine::Color overload, which makes a hex string and hands it to
 * the string_view overload. The text is copied as it stands, so calls nest: bold around italic "x"
 * gives "<b><i>x</i></b>".
 */
#include "framework/core/string_ext.hpp"

#include <cctype>

#include "framework/core/color_ext.hpp"

namespace Tarnwick::Core::Runtime {

namespace {

std::string Wrap(std::string_view open, std::string_view value, std::string_view close,
                 std::string_view str, std::string_view end) {
  std::string text;
  // Reserving the exact total lets the five appends run without growing the buffer again.
  text.reserve(open.size() + value.size() + close.size() + str.size() + end.size());
  text.append(open).append(value).append(close).append(str).append(end);
  return text;
}

}  // namespace

bool StringExt::IsNullOrEmpty(const std::string* str) { return str == nullptr || str->empty(); }
bool StringExt::IsNullOrEmpty(std::string_view str) { return str.empty(); }

// Tags without a value leave the second and third pieces empty.
std::string StringExt::Bold(std::string_view str) { return Wrap("<b>", {}, {}, str, "</b>"); }
std::string StringExt::Italic(std::string_view str) { return Wrap("<i>", {}, {}, str, "</i>"); }

std::string StringExt::Size(std::string_view str, std::int32_t size) {
  // The temporary from to_string lives until the full expression ends, so the view into it holds
  // while Wrap copies. Size 20 gives "<size=20>".
  return Wrap("<size=", std::to_string(size), ">", str, "</size>");
}

std::string StringExt::Color(std::string_view str, std::string_view color) {
  return Wrap("<color=", color, ">", str, "</color>");
}

std::string StringExt::Color(std::string_view str, Engine::Color color) {
  std::string hex = ColorExt::ToHexString(color, false);
  // The cast to unsigned char is required: std::tolower is undefined for negative values other
  // than EOF.
  for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Color(str, std::string_view(hex));
}

std::string StringExt::Green(std::string_view str) { return Color(str, Engine::Color(0.f, 1.f, 0.f, 1.f)); }
std::string StringExt::Red(std::string_view str) { return Color(str, Engine::Color(1.f, 0.f, 0.f, 1.f)); }
std::string StringExt::Blue(std::string_view str) { return Color(str, Engine::Color(0.f, 0.f, 1.f, 1.f)); }
std::string StringExt::Yellow(std::string_view str) {
  // The green and blue parts are 235/255 and 4/255, which are eb and 04 in hex.
  return Color(str, Engine::Color(1.f, 0.92156863f, 0.015686275f, 1.f));
}
std::string StringExt::Magenta(std::string_view str) { return Color(str, Engine::Color(1.f, 0.f, 1.f, 1.f)); }
std::string StringExt::Orange(std::string_view str) { return Color(str, Engine::Color(1.f, 0.5f, 0.f, 1.f)); }
std::string StringExt::Cyan(std::string_view str) { return Color(str, Engine::Color(0.f, 1.f, 1.f, 1.f)); }

}  // namespace Tarnwick::Core::Runtime
