#pragma once
// Savable selectors: a weighted random choice from an authored list of
// values, in a controlled way. A value is returned at most _maxSwitchValue
// times in a row; a cycle of picks works through the values before starting
// over; a validator filters the candidates whenever the pool of candidates is
// rebuilt; and the progress (the switch counter and the indexes picked in the
// current cycle) is saved, so the sequence goes on across runs.
//
// The pool's pickers are seeded from the engine's shared generator, so a run
// seeded with --seed repeats its picks.
//
// Saved entries: "selector.switch-counter" (int32) and
// "selector.selected-indexes" (int32 array, in insertion order; the last is
// the index returned last). Indexes outside the authored list, values listed
// twice and non-positive weights are logged and kept out of every pool.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "binding/models/local_property.hpp"
#include "engine/random.hpp"
#include "framework/core/delayed_call.hpp"
#include "framework/core/random_weighted_picker.hpp"
#include "framework/saving/adaptable_save.hpp"

namespace Game::Scripts::Runtime::Items {

template <typename T>
class SavableSelector;

// SelectorValidator<T> checks a value for any selector of T;
// SelectorValidator<T, TSelector> for one selector class, which a selector of
// another class reaches as none.
template <typename T, typename TSelector = void>
class SelectorValidator;

template <typename T>
class SelectorValidator<T, void> {
 public:
  virtual ~SelectorValidator() = default;
  // True keeps the value as a candidate.
  virtual bool ValidateSelection(SavableSelector<T>& selector, const T& selection) = 0;
};

template <typename T, typename TSelector>
class SelectorValidator : public SelectorValidator<T, void> {
 public:
  bool ValidateSelection(SavableSelector<T>& selector, const T& selection) final {
    return ValidateSelection(dynamic_cast<TSelector*>(&selector), selection);
  }
  virtual bool ValidateSelection(TSelector* selector, const T& selection) = 0;
};

namespace detail {
// The display text of a selection in log lines.
template <typename T>
std::string SelectionText(const T& value) {
  if constexpr (Engine::detail::IsRef<T>::value) return value ? value->name() : std::string("none");
  else return fmt::format("{}", value);
}
template <typename T>
std::string SelectionTypeName() {
  if constexpr (Engine::detail::IsRef<T>::value) return Engine::TypeOf<typename Engine::detail::IsRef<T>::element>().fullName;
  else return Engine::TypeOf<T>().fullName;
}
// Logs "<fixed text>" lines for the selectors (one place for their wording).
void LogSelection(std::string_view selector, std::string_view result, int switchCounter);
void LogLoadProblem(const Engine::Object* selector, std::string_view problem);
}  // namespace detail

template <typename T>
class SavableSelector : public Tarnwick::Saving::Runtime::AdaptableSave {
 public:
  static constexpr std::string_view SWITCH_COUNTER_KEY = "selector.switch-counter";
  static constexpr std::string_view SELECTED_INDEXES_KEY = "selector.selected-indexes";

  struct RandomWeightedSelectable : Tarnwick::Common::Runtime::IRandomWeighted {
    T _selection{};
    std::int32_t _randomizeWeight = 100;

    const T& Selection() const { return _selection; }
    std::int32_t RandomizeWeight() const override { return _randomizeWeight; }

    static const Engine::TypeInfo& StaticType() {
      static const Engine::TypeInfo& info =
          Engine::TypeBuilder<RandomWeightedSelectable>(
              "Game.Scripts.Runtime.Items.SavableSelector`1+RandomWeightedSelectable`1[[" +
                  detail::SelectionTypeName<T>() + "]]",
              "Game.Scripts.Runtime")
              .Field("_selection", &RandomWeightedSelectable::_selection)
              .Field("_randomizeWeight", &RandomWeightedSelectable::_randomizeWeight)
              .Build();
      return info;
    }
  };

  // One pick with the default validator.
  T Select() { return Select(GetDefaultValidator()); }
  // One pick; none (T's default) when no candidate exists.
  T Select(SelectorValidator<T>& validator);
  // The pick every caller with this key gets for the rest of this frame.
  T FrameSafeSelect(const std::string& key);

  // Every authored value in list order, valid or not.
  std::vector<T> GetSelectableValues() const {
    std::vector<T> out;
    out.reserve(_selectableValues.size());
    for (const auto& entry : _selectableValues) out.push_back(entry._selection);
    return out;
  }
  void ResetSwitchCounter() { _switchCounter.SetValue(_maxSwitchValue); }
  virtual SelectorValidator<T>& GetDefaultValidator() = 0;

