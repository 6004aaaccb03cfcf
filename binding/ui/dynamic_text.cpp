/*
 * Splits a template into fixed text and value blocks and joins them again whenever a value changes
 * the output. The constructor lays the blocks out in text order. SetBlockValue then stores a
 * string, or for a number block gives its Lerper a new target, but does not rebuild: Update() must
 * follow, as it does in SetBlocksValues. Update(float) advances the lerpers and calls Update()
 * only if one of them moved. Values become text through TextOf, and numbers through NumberOf with
 * ParseNumber as the fallback.
 */
#include "binding/ui/dynamic_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/errors.hpp"

namespace Tarnwick::MVVM::Runtime {

namespace {

std::string Utf8(char16_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00E9 becomes 0xC3 0xA9: 0xE9 >> 6 is 3, and 0xE9 & 0x3F is 0x29.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

// The value's own text form; none for an empty value.
struct TextVisitor {
  // No text ends as an empty string in a text block, but as a FormatError from ParseNumber in a
  // number block.
  std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
  std::optional<std::string> operator()(bool b) const { return std::string(b ? "True" : "False"); }
  std::optional<std::string> operator()(char16_t c) const { return Utf8(c); }
  std::optional<std::string> operator()(float f) const { return NumbersFormatter::General(f); }
  std::optional<std::string> operator()(double d) const { return NumbersFormatter::FormatDefault(d, 15); }
  std::optional<std::string> operator()(const std::string& s) const { return s; }
  std::optional<std::string> operator()(const Engine::EnumValue& e) const {
    if (e.type)
      if (const std::string* name = e.type->EnumName(e.value)) return *name;
    // Reached without type information or when the type has no name for the value, so the number
    // is shown.
    return std::to_string(e.value);
  }
  std::optional<std::string> operator()(const Engine::ObjectRefValue& r) const {
    const Engine::Object* o = r.target.Get();
    if (!o) return std::nullopt;
    return o->name() + " (" + o->GetType().fullName + ")";
  }
  std::optional<std::string> operator()(const Engine::InstanceValue& i) const {
    if (!i.pointer) return std::nullopt;
    return i.type ? i.type->fullName : std::string();
  }
  std::optional<std::string> operator()(const std::shared_ptr<Engine::ArrayValue>&) const { return type; }
  std::optional<std::string> operator()(const std::shared_ptr<Engine::RecordValue>&) const { return type; }
  // The exact bool and char16_t overloads win over this template, so true shows as True and not as
  // 1.
  template <typename I>
    requires std::is_integral_v<I>
  std::optional<std::string> operator()(I i) const {
    return std::to_string(i);
  }
  // Filled by TextOf before the visit, because arrays and records are shown by their type name
  // alone.
  std::string type;
};

std::optional<std::string> TextOf(const Engine::Value& value) {
  return std::visit(TextVisitor{value.TypeName()}, value.storage());
}

// A shown value that selects its own text: engine objects implementing the
// selector.
const IDynamicTextStringSelector* SelectorOf(const Engine::Value& value) {
  if (!value.IsObjectRef()) return nullptr;
  return dynamic_cast<const IDynamicTextStringSelector*>(value.As<Engine::ObjectRefValue>().target.Get());
}

// A number's value as its text form reads back: a float through its
// shortest round-trip text (0.1f shows 0.1, not its binary expansion), a
// double or an integer as it is, which is what its text parses to. None
// for other values, which go through their text.
std::optional<double> NumberOf(const Engine::Value& value) {
  return std::visit(
      [](const auto& v) -> std::optional<double> {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, float>) {
          if (!std::isfinite(v)) return static_cast<double>(v);
          char buffer[32];
          // The shortest form of a float fits easily in 32 characters, so the conversion cannot
          // run out of room.
          const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
          double shown = 0;
          std::from_chars(buffer, written.ptr, shown);
          return shown;
        } else if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool> && !std::is_same_v<V, char16_t>) {
          return static_cast<double>(v);
        } else {
          // A bool or char16_t lands here too: the character 7 goes on to parse as 7, while the
          // text True is refused by ParseNumber.
          return std::nullopt;
        }
      },
      value.storage());
}

// A number text in the player's culture: optional sign, digits with ","
// group separators, "." and decimals, an exponent; spaces around it.
double ParseNumber(const std::optional<std::string>& text) {
  if (!text) throw Engine::FormatError("Value cannot be null. (Parameter 's')");
  std::string clean;
  std::size_t begin = text->find_first_not_of(" \t\r\n");
  std::size_t end = text->find_last_not_of(" \t\r\n");
  // Blank text finds no first character, so clean stays empty and is rejected below. Commas are
  // dropped wherever they stand: 1,234.5 becomes 1234.5.
  if (begin != std::string::npos)
    for (std::size_t i = begin; i <= end; ++i)
      if ((*text)[i] != ',') clean.push_back((*text)[i]);
  const char* first = clean.data();
  const char* last = clean.data() + clean.size();
  // from_chars does not accept a leading plus sign.
  if (first != last && *first == '+') ++first;
  double value = 0;
  const auto result = std::from_chars(first, last, value);
  // The pointer must reach the end, so 12px is refused instead of being read as 12. An
  // out-of-range number such as 1e999 fails through the error code.
  if (clean.empty() || result.ec != std::errc() || result.ptr != last) {
    if (clean == "NaN") return std::nan("");
    if (clean == "Infinity") return INFINITY;
    if (clean == "-Infinity") return -INFINITY;
    throw Engine::FormatError("The input string '" + *text + "' was not in a correct format.");
  }
  return value;
}

}  // namespace

