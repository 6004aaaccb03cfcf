/*
 * Turns delimited text into a positional list of typed values, checks it against a signature, and
 * answers level, placement and offer questions from such lists. The parameter classes fix their
 * signature in the constructor; Parse then splits the text, reads each piece as a number first,
 * then as a boolean, then as text, and asks the descriptor whether the type fits. The low-level
 * readers report failure by an empty optional, while the list itself throws ParamListError. The
 * vectors of values and types run in parallel and must change together.
 */
#include "integrations/game/typed_param_list.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "integrations/game/integration_texts.hpp"

namespace Game::Scripts::Integrations {

std::string_view TypeName(ParamType type) {
  switch (type) {
    case ParamType::Int: return "Int32";
    case ParamType::Bool: return "Boolean";
    case ParamType::Float: return "Single";
    case ParamType::String: return "String";
    case ParamType::Curve: return "AnimationCurve";
    case ParamType::None: break;
  }
  return "None";
}

// The case numbers are the positions of the alternatives in ParamValue, so reordering those means
// changing this switch too. A variant left without a value reports an index outside these cases
// and gives None.
ParamType TypeOf(const ParamValue& value) {
  switch (value.index()) {
    case 0: return ParamType::Int;
    case 1: return ParamType::Bool;
    case 2: return ParamType::Float;
    case 3: return ParamType::String;
    case 4: return ParamType::Curve;
    default: return ParamType::None;
  }
}

namespace {

// The cast matters: passing a negative char to the cctype functions is undefined behaviour.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool AllDigits(std::string_view text, bool hex) {
  // Refusing empty text here is what makes a bare "0x" or a lone sign fail in ReadInt.
  if (text.empty()) return false;
  for (char c : text)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)))) return false;
  return true;
}