  void LoadDefault() override { Deserialize({}); }
  std::vector<Entry> Serialize() override;
  void Deserialize(std::vector<Entry> file) override;

  // Inspection.
  int DebugSwitchCounter() const { return _switchCounter.Value(); }
  const std::vector<std::int32_t>& DebugSelectedIndexes() const { return _selectedIndexes; }
  std::vector<T> DebugControlledValues() const {
    std::vector<T> out;
    for (const RandomWeightedSelectable* entry : _controlledSelectableValues) out.push_back(entry->_selection);
    return out;
  }

  // Authored.
  std::int32_t _maxSwitchValue = 2;
  std::vector<RandomWeightedSelectable> _selectableValues;

 protected:
  using Pool = Tarnwick::Common::Runtime::RandomWeightedPicker<const RandomWeightedSelectable*>;

 private:
  // Whether the authored entry may be a candidate at all.
  bool Selectable(std::size_t index) const { return index < usable_.size() && usable_[index]; }
  std::int32_t IndexOf(const RandomWeightedSelectable* entry) const {
    return static_cast<std::int32_t>(entry - _selectableValues.data());
  }
  // Moves an index already present to the end, so the last is always the
  // index returned last.
  void InsertSelected(std::int32_t index) {
    std::erase(_selectedIndexes, index);
    _selectedIndexes.push_back(index);
  }
  Pool NewPool() const {
    Pool pool;
    pool.ResetRandomGenerator(Engine::Random::Shared().Range(0, std::numeric_limits<std::int32_t>::max()));
    return pool;
  }
  // An index drawn from the pool; none when it is empty.
  std::optional<std::int32_t> Draw() {
    if (_controlledSelectableValues.Count() == 0) return std::nullopt;
    return IndexOf(_controlledSelectableValues.PickAnItem());
  }
  void Refresh(SelectorValidator<T>& validator);
  std::int32_t SelectNew(SelectorValidator<T>& validator);
  void CheckAuthoredValues();

