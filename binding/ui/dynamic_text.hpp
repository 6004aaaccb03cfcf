#pragma once
// A text template with wildcards, each replaced by a shown value: the
// template is split into static blocks and dynamic blocks (text or number).
// Number blocks count smoothly towards each new value, and the output is
// rebuilt only when a value changes or a number's shown digits change.
//
// The k-th wildcard by position in the template takes the k-th definition
// and the k-th value; each wildcard occurs once and wildcards do not overlap.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "binding/ui/lerp_settings.hpp"
#include "binding/ui/numbers_formatter.hpp"
#include "engine/event.hpp"
#include "engine/value.hpp"

namespace Tarnwick::MVVM::Runtime {

struct TextBlockDefenition {
  std::string wildcart;
  bool isNumber = false;
  std::int32_t digitsAfterPoint = 0;  // 0 to 15
  bool smooth = false;
};

// A shown value that picks the text it shows in place of its own.
class IDynamicTextStringSelector {
 public:
  virtual ~IDynamicTextStringSelector() = default;
  virtual std::string GetTextApplicatorString() const = 0;
};

class DynamicText {
 public:
  // Smoothing state of a shown number.
  class Lerper {
   public:
    Lerper(const LerpSettings& settings, std::int32_t maxDigitsAfterPoint, bool smooth)
        : _lerpSettings(settings), _smooth(smooth), MaxDigitsAfterPoint(maxDigitsAfterPoint) {}

    double TargetValue() const { return _target; }
    // Starts a count from Current; without smoothing Current takes it at once.
    void SetTargetValue(double value);
    // Ends the count at the target.
    void Complete();
    // Advances the count; true when Current moved by more than one unit of
    // the last shown digit, or the count ended.
    bool Update(float delta);

    double Current = 0.0;

   private:
    double _start = 0.0;
    double _target = 0.0;
    float _elapsedTime = 0.f;
    const LerpSettings& _lerpSettings;
    bool _smooth = false;

   public:
    std::int32_t MaxDigitsAfterPoint = 0;
  };

  struct TextBlock {
    std::string _value;  // the text of a static or dynamic text block
    bool IsDynamic = false;
    bool IsNumber = false;
    std::unique_ptr<Lerper> NumberLerper;
    std::shared_ptr<const NumbersFormatter> Formatter;
  };

  // Splits the template. A wildcard missing from it raises
  // "Wildcart <wildcard> not defined"; a repeated or overlapping wildcard,
  // or digits outside 0 to 15, raise ArgumentError.
  DynamicText(std::string_view text, std::span<const TextBlockDefenition> definitions, const LerpSettings& lerpSettings,
              std::shared_ptr<const NumbersFormatter> formatter);
  DynamicText(const DynamicText&) = delete;
  DynamicText& operator=(const DynamicText&) = delete;

  // Sets the value of dynamic block k (the output is not rebuilt). Numbers
  // take the value's text form parsed as a number (a float its shortest
  // round-trip text; a text that is none or no number raises FormatError);
  // a value implementing IDynamicTextStringSelector shows its selected text.
  void SetBlockValue(std::int32_t dynamicBlock, const Engine::Value& value, bool immediate);
  // Sets every dynamic block in order (not immediate), then rebuilds. The
  // count is checked before any block changes.
  void SetBlocksValues(std::span<const Engine::Value> values);
  // Rebuilds the output.
  void Update();
  // Advances every number; rebuilds once when a shown digit changed.
  void Update(float delta);
  // Replaces the formatter of every number block; no rebuild.
  void SetFormatter(std::shared_ptr<const NumbersFormatter> formatter);

  const std::string& Output() const { return _output; }
  int dynamicBlockCount() const { return static_cast<int>(_dynamicBlockToIndex.size()); }
  const std::vector<TextBlock>& blocks() const { return _textBlocks; }

  Engine::Event<> Changed;

 private:
  TextBlock& Block(std::int32_t dynamicBlock);

  LerpSettings _lerpSettings;
  std::string _stringBuilder;
  std::vector<TextBlock> _textBlocks;
  std::vector<std::size_t> _dynamicBlockToIndex;  // dynamic block number -> index in _textBlocks
  std::string _output;
};

}  // namespace Tarnwick::MVVM::Runtime
