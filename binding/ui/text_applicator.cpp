/*
 * Waking reads the label's text as the template and builds a DynamicText with one definition per
 * entry. From then on, a change in a subscribed property resends the bound values, the DynamicText
 * rebuilds its output, and its Changed event writes that output to the label. Update passes frame
 * time on for numbers that are still counting. The template must be read before the first output
 * is written, because the output replaces the wildcards in the label.
 */
#include "binding/ui/text_applicator.hpp"

#include "binding/models/mvvm_extensions.hpp"
#include "binding/ui/big_numbers_formatter.hpp"
#include "engine/errors.hpp"
#include "engine/time.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(TextApplicator::Entry, "Tarnwick.MVVM.Runtime.TextApplicator+Entry", kLibrary,
                .Field("property", &TextApplicator::Entry::property)
                .Field("wildcard", &TextApplicator::Entry::wildcard)
                .Field("smooth", &TextApplicator::Entry::smooth)
                .Field("maxDigitsAfterPoint", &TextApplicator::Entry::maxDigitsAfterPoint))

ENGINE_REGISTER(TextApplicator, "Tarnwick.MVVM.Runtime.TextApplicator", kLibrary,
                .Field("_textParts", &TextApplicator::_textParts)
                .Field("_text", &TextApplicator::_text)
                .Field("_textDuplicate", &TextApplicator::_textDuplicate)
                .Field("_lerpSettings", &TextApplicator::_lerpSettings)
                .Field("_useBigNumbersFormatter", &TextApplicator::_useBigNumbersFormatter))

namespace {

// Exactly these value types count as numbers.
bool IsNumberType(const Engine::TypeInfo& type) {
  // Types are compared by the address of their type info. Other types, such as bool, become text
  // blocks, without smoothing or digit limits.
  return &type == &Engine::TypeOf<float>() || &type == &Engine::TypeOf<std::int32_t>() ||
         &type == &Engine::TypeOf<double>() || &type == &Engine::TypeOf<std::int64_t>();
}

Engine::UI::Text& Label(const Engine::Ref<Engine::UI::Text>& text) {
  Engine::UI::Text* label = text.Get();
  if (!label) throw Engine::NullReferenceError("TextApplicator: no text label");
  return *label;
}

}  // namespace

const std::string& TextApplicator::Text() const { return Label(_text).text(); }

void TextApplicator::SetFormatter(std::shared_ptr<NumbersFormatter> formatter) {
  _formatter = std::move(formatter);
  if (Running() && _dynamicText) _dynamicText->SetFormatter(_formatter);
}

void TextApplicator::SetValue(const Engine::Value& value, bool immediate) { SetValue(0, value, immediate); }

void TextApplicator::SetValue(std::int32_t dynamicBlock, const Engine::Value& value, bool immediate) {
  if (!_dynamicText) throw Engine::NullReferenceError("TextApplicator: not awake yet");
  _dynamicText->SetBlockValue(dynamicBlock, value, immediate);
}

void TextApplicator::Awake() {
  if (!Running()) return;
  _formatter = _useBigNumbersFormatter ? std::make_shared<BigNumbersFormatter>() : std::make_shared<NumbersFormatter>();
  _defaultText = Label(_text).text();
  std::vector<TextBlockDefenition> definitions;
  definitions.reserve(_textParts.size());
  for (const Entry& entry : _textParts) {
    TextBlockDefenition d;
    // An empty wildcard takes the whole template, so the value replaces the entire label text.
    d.wildcart = entry.wildcard.empty() ? _defaultText : entry.wildcard;
    // The kind of block is settled here, once, from the member referenced at waking; an entry with
    // no member becomes a text block.
    const std::shared_ptr<DataModelMember> member = entry.property.Reference();
    if (member && IsNumberType(member->GetGenericType())) {
      d.isNumber = true;
      d.digitsAfterPoint = entry.maxDigitsAfterPoint;
      d.smooth = entry.smooth;
    }
    definitions.push_back(std::move(d));
  }
  // Blocks are numbered by position in the template, so the entries must be listed in the order
  // their wildcards appear: for "HP {a} of {b}", the entry for {a} comes first.
  _dynamicText = std::make_unique<DynamicText>(_defaultText, definitions, _lerpSettings, _formatter);
  _dynamicText->Changed.Add(this, &TextApplicator::OnOutputChanged);
}

void TextApplicator::OnEnable() {
  DataModelApplicator::OnEnable();
  // Reuses the binding path to subscribe again and to pick up values that changed while the
  // component was disabled.
  if (Running() && _dynamicText) AfterModelBinded();
}

void TextApplicator::OnDisable() {
  DataModelApplicator::OnDisable();
  if (Running()) Unsubscribe();
}

void TextApplicator::Update() {
  if (!Running() || !_dynamicText) return;
  _dynamicText->Update(_lerpSettings.ignoreTimescale ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime());
}

void TextApplicator::BeforeModelBinded() { Unsubscribe(); }

void TextApplicator::AfterModelBinded() {
  Subscribe();
  SendValuesToDynamicText();
}

TextApplicator::References TextApplicator::GetUsedMembers() {
  References references;
  for (Entry& entry : _textParts)
    if (entry.property.HasReference()) references.push_back(MVVMExtensions::GetReference(entry.property));
  return references;
}

void TextApplicator::SendValuesToDynamicText() {
  if (!_dynamicText) return;
  for (std::size_t i = 0; i < _textParts.size(); ++i) {
    const Property<>& property = _textParts[i].property;
    // The entry's index doubles as the block number, so an unbound entry is skipped without
    // shifting the others: with entry 1 of three unbound, blocks 0 and 2 are set.
    if (property.HasReference()) _dynamicText->SetBlockValue(static_cast<std::int32_t>(i), property.ObjectValue(), false);
  }
  // Setting a block does not rebuild the output, so one rebuild after the loop covers all the new
  // values.
  _dynamicText->Update();
}

void TextApplicator::OnOutputChanged() {
  Label(_text).SetText(_dynamicText->Output());
  // The duplicate label is optional, while a missing main label throws in the line above.
  if (Engine::UI::Text* duplicate = _textDuplicate.Get()) duplicate->SetText(_dynamicText->Output());
}

void TextApplicator::Subscribe() {
  // Leaving first prevents double listeners when enabling and binding both subscribe.
  Unsubscribe();
  for (const Entry& entry : _textParts) {
    auto member = std::dynamic_pointer_cast<DataModelProperty<>>(entry.property.Reference());
    // An entry without a property to watch gets no listener, but it keeps its block number.
    if (!member) continue;
    member->VoidValueChanged().Add(this, &TextApplicator::OnModelValueChanged);
    subscribed_.push_back(member);
  }
}

void TextApplicator::Unsubscribe() {
  for (auto& slot : subscribed_)
    if (auto member = slot.lock()) member->VoidValueChanged().Remove(this, &TextApplicator::OnModelValueChanged);
  // Emptied after the removals, so calling this again finds nothing to do.
  subscribed_.clear();
}

}  // namespace Tarnwick::MVVM::Runtime