// --- Lerper -------------------------------------------------------------------

void DynamicText::Lerper::SetTargetValue(double value) {
  _elapsedTime = 0.f;
  // The ramp starts from the value now held, so a new target set halfway through continues without
  // a jump back.
  _start = Current;
  _target = value;
  Update(0.f);
  // In these cases Update returns before it touches Current, so the target has to be assigned
  // here.
  if (!_smooth || _lerpSettings.smoothTime <= 0.f) Current = value;
}

void DynamicText::Lerper::Complete() {
  Current = _target;
  // Marks the ramp as finished; otherwise the next Update would compute a value between _start and
  // _target again.
  _elapsedTime = _smooth ? _lerpSettings.smoothTime : 0.f;
}

// Returns true only when Current was written, which is how DynamicText::Update(float) decides
// whether to rebuild the text.
bool DynamicText::Lerper::Update(float delta) {
  if (!_smooth) return false;
  const float smoothTime = _lerpSettings.smoothTime;
  if (_elapsedTime >= smoothTime) return false;
  _elapsedTime += delta;
  const float t = smoothTime == 0.f ? 0.f : std::clamp(_elapsedTime / smoothTime, 0.f, 1.f);
  // The curve's result is clamped as well, so an ease that overshoots 1 holds at the target
  // instead of passing it.
  const float e = std::clamp(_lerpSettings.smoothEase.Evaluate(t), 0.f, 1.f);
  // From 0 to 100 over 2 seconds with a linear ease, a first delta of 0.5 gives t = 0.25 and a
  // candidate of 25.
  const double candidate = _start + (_target - _start) * static_cast<double>(e);
  const float step = std::pow(0.1f, static_cast<float>(MaxDigitsAfterPoint));
  // With two digits after the point the step is 0.01, and smaller moves are held back until they
  // add up, which saves rebuilds that would barely show. The time test lets the last step through
  // however small it is, so the ramp does not stop just short of its end.
  if (std::fabs(candidate - Current) > static_cast<double>(step) || _elapsedTime >= smoothTime) {
    Current = candidate;
    return true;
  }
  return false;
}

// --- DynamicText ----------------------------------------------------------------

DynamicText::DynamicText(std::string_view text, std::span<const TextBlockDefenition> definitions,
                         const LerpSettings& lerpSettings, std::shared_ptr<const NumbersFormatter> formatter)
    : _lerpSettings(lerpSettings) {
  struct Found {
    std::size_t position;
    std::size_t length;
    // Read only for the overlap message; blocks take their settings by order of position.
    std::size_t definition;
  };
  std::vector<Found> found;
  found.reserve(definitions.size());
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    const TextBlockDefenition& d = definitions[i];
    if (d.digitsAfterPoint < 0 || d.digitsAfterPoint > 15)
      throw Engine::ArgumentOutOfRangeError("Wildcart " + d.wildcart + ": digits after the point must lie in 0 to 15, not " +
                                            std::to_string(d.digitsAfterPoint));
    const std::size_t position = text.find(d.wildcart);
    if (position == std::string_view::npos) throw Engine::ArgumentError("Wildcart " + d.wildcart + " not defined");
    found.push_back({position, d.wildcart.size(), i});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.position < b.position; });
  // Each wildcard must own its stretch of the template.
  for (std::size_t k = 1; k < found.size(); ++k) {
    const Found& previous = found[k - 1];
    const Found& current = found[k];
    // A wildcard at 4 with length 3 conflicts with one at 6, while one at 7 merely touches it and
    // is allowed. The equality test also catches empty wildcards, whose length of 0 would slip
    // past the first test.
    if (current.position < previous.position + previous.length || current.position == previous.position)
      throw Engine::ArgumentError(fmt::format("Wildcart {0} overlaps wildcart {1}: each wildcard must occur once",
                                              definitions[current.definition].wildcart,
                                              definitions[previous.definition].wildcart));
  }

  // Each wildcard brings at most itself and one fixed stretch before it, and one more stretch may
  // follow the last.
  _textBlocks.reserve(found.size() * 2 + 1);
  _dynamicBlockToIndex.reserve(found.size());
  std::size_t cursor = 0;
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (found[k].position > cursor) {
      TextBlock block;
      block._value = std::string(text.substr(cursor, found[k].position - cursor));
      _textBlocks.push_back(std::move(block));
    }
    // The k-th wildcard by position takes the k-th definition as given.
    const TextBlockDefenition& d = definitions[k];
    TextBlock block;
    block.IsDynamic = true;
    if (d.isNumber) {
      block.IsNumber = true;
      block.NumberLerper = std::make_unique<Lerper>(_lerpSettings, d.digitsAfterPoint, d.smooth);
      block.Formatter = formatter;
    }
    // The template {0}/{1} hp gives the blocks {0}, /, {1} and hp with its leading space, so this
    // list holds 0 and 2, and callers address the two values as 0 and 1.
    _dynamicBlockToIndex.push_back(_textBlocks.size());
    _textBlocks.push_back(std::move(block));
    cursor = found[k].position + found[k].length;
  }
  if (cursor < text.size()) {
    TextBlock block;
    block._value = std::string(text.substr(cursor));
    _textBlocks.push_back(std::move(block));
  }
}

