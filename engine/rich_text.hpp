#pragma once
// The rich-text tags of log lines and labels (<b>, <i>, <color=...>,
// <size=...> and their closing tags), as the console shows them: rendered
// as terminal colours and bold on a terminal, stripped elsewhere. Anything
// else between angle brackets is plain text.

#include <string>
#include <string_view>

namespace Engine::RichText {

// The text without its tags.
std::string Strip(std::string_view text);
// The text with its tags as ANSI escape sequences: bold, italic and 24-bit
// colours; size tags are dropped. Styles end with the text.
std::string ToAnsi(std::string_view text);

}  // namespace Engine::RichText