  Pool _controlledSelectableValues;
  Tarnwick::MVVM::Runtime::LocalProperty<std::int32_t> _switchCounter;
  std::vector<std::int32_t> _selectedIndexes;
  std::vector<bool> usable_;  // per authored entry: not a repeat, weight above 0
  std::unordered_map<std::string, T> _frameSafeValues;
};

template <typename T>
T SavableSelector<T>::Select(SelectorValidator<T>& validator) {
  if (_selectedIndexes.empty() || _controlledSelectableValues.Count() == 0 ||
      _selectedIndexes.size() >= _selectableValues.size())
    Refresh(validator);
  if (_controlledSelectableValues.Count() == 0) return T{};
  const std::optional<std::int32_t> last =
      _selectedIndexes.empty() ? std::nullopt : std::optional<std::int32_t>(_selectedIndexes.back());
  std::int32_t index = *Draw();
  if (!last) {
    // The first pick of a cycle: the draw above is discarded.
    index = SelectNew(validator);
  } else if (index == *last) {
    _switchCounter.SetValue(_switchCounter.Value() - 1);
    if (_switchCounter.Value() <= 0) index = SelectNew(validator);
  } else {
    ResetSwitchCounter();
    InsertSelected(index);
  }
  if (index < 0) return T{};
  const T& result = _selectableValues[static_cast<std::size_t>(index)]._selection;
  detail::LogSelection(name(), detail::SelectionText(result), _switchCounter.Value());
  return result;
}

template <typename T>
void SavableSelector<T>::Refresh(SelectorValidator<T>& validator) {
  _controlledSelectableValues = NewPool();
  for (std::size_t i = 0; i < _selectableValues.size(); ++i)
    if (Selectable(i) && validator.ValidateSelection(*this, _selectableValues[i]._selection))
      _controlledSelectableValues.Add(&_selectableValues[i]);
  if (!_selectedIndexes.empty()) _selectedIndexes.erase(_selectedIndexes.begin(), _selectedIndexes.end() - 1);
  ResetSwitchCounter();
}

template <typename T>
std::int32_t SavableSelector<T>::SelectNew(SelectorValidator<T>& validator) {
  if (!_selectedIndexes.empty()) {
    _controlledSelectableValues.Remove(&_selectableValues[static_cast<std::size_t>(_selectedIndexes.back())]);
    if (_controlledSelectableValues.Count() == 0) Refresh(validator);
  }
  const std::optional<std::int32_t> drawn = Draw();
  ResetSwitchCounter();
  if (!drawn) return -1;
  InsertSelected(*drawn);
  return *drawn;
}

template <typename T>
T SavableSelector<T>::FrameSafeSelect(const std::string& key) {
  if (auto found = _frameSafeValues.find(key); found != _frameSafeValues.end()) return found->second;
  T value = Select(GetDefaultValidator());
  _frameSafeValues.insert_or_assign(key, value);
  Tarnwick::Common::Runtime::DelayedCall::WaitForFrame([self = Engine::Ref<SavableSelector>(this), key] {
    if (SavableSelector* selector = self.Get()) selector->_frameSafeValues.erase(key);
  });
  return value;
}

template <typename T>
std::vector<typename SavableSelector<T>::Entry> SavableSelector<T>::Serialize() {
  _runtimeData.Clear();
  _runtimeData.Set(std::string(SWITCH_COUNTER_KEY), Engine::Value(_switchCounter.Value()));
  _runtimeData.Set(std::string(SELECTED_INDEXES_KEY), Engine::ToValue(_selectedIndexes));
  return _runtimeData.ToSave();
}

template <typename T>
void SavableSelector<T>::Deserialize(std::vector<Entry> file) {
  _runtimeData.Clear();
  for (const Entry& entry : file)
    if (!_runtimeData.ContainsKey(entry.key)) _runtimeData.Add(entry.key, entry.value);
  SetFile(std::move(file));
  CheckAuthoredValues();

  std::int32_t counter = _maxSwitchValue;
  if (const Engine::Value* stored = _runtimeData.Find(SWITCH_COUNTER_KEY)) {
    if (stored->Is<std::int32_t>()) counter = stored->As<std::int32_t>();
    else detail::LogLoadProblem(this, "the saved switch counter is not an int32; it starts over");
  }
  _switchCounter.SetValueWithoutNotify(counter);

  _selectedIndexes.clear();
  if (const Engine::Value* stored = _runtimeData.Find(SELECTED_INDEXES_KEY)) {
    std::vector<std::int32_t> saved;
    try {
      saved = Engine::FromValue<std::vector<std::int32_t>>(*stored);
    } catch (const std::exception&) {
      detail::LogLoadProblem(this, "the saved selected indexes are not an int32 array; the cycle starts over");
    }
    bool dropped = false;
    for (std::int32_t index : saved) {
      if (index < 0 || static_cast<std::size_t>(index) >= _selectableValues.size()) {
        dropped = true;
        continue;
      }
      InsertSelected(index);
    }
    if (dropped) detail::LogLoadProblem(this, "saved indexes outside the authored values are dropped");
  }

  _controlledSelectableValues = NewPool();
  SelectorValidator<T>& validator = GetDefaultValidator();
  for (std::size_t i = 0; i < _selectableValues.size(); ++i) {
    if (!Selectable(i) || std::find(_selectedIndexes.begin(), _selectedIndexes.end(), static_cast<std::int32_t>(i)) !=
                              _selectedIndexes.end())
      continue;
    if (validator.ValidateSelection(*this, _selectableValues[i]._selection))
      _controlledSelectableValues.Add(&_selectableValues[i]);
  }
}

template <typename T>
void SavableSelector<T>::CheckAuthoredValues() {
  usable_.assign(_selectableValues.size(), true);
  std::int64_t total = 0;
  for (std::size_t i = 0; i < _selectableValues.size(); ++i) {
    const RandomWeightedSelectable& entry = _selectableValues[i];
    if (entry._randomizeWeight <= 0) {
      usable_[i] = false;
      if (entry._randomizeWeight < 0)
        detail::LogLoadProblem(this, fmt::format("the value at index {0} has a negative weight; it is never picked", i));
      continue;
    }
    // The picker draws from the sum of the weights, an int32.
    if (total + entry._randomizeWeight > std::numeric_limits<std::int32_t>::max()) {
      usable_[i] = false;
      detail::LogLoadProblem(this, fmt::format("the weights up to index {0} exceed the int32 range; it is never picked",
                                               i));
      continue;
    }
    total += entry._randomizeWeight;
    for (std::size_t j = 0; j < i; ++j) {
      if (_selectableValues[j]._selection == entry._selection) {
        usable_[i] = false;
        detail::LogLoadProblem(this, fmt::format("the value at index {0} repeats the one at index {1}; the first is kept",
                                                 i, j));
        break;
      }
    }
  }
}

}  // namespace Game::Scripts::Runtime::Items
