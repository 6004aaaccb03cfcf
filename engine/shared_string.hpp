#pragma once
// An immutable text whose copies share one buffer, as managed strings do: a
// text read once and used in many places (a save file referencing one string
// from many slots) is kept once. The empty text holds no buffer.

#include <compare>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class SharedString {
 public:
  SharedString() = default;
  SharedString(std::string text)  // NOLINT: a text converts implicitly
      : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
  SharedString(const char* text) : SharedString(std::string(text)) {}  // NOLINT
  explicit SharedString(std::string_view text) : SharedString(std::string(text)) {}
  // A text whose buffer is owned elsewhere: texts made together (a file's, in
  // one block) are freed together, when the last of them goes.
  explicit SharedString(std::shared_ptr<const std::string> text)
      : text_(text && !text->empty() ? std::move(text) : nullptr) {}

  const std::string& str() const { return text_ ? *text_ : Empty(); }
  operator const std::string&() const { return str(); }  // NOLINT
  operator std::string_view() const { return str(); }    // NOLINT

  std::size_t size() const { return str().size(); }
  bool empty() const { return !text_; }
  const char* c_str() const { return str().c_str(); }
  const char* data() const { return str().data(); }

  // The buffer this copy shares (null when empty): equal for copies of one text.
  const void* buffer() const { return text_.get(); }

  friend bool operator==(const SharedString& a, const SharedString& b) {
    return a.text_ == b.text_ || a.str() == b.str();
  }
  friend bool operator==(const SharedString& a, std::string_view b) { return std::string_view(a.str()) == b; }
  friend bool operator==(const SharedString& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const SharedString& a, const char* b) { return std::string_view(a.str()) == b; }
  friend std::strong_ordering operator<=>(const SharedString& a, const SharedString& b) {
    return a.str().compare(b.str()) <=> 0;
  }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }

  std::shared_ptr<const std::string> text_;
};

}  // namespace Engine

template <>
struct std::hash<Engine::SharedString> {
  std::size_t operator()(const Engine::SharedString& text) const noexcept {
    return std::hash<std::string_view>{}(text.str());
  }
};
