/*
 * Turns tagged text into plain text or terminal escapes. Both public functions run the same walk,
 * which asks at each '<' whether a tag starts there and hands text runs and tags to callbacks in
 * order. Strip keeps just the runs; ToAnsi also keeps counts of open styles and a stack of
 * colours, and writes the whole style again after a tag that may change it.
 */
#include "engine/rich_text.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace Engine::RichText {

namespace {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct NamedColor {
  std::string_view name;
  Rgb rgb;
};

// The size must equal the number of entries: a spare element would have an empty name, which an
// empty quoted value would match.
constexpr std::array<NamedColor, 22> kNamedColors = {{
    {"aqua", {0x00, 0xff, 0xff}},    {"black", {0x00, 0x00, 0x00}},  {"blue", {0x00, 0x00, 0xff}},
    {"brown", {0xa5, 0x2a, 0x2a}},   {"cyan", {0x00, 0xff, 0xff}},   {"darkblue", {0x00, 0x00, 0xa0}},
    {"fuchsia", {0xff, 0x00, 0xff}}, {"green", {0x00, 0x80, 0x00}},  {"grey", {0x80, 0x80, 0x80}},
    {"lightblue", {0xad, 0xd8, 0xe6}}, {"lime", {0x00, 0xff, 0x00}}, {"magenta", {0xff, 0x00, 0xff}},
    {"maroon", {0x80, 0x00, 0x00}},  {"navy", {0x00, 0x00, 0x80}},   {"olive", {0x80, 0x80, 0x00}},
    {"orange", {0xff, 0xa5, 0x00}},  {"purple", {0x80, 0x00, 0x80}}, {"red", {0xff, 0x00, 0x00}},
    {"silver", {0xc0, 0xc0, 0xc0}},  {"teal", {0x00, 0x80, 0x80}},   {"white", {0xff, 0xff, 0xff}},
    {"yellow", {0xff, 0xff, 0x00}},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A colour name or #RRGGBB / #RRGGBBAA (alpha ignored); none when unknown.
std::optional<Rgb> ParseColor(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (!value.empty() && value.front() == '#') {
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    std::uint8_t channels[3];
    for (std::size_t i = 0; i < 3; ++i) {
      const int high = HexDigit(value[2 * i]), low = HexDigit(value[2 * i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      // For #ff8000 the channels are 15 * 16 + 15 = 255, 8 * 16 + 0 = 128 and 0.
      channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Rgb{channels[0], channels[1], channels[2]};
  }
  for (const NamedColor& named : kNamedColors)
    if (named.name == value) return named.rgb;
  return std::nullopt;
}

enum class TagKind { OpenBold, CloseBold, OpenItalic, CloseItalic, OpenColor, CloseColor, OpenSize, CloseSize };

struct Tag {
  TagKind kind;
  std::optional<Rgb> color;  // for OpenColor; none for an unknown colour
  std::size_t length = 0;    // from '<' to '>' inclusive
};

// The tag starting at text[at] ('<'), when it is one.
std::optional<Tag> TagAt(std::string_view text, std::size_t at) {
  const std::size_t close = text.find('>', at + 1);
  if (close == std::string_view::npos) return std::nullopt;
  // For a bold tag at 0, close is 2, so inside is the single character b and length is 3. Names
  // must match exactly, in lower case and without spaces.
  const std::string_view inside = text.substr(at + 1, close - at - 1);
  const std::size_t length = close - at + 1;
  if (inside == "b") return Tag{TagKind::OpenBold, {}, length};
  if (inside == "/b") return Tag{TagKind::CloseBold, {}, length};
  if (inside == "i") return Tag{TagKind::OpenItalic, {}, length};
  if (inside == "/i") return Tag{TagKind::CloseItalic, {}, length};
  if (inside == "/color") return Tag{TagKind::CloseColor, {}, length};
  if (inside == "/size") return Tag{TagKind::CloseSize, {}, length};
  // A color= with nothing after it is no tag and stays in the text; an unknown colour still makes
  // a tag, with color unset.
  if (inside.starts_with("color=") && inside.size() > 6) return Tag{TagKind::OpenColor, ParseColor(inside.substr(6)), length};
  if (inside.starts_with("size=") && inside.size() > 5) return Tag{TagKind::OpenSize, {}, length};
  return std::nullopt;
}

// Walks the text, handing plain runs and tags to the callbacks.
template <typename OnText, typename OnTag>
void Walk(std::string_view text, OnText&& onText, OnTag&& onTag) {
  std::size_t start = 0;
  for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i)) {
    const std::optional<Tag> tag = TagAt(text, i);
    // start stays put, so the rejected '<' becomes part of the next run. With a stray '<' at 2 and
    // a bold tag at 6, the first run is characters 0 to 5 and start becomes 9.
    if (!tag) {
      ++i;
      continue;
    }
    onText(text.substr(start, i - start));
    onTag(*tag);
    i += tag->length;
    start = i;
  }
  onText(text.substr(start));
}

}  // namespace

std::string Strip(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Walk(text, [&](std::string_view run) { out.append(run); }, [](const Tag&) {});
  return out;
}

std::string ToAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 32);
  int bold = 0, italic = 0;
  std::vector<std::optional<Rgb>> colors;
  auto apply = [&] {
    // Start from a full reset and add back what is still open, since tags may overlap: bold on,
    // italic on, bold off must leave italic alone.
    out += "\x1b[0m";
    if (bold > 0) out += "\x1b[1m";
    if (italic > 0) out += "\x1b[3m";
    // The innermost known colour.
    for (auto it = colors.rbegin(); it != colors.rend(); ++it)
      if (*it) {
        out += fmt::format("\x1b[38;2;{};{};{}m", (*it)->r, (*it)->g, (*it)->b);
        break;
      }
  };
  Walk(
      text, [&](std::string_view run) { out.append(run); },
      [&](const Tag& tag) {
        switch (tag.kind) {
          case TagKind::OpenBold: ++bold; break;
          // A closing tag without an opening one must not take the count below zero, or the next
          // opening tag would have no effect.
          case TagKind::CloseBold: if (bold > 0) --bold; break;
          case TagKind::OpenItalic: ++italic; break;
          case TagKind::CloseItalic: if (italic > 0) --italic; break;
          // An unknown colour is pushed as empty so that its closing tag pops it and not the
          // colour around it; apply skips it and shows the outer one.
          case TagKind::OpenColor: colors.push_back(tag.color); break;
          case TagKind::CloseColor: if (!colors.empty()) colors.pop_back(); break;
          case TagKind::OpenSize:
          case TagKind::CloseSize: return;
        }
        apply();
      });
  // When the last tag closed everything, apply has already ended on a reset, so one is added just
  // for styles left open.
  if (bold > 0 || italic > 0 || !colors.empty()) out += "\x1b[0m";
  return out;
}

}  // namespace Engine::RichText