DynamicText::TextBlock& DynamicText::Block(std::int32_t dynamicBlock) {
  if (dynamicBlock < 0 || static_cast<std::size_t>(dynamicBlock) >= _dynamicBlockToIndex.size())
    throw Engine::KeyNotFoundError(fmt::format("The given key '{0}' was not present in the dictionary.", dynamicBlock));
  return _textBlocks[_dynamicBlockToIndex[static_cast<std::size_t>(dynamicBlock)]];
}

void DynamicText::SetBlockValue(std::int32_t dynamicBlock, const Engine::Value& value, bool immediate) {
  TextBlock& block = Block(dynamicBlock);
  std::optional<std::string> text;
  const IDynamicTextStringSelector* selector = SelectorOf(value);
  // The selector's string replaces the object's own text in both kinds of block; a number block
  // parses it.
  if (selector) text = selector->GetTextApplicatorString();
  if (block.IsNumber) {
    // The value's text form, parsed; numbers skip the text they would make.
    const std::optional<double> direct = selector ? std::nullopt : NumberOf(value);
    // Resolved before the lerper is touched, so a text that fails to parse leaves the earlier
    // target in place.
    const double number = direct ? *direct : ParseNumber(selector ? text : TextOf(value));
    block.NumberLerper->SetTargetValue(number);
    if (immediate) block.NumberLerper->Complete();
    return;
  }
  if (!selector) text = TextOf(value);
  block._value = text ? std::move(*text) : std::string();
}

void DynamicText::SetBlocksValues(std::span<const Engine::Value> values) {
  // Checked up front, so a wrong count changes no block.
  if (values.size() != _dynamicBlockToIndex.size())
    throw Engine::InvalidOperationError(fmt::format("DynamicText initialized with {0} dynamic blocks, but updated with {1}",
                                                    _dynamicBlockToIndex.size(), values.size()));
  // Passing false leaves smooth number blocks to ramp in later Update(float) calls; the other
  // blocks show their new values in the rebuild below.
  for (std::size_t k = 0; k < values.size(); ++k) SetBlockValue(static_cast<std::int32_t>(k), values[k], false);
  Update();
}

void DynamicText::Update() {
  _stringBuilder.clear();
  for (const TextBlock& block : _textBlocks) {
    if (block.IsNumber) {
      // Without a formatter the default number form is used, so SetFormatter with null returns to
      // it.
      _stringBuilder += block.Formatter ? block.Formatter->Format(block.NumberLerper->Current,
                                                                  block.NumberLerper->MaxDigitsAfterPoint)
                                        : NumbersFormatter::FormatDefault(block.NumberLerper->Current,
                                                                          block.NumberLerper->MaxDigitsAfterPoint);
    } else {
      _stringBuilder += block._value;
    }
  }
  _output.assign(_stringBuilder);
  // Raised once _output is complete, and even when the new text equals the previous one.
  Changed.Raise();
}

void DynamicText::Update(float delta) {
  bool changed = false;
  for (std::size_t index : _dynamicBlockToIndex) {
    TextBlock& block = _textBlocks[index];
    // The loop does not stop at the first change, because each number block must receive this
    // delta or its ramp would fall behind.
    if (block.IsNumber && block.NumberLerper->Update(delta)) changed = true;
  }
  if (changed) Update();
}

// Shows only from the next rebuild on; the current output is left as it is.
void DynamicText::SetFormatter(std::shared_ptr<const NumbersFormatter> formatter) {
  for (TextBlock& block : _textBlocks)
    if (block.IsNumber) block.Formatter = formatter;
}

}  // namespace Tarnwick::MVVM::Runtime
