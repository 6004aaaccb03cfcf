#pragma once
// Shows data-model properties inside an authored text label: the label's
// text is a template with one wildcard per entry, replaced at run time by
// the entry's property value. Number properties (float, int, double, long)
// count smoothly and are formatted by the applicator's formatter.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/ui/data_model_applicator.hpp"
#include "binding/ui/dynamic_text.hpp"
#include "binding/ui/lerp_settings.hpp"
#include "binding/ui/numbers_formatter.hpp"
#include "engine/ui/text.hpp"

namespace Tarnwick::MVVM::Runtime {

class TextApplicator : public DataModelApplicator {
  ENGINE_OBJECT(TextApplicator, DataModelApplicator)
 public:
  struct Entry {
    ENGINE_TYPE(Entry)
   public:
    Property<> property;
    std::string wildcard;  // empty: the whole label text
    bool smooth = false;
    std::int32_t maxDigitsAfterPoint = 0;  // 0 to 15
  };

  TextApplicator() = default;

  // The label's text.
  const std::string& Text() const;
  const std::shared_ptr<NumbersFormatter>& Formatter() const { return _formatter; }
  void SetFormatter(std::shared_ptr<NumbersFormatter> formatter);
  // Shows the value in dynamic block 0 / the given block.
  void SetValue(const Engine::Value& value, bool immediate);
  void SetValue(std::int32_t dynamicBlock, const Engine::Value& value, bool immediate);

  void BeforeModelBinded() override;
  References GetUsedMembers() override;
  void AfterModelBinded() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Authored.
  std::vector<Entry> _textParts;
  Engine::Ref<Engine::UI::Text> _text;
  Engine::Ref<Engine::UI::Text> _textDuplicate;
  LerpSettings _lerpSettings;
  bool _useBigNumbersFormatter = false;

  // The label's text when the component woke.
  const std::string& defaultText() const { return _defaultText; }
  // Created when the component wakes; none before.
  const DynamicText* dynamicText() const { return _dynamicText.get(); }

 private:
  void SendValuesToDynamicText();
  void OnOutputChanged();
  void OnModelValueChanged() { SendValuesToDynamicText(); }
  void Subscribe();
  void Unsubscribe();

  std::shared_ptr<NumbersFormatter> _formatter;
  std::string _defaultText;
  std::unique_ptr<DynamicText> _dynamicText;
  std::vector<std::weak_ptr<DataModelProperty<>>> subscribed_;
};

}  // namespace Tarnwick::MVVM::Runtime
