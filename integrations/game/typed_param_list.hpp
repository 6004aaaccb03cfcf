#pragma once
// Typed parameter lists: one remote text ("3;30;level_end") read into an
// ordered list of typed values and checked against the list's fixed
// signature. Each rule is a subclass that declares its signature and names
// its getters. Parsing is strict: a piece of the wrong type, one piece too
// many or too few throws ParamListError; the list then keeps what it held
// before (a parse commits only when it succeeds).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/animation_curve.hpp"
#include "engine/event.hpp"

namespace Game::Scripts::Integrations {

class ParamListError : public std::runtime_error {
 public:
  explicit ParamListError(const std::string& message) : std::runtime_error(message) {}
};

// The supported value types, in their order; None marks an empty entry.
enum class ParamType { None, Int, Bool, Float, String, Curve };
std::string_view TypeName(ParamType type);

using ParamValue = std::variant<std::int32_t, bool, float, std::string, Engine::AnimationCurve>;
ParamType TypeOf(const ParamValue& value);

template <typename T>
constexpr ParamType ParamTypeOf() {
  if constexpr (std::is_same_v<T, std::int32_t>) return ParamType::Int;
  else if constexpr (std::is_same_v<T, bool>) return ParamType::Bool;
  else if constexpr (std::is_same_v<T, float>) return ParamType::Float;
  else if constexpr (std::is_same_v<T, std::string>) return ParamType::String;
  else if constexpr (std::is_same_v<T, Engine::AnimationCurve>) return ParamType::Curve;
  else return ParamType::None;
}

// The value reader shared with the A/B values: one text as one type, under
// the fixed number syntax ('.' decimal mark, no group separators).
struct ParamValueReader {
  // "Int32,Boolean,Single,String,AnimationCurve"; only for error messages.
  static const std::string& SupportedTypesString();
  static bool IsSupported(ParamType type) { return type != ParamType::None; }
  // False with no value on any failure; logs an error naming the text and the type when asked.
  static bool TryParse(ParamType type, std::string_view text, std::optional<ParamValue>& result, bool logError);
};

struct ParamInfo {
  std::string Name;
  std::string Description;
  ParamType Type = ParamType::None;
};

class SignatureDescriptor {
 public:
  SignatureDescriptor() = default;
  explicit SignatureDescriptor(std::vector<ParamInfo> entries) : entries_(std::move(entries)) {}

  // An empty entry outside the signature.
  const ParamInfo& operator[](int index) const;
  int Length() const { return static_cast<int>(entries_.size()); }
  bool Match(ParamType type, int index, ParamInfo& info, bool& wrongParamType, bool& paramOutOfBounds) const;
  bool MatchLength(int count) const { return entries_.empty() || count == Length(); }

 private:
  std::vector<ParamInfo> entries_;
};

class TypedParamList {
 public:
  using ParsedDelegate = Engine::Event<TypedParamList&>;

  virtual ~TypedParamList() = default;
  TypedParamList(const TypedParamList&) = delete;
  TypedParamList& operator=(const TypedParamList&) = delete;

  // Throws ParamListError; on success replaces the content and raises Parsed.
  void Parse(std::string_view raw);
  template <typename T>
  static std::unique_ptr<T> Parse(std::string_view raw) {
    auto list = std::make_unique<T>();
    list->Parse(raw);
    return list;
  }
  void Clear();
  // Throws ParamListError for an unsupported type.
  void AddParam(ParamValue value);

  template <typename T>
  T GetParam(int index, ParamInfo& info) const {
    info = Descriptor()[index];
    if (index < 0 || index >= static_cast<int>(values_.size())) ThrowOutOfRange(index);
    const T* value = std::get_if<T>(&values_[static_cast<std::size_t>(index)]);
    if (!value) ThrowWrongType(index, ParamTypeOf<T>());
    return *value;
  }
  template <typename T>
  T GetParam(int index) const {
    ParamInfo info;
    return GetParam<T>(index, info);
  }

  static bool CurrentSignatureMatches(const TypedParamList& a, const TypedParamList& b) { return a.types_ == b.types_; }

  const SignatureDescriptor& Descriptor() const { return descriptor_; }
  int Count() const { return static_cast<int>(values_.size()); }
  const std::vector<ParamType>& Types() const { return types_; }
  // A parse has succeeded since the list was made or cleared.
  bool IsParsed() const { return parsed_; }
  ParsedDelegate& Parsed() { return parsed; }

 protected:
  // Subclasses pass their signature; an empty one accepts any pieces.
  explicit TypedParamList(SignatureDescriptor descriptor) : descriptor_(std::move(descriptor)) {}

  // The level rule of AdFeatureParams and LevelObjectAbParams.
  static bool LevelMatches(int startLevel, int levelStep, int level);

 private:
  [[noreturn]] void ThrowOutOfRange(int index) const;
  [[noreturn]] void ThrowWrongType(int index, ParamType expected) const;

  SignatureDescriptor descriptor_;
  std::vector<ParamValue> values_;
  std::vector<ParamType> types_;
  bool parsed_ = false;
  ParsedDelegate parsed;
};

// A list without a signature: any pieces, each of the type it was read as.
class FreeParamList final : public TypedParamList {
 public:
  FreeParamList() : TypedParamList(SignatureDescriptor{}) {}
};

class AdFeatureParams final : public TypedParamList {
 public:
  AdFeatureParams();
  int StartLevel() const { return GetParam<std::int32_t>(0); }
  int LevelStep() const { return GetParam<std::int32_t>(1); }
  int FreeTries() const { return GetParam<std::int32_t>(2); }
  bool AdFeatureActive(int currentLevelNumber) const { return LevelMatches(StartLevel(), LevelStep(), currentLevelNumber); }
};

class InterstitialParams final : public TypedParamList {
 public:
  InterstitialParams();
  int MinInterLevel() const { return GetParam<std::int32_t>(0); }
  float InterCooldown() const { return GetParam<float>(1); }
  bool HasPlacement(std::string_view placement) const;
};

class LevelObjectAbParams final : public TypedParamList {
 public:
  LevelObjectAbParams();
  int StartLevel() const { return GetParam<std::int32_t>(0); }
  int LevelStep() const { return GetParam<std::int32_t>(1); }
  bool IsDisableSpecialGroup() const { return GetParam<bool>(2); }
  bool ValidateByLevel(int currentLevelNumber) const { return LevelMatches(StartLevel(), LevelStep(), currentLevelNumber); }
};

class LevelThemeParams final : public TypedParamList {
 public:
  LevelThemeParams();
  int ChangeAfter() const { return GetParam<std::int32_t>(0); }
  std::string Group() const { return GetParam<std::string>(1); }
};

class ItemOpeningParams final : public TypedParamList {
 public:
  ItemOpeningParams();
  float AddToItemOpeningProgress() const { return GetParam<float>(0); }
  int FreeTries() const { return GetParam<std::int32_t>(1); }
};

class OfferRepeatParams final : public TypedParamList {
 public:
  OfferRepeatParams();
  int TargetValue() const { return GetParam<std::int32_t>(0); }
  int FirstRepeat() const { return GetParam<std::int32_t>(1); }
  int NextRepeats() const { return GetParam<std::int32_t>(2); }
  bool CheckValue(int value) const;
};

}  // namespace Game::Scripts::Integrations