// Decimal with an optional sign, or up to eight hexadecimal digits after
// "#", "0x" or "&h" read as the 32-bit pattern (so "0xFFFFFFFF" is -1).
std::optional<std::int32_t> ReadInt(std::string_view text) {
  text = Trim(text);
  for (std::string_view prefix : {std::string_view("#"), std::string_view("0x"), std::string_view("&h")}) {
    if (!StartsWithIgnoreCase(text, prefix)) continue;
    std::string_view digits = text.substr(prefix.size());
    // Eight hexadecimal digits fill 32 bits exactly, so the conversion below cannot overflow and
    // its result needs no check. A ninth digit is refused even if it is a leading zero.
    if (!AllDigits(digits, true) || digits.size() > 8) return std::nullopt;
    std::uint32_t bits = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
    return static_cast<std::int32_t>(bits);
  }
  bool negative = false;
  // The sign is read after the prefixes were tried, so "-0x10" matches no prefix and then fails
  // the decimal digit test.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!AllDigits(text, false)) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : text) {
    magnitude = magnitude * 10 + (c - '0');
    // Testing after each digit keeps the 64-bit total from overflowing on long input. The bound is
    // one above the largest int32 because the sign is applied later: "-2147483648" is valid, while
    // "2147483648" passes here and is refused below.
    if (magnitude > 2147483648LL) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// [sign] digits [. digits] | [sign] . digits, then an optional exponent.
std::optional<float> ReadFloat(std::string_view text) {
  text = Trim(text);
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  std::size_t i = 0;
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) ++i, ++intDigits;
  if (i < body.size() && body[i] == Texts::DecimalSeparator) {
    ++i;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) ++i, ++fracDigits;
  }
  // Digits on one side of the separator are enough, so "5" followed by a bare separator is
  // accepted, but a separator alone is not.
  if (intDigits + fracDigits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  // Anything left over, such as a unit after the number, makes the whole text fail instead of
  // being cut off.
  if (i != body.size()) return std::nullopt;
  // from_chars takes no leading '+'.
  std::string_view number = text.front() == '+' ? text.substr(1) : text;
  float value = 0.f;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The grammar check above does not limit the size, so "1e99" gets this far and is refused here
  // as out of range for a float.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

const std::string& ParamValueReader::SupportedTypesString() {
  static const std::string text = fmt::format("{},{},{},{},{}", TypeName(ParamType::Int), TypeName(ParamType::Bool),
                                              TypeName(ParamType::Float), TypeName(ParamType::String),
                                              TypeName(ParamType::Curve));
  return text;
}

// Clears the result first, so a failed call never leaves an earlier value in it. Numbers and
// booleans ignore surrounding blanks, text is taken unchanged and succeeds even when empty, and
// Curve and None have no text form and fail.
bool ParamValueReader::TryParse(ParamType type, std::string_view text, std::optional<ParamValue>& result,
                                bool logError) {
  result.reset();
  switch (type) {
    case ParamType::Int:
      if (auto v = ReadInt(text)) result = *v;
      break;
    case ParamType::Float:
      if (auto v = ReadFloat(text)) result = *v;
      break;
    case ParamType::Bool: {
      const std::string_view t = Trim(text);
      if (EqualsIgnoreCase(t, "true")) result = true;
      else if (EqualsIgnoreCase(t, "false")) result = false;
      break;
    }
    case ParamType::String: result = std::string(text); break;
    case ParamType::Curve:
    case ParamType::None: break;
  }
  if (!result && logError)
    Engine::Debug::LogError(fmt::format("{}: \"{}\" as {}", Texts::ValueParseError, text, TypeName(type)));
  return result.has_value();
}

// An index outside the signature gives a shared empty entry instead of an error. Parse relies on
// this when it asks for the target type of a surplus piece before Match has refused it.
const ParamInfo& SignatureDescriptor::operator[](int index) const {
  static const ParamInfo empty;
  if (index < 0 || index >= Length()) return empty;
  return entries_[static_cast<std::size_t>(index)];
}

// Fills in the entry before any test, so the caller can name the parameter in its error. An empty
// signature accepts any type at any index; otherwise a false result comes with exactly one of the
// two flags set.
bool SignatureDescriptor::Match(ParamType type, int index, ParamInfo& info, bool& wrongParamType,
                                bool& paramOutOfBounds) const {
  info = (*this)[index];
  wrongParamType = paramOutOfBounds = false;
  if (entries_.empty()) return true;
  if (index < 0 || index >= Length()) {
    paramOutOfBounds = true;
    return false;
  }
  if (info.Type != type) {
    wrongParamType = true;
    return false;
  }
  return true;
}

// Keeps the signature, so the list can be parsed again, and does not raise the parsed event.
void TypedParamList::Clear() {
  values_.clear();
  types_.clear();
  parsed_ = false;
}

// Appends without consulting the signature or setting the parsed flag. The type is tested before
// either vector grows, so a refused value leaves the list as it was.
void TypedParamList::AddParam(ParamValue value) {
  const ParamType type = TypeOf(value);
  if (!ParamValueReader::IsSupported(type))
    throw ParamListError(fmt::format("{}: {} (supported: {})", Texts::UnsupportedTypeError, TypeName(type),
                                     ParamValueReader::SupportedTypesString()));
  values_.push_back(std::move(value));
  types_.push_back(type);
}

void TypedParamList::ThrowOutOfRange(int index) const {
  throw ParamListError(fmt::format("{}: {}", Texts::ParamOutOfRangeError, index));
}

// The index must already be known to be in range, since the stored type is read without a check.
void TypedParamList::ThrowWrongType(int index, ParamType expected) const {
  throw ParamListError(fmt::format("{}: parameter {} holds {}, read as {}", Texts::ParamTypeError, index,
                                   TypeName(types_[static_cast<std::size_t>(index)]), TypeName(expected)));
}

// Collects everything in local vectors and stores it only after the last check, so text that
// throws leaves the previous values, types and parsed flag untouched.
void TypedParamList::Parse(std::string_view raw) {
  std::vector<ParamValue> values;
  std::vector<ParamType> types;
  int position = 0;
  std::size_t start = 0;
  // The comparison includes the end so that empty text still makes one pass, which finds a blank
  // piece and leaves the loop with a count of zero.
  while (start <= raw.size()) {
    std::size_t end = raw.find(Texts::ParamSeparator, start);
    if (end == std::string_view::npos) end = raw.size();
    const std::string_view piece = raw.substr(start, end - start);
    start = end + Texts::ParamSeparator.size();
    // Blank pieces are skipped without advancing the position, so they do not hold a place: the
    // pieces "5", blank and "3" give 5 at position 0 and 3 at position 1.
    if (piece.empty() || Trim(piece).empty()) {
      if (end == raw.size()) break;
      continue;
    }
    const ParamType target = descriptor_[position].Type;
    std::optional<ParamValue> asInt, asFloat;
    // Both numeric readings are tried silently, because failing them is normal for booleans and
    // text.
    ParamValueReader::TryParse(ParamType::Int, piece, asInt, false);
    ParamValueReader::TryParse(ParamType::Float, piece, asFloat, false);
    ParamValue value;
    if (asInt) {
      const std::int32_t i = std::get<std::int32_t>(*asInt);
      // Whole numbers are widened for a Float entry, which is exact up to 16777216; beyond that
      // the nearest float is stored.
      if (target == ParamType::Float) value = static_cast<float>(i);
      else value = i;
    } else if (asFloat) {
      const float f = std::get<float>(*asFloat);
      if (target == ParamType::Int) {
        // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. Double is used because a
        // float cannot hold 2147483647, so the range test would be inexact. Whole numbers too
        // large for ReadInt also arrive here: "3000000000" reads as a float and is thrown out.
        const double rounded = std::nearbyint(static_cast<double>(f));  // halves to even
        if (rounded < -2147483648.0 || rounded > 2147483647.0)
          throw ParamListError(fmt::format("{}: \"{}\" does not fit {}", Texts::ParamTypeError, piece,
                                           TypeName(ParamType::Int)));
        value = static_cast<std::int32_t>(rounded);
      } else {
        value = f;
      }
    } else {
      std::optional<ParamValue> asBool;
      // Reached only by pieces that are not numbers, so "1" for a Bool entry stays an Int32 and is
      // refused by Match. Likewise, a String entry refuses pieces that read as a number or as true
      // or false.
      if (ParamValueReader::TryParse(ParamType::Bool, piece, asBool, false)) value = *asBool;
      else value = std::string(piece);
    }
    const ParamType type = TypeOf(value);
    ParamInfo info;
    bool wrongType = false, outOfBounds = false;
    if (!descriptor_.Match(type, position, info, wrongType, outOfBounds)) {
      if (wrongType)
        throw ParamListError(fmt::format("{}: \"{}\" for {} at {}: expected {}, found {} ({})", Texts::ParamTypeError,
                                         piece, info.Name, position, TypeName(info.Type), TypeName(type),
                                         info.Description));
      throw ParamListError(fmt::format("{}: {}", Texts::ParamOutOfRangeError, position));
    }
    values.push_back(std::move(value));
    types.push_back(type);
    ++position;
    if (end == raw.size()) break;
  }
  // Checked after the loop because blank pieces do not count, so the number of parameters is known
  // only now.
  if (!descriptor_.MatchLength(position))
    throw ParamListError(fmt::format("{}: expected {}, found {}", Texts::ParamCountError, descriptor_.Length(), position));
  values_ = std::move(values);
  types_ = std::move(types);
  parsed_ = true;
  // Raised last, so listeners already see the new values and the set flag.
  parsed.Raise(*this);
}

// With a start of 3 and a step of 5 it matches levels 3, 8 and 13. A step of 0 matches the start
// level alone, which also keeps the remainder from dividing by zero, and a negative start matches
// nothing.
bool TypedParamList::LevelMatches(int startLevel, int levelStep, int level) {
  if (startLevel < 0 || level < startLevel) return false;
  const long long d = static_cast<long long>(level) - startLevel;
  if (levelStep == 0) return d == 0;
  return d % levelStep == 0;
}

namespace {
ParamInfo Entry(std::string name, std::string description, ParamType type) {
  return ParamInfo{std::move(name), std::move(description), type};
}
}  // namespace

// The order of the entries is the order in which Parse expects the pieces, so moving one changes
// how existing texts are read.
AdFeatureParams::AdFeatureParams()
    : TypedParamList(SignatureDescriptor({Entry("StartLevel", "first level the feature runs at", ParamType::Int),
                                          Entry("LevelStep", "levels between two runs, 0 for once", ParamType::Int),
                                          Entry("FreeTries", "uses granted without an ad", ParamType::Int)})) {}

InterstitialParams::InterstitialParams()
    : TypedParamList(SignatureDescriptor(
          {Entry("MinInterLevel", "first level that may show an interstitial", ParamType::Int),
           Entry("InterCooldown", "seconds between two full-screen ads", ParamType::Float),
           Entry("Placements", "placements separated by '|', '*' for all", ParamType::String)})) {}

// Compares whole pieces with exact case and without trimming, so a blank beside a separator
// prevents a match. An empty piece never matches, not even an empty placement name.
bool InterstitialParams::HasPlacement(std::string_view placement) const {
  // Index 2 is the third entry of the constructor's signature. The local string must outlive the
  // loop, because the views below point into it.
  const std::string list = GetParam<std::string>(2);
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t bar = rest.find(Texts::PlacementSeparator);
    // On the last piece no separator is found, and the count then takes the whole remainder; the
    // loop must leave before that position is used to advance.
    const std::string_view piece = rest.substr(0, bar);
    if (!piece.empty() && (piece == Texts::PlacementWildcard || piece == placement)) return true;
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return false;
}

LevelObjectAbParams::LevelObjectAbParams()
    : TypedParamList(SignatureDescriptor({Entry("StartLevel", "first level the object changes at", ParamType::Int),
                                          Entry("LevelStep", "levels between two changes, 0 for once", ParamType::Int),
                                          Entry("IsDisableSpecialGroup", "hide the special group", ParamType::Bool)})) {}

LevelThemeParams::LevelThemeParams()
    : TypedParamList(SignatureDescriptor({Entry("ChangeAfter", "levels before the theme changes", ParamType::Int),
                                          Entry("Group", "theme group to use", ParamType::String)})) {}

ItemOpeningParams::ItemOpeningParams()
    : TypedParamList(SignatureDescriptor({Entry("AddToItemOpeningProgress", "progress each completed level adds",
                                                ParamType::Float),
                                          Entry("FreeTries", "claims granted without an ad", ParamType::Int)})) {}

OfferRepeatParams::OfferRepeatParams()
    : TypedParamList(SignatureDescriptor({Entry("TargetValue", "value of the first offer", ParamType::Int),
                                          Entry("FirstRepeat", "steps to the first repeat", ParamType::Int),
                                          Entry("NextRepeats", "steps between later repeats", ParamType::Int)})) {}

// With a target of 5, a first repeat of 3 and later repeats of 4, it accepts 5, 8, 12, 16 and so
// on. For 12 the distance is 7, less the first 3 leaves 4, a multiple of 4; for 10 it leaves 2, so
// the value is refused.
bool OfferRepeatParams::CheckValue(int value) const {
  const int t = TargetValue();
  if (t < 0) return false;
  if (value <= t) return value == t;
  // Widened before subtracting, as the other level and offer arithmetic here is, so the distance
  // is computed in 64 bits.
  const long long d = static_cast<long long>(value) - t;
  const int f = FirstRepeat();
  if (f < 0) return false;
  // Up to the first repeat only the exact distance counts, which also keeps the difference below
  // positive.
  if (d <= f) return d == f;
  const int n = NextRepeats();
  if (n <= 0) return false;  // a remainder by 0 is undefined: never true
  // Both operands are whole numbers small enough for a double to hold exactly, so comparing the
  // remainder with zero is reliable.
  return std::fmod(static_cast<double>(d - f), static_cast<double>(n)) == 0.0;
}

}  // namespace Game::Scripts::Integrations
