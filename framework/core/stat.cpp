/*
 * Keeps a base value, a list of shared modifiers and a cached result in step. An edit that alters
 * the list goes through Changed, which marks the cache stale and, if anyone listens, recomputes at
 * once to raise the event. Otherwise the work waits for the next Value call, which also picks up a
 * direct write to baseValue; such a write raises nothing.
 */
#include "framework/core/stat.hpp"

#include <cmath>

#include "framework/core/errors.hpp"

namespace Tarnwick::Common::Runtime {

ENGINE_REGISTER(Stat, "Tarnwick.Common.Runtime.Stat", "Tarnwick.Common.Runtime", .Field("baseValue", &Stat::baseValue))

Stat::Stat(float baseValue_, std::span<const StatModifierPtr> modifiers) : baseValue(baseValue_) {
  _statModifiers.assign(modifiers.begin(), modifiers.end());
}

float Stat::Value() {
  if (_isDirty || baseValue != _lastBaseValue) {
    _lastBaseValue = baseValue;
    _value = CalculateFinalValue();
    _isDirty = false;
  }
  return _value;
}

void Stat::Changed() {
  // Must precede Value(), which would otherwise hand subscribers the old cached number.
  _isDirty = true;
  if (onValueChanged.HasSubscribers()) onValueChanged.Raise(Value());
}

StatModifierPtr Stat::AddModifier(StatModifierPtr mod) {
  // Rejected here because the sort and the calculation dereference entries without a check.
  if (!mod) throw Engine::ArgumentNullError("mod");
  _statModifiers.push_back(mod);
  Changed();
  return mod;
}

bool Stat::RemoveModifier(const StatModifierPtr& mod) {
  for (auto it = _statModifiers.begin(); it != _statModifiers.end(); ++it) {
    if (*it == mod) {
      // Erasing invalidates the iterator, so the loop returns instead of advancing. A modifier
      // added twice needs two removals.
      _statModifiers.erase(it);
      Changed();
      return true;
    }
  }
  return false;
}

bool Stat::RemoveAllModifiers() {
  if (_statModifiers.empty()) return false;
  _statModifiers.clear();
  Changed();
  return true;
}

bool Stat::RemoveAllModifiersFromSource(const void* source) {
  const auto before = _statModifiers.size();
  // A null source matches the modifiers that were added without one.
  std::erase_if(_statModifiers, [source](const StatModifierPtr& m) { return m->source == source; });
  if (_statModifiers.size() == before) return false;
  Changed();
  return true;
}

int Stat::CompareModifierOrder(const StatModifier& a, const StatModifier& b) {
  if (a.order < b.order) return -1;
  if (a.order > b.order) return 1;
  return 0;
}

float Stat::CalculateFinalValue() {
  // Insertion sort: stable, allocation-free, and linear on the usual
  // already-sorted list.
  for (std::size_t i = 1; i < _statModifiers.size(); ++i) {
    // The strict comparison leaves modifiers of equal order in the sequence they were added. The
    // sort reorders the stored list itself, so StatModifiers() shows the new order afterwards.
    for (std::size_t j = i; j > 0 && CompareModifierOrder(*_statModifiers[j], *_statModifiers[j - 1]) < 0; --j)
      std::swap(_statModifiers[j], _statModifiers[j - 1]);
  }

  // With base 10, Flat 5, PercentAdd 0.1 and 0.2, then PercentMult 0.5: 10 + 5 = 15, 15 * 1.3 =
  // 19.5, 19.5 * 1.5 = 29.25.
  float finalValue = baseValue;
  float sumPercentAdd = 0.f;
  const std::size_t count = _statModifiers.size();
  for (std::size_t i = 0; i < count; ++i) {
    const StatModifier& mod = *_statModifiers[i];
    switch (mod.type) {
      case StatModifier::Type::Flat:
        finalValue += mod.value;
        break;
      case StatModifier::Type::PercentAdd:
        // Another kind in between, which a custom order allows, splits the run: 0.1 and 0.2 then
        // give 1.1 * 1.2 = 1.32 instead of 1.3.
        sumPercentAdd += mod.value;
        // Consecutive percent-add modifiers apply as one combined percentage.
        if (i + 1 >= count || _statModifiers[i + 1]->type != StatModifier::Type::PercentAdd) {
          finalValue *= 1.f + sumPercentAdd;
          sumPercentAdd = 0.f;
        }
        break;
      case StatModifier::Type::PercentMult:
        finalValue *= 1.f + mod.value;
        break;
    }
  }
  // Rounded in double to 4 decimals, halves to even, as the platform rounds.
  double scaled = static_cast<double>(finalValue);
  // From 1e16 on a double has no fractional digits left to round. Infinities and NaN also fail the
  // test and pass through unchanged.
  if (std::abs(scaled) < 1e16) scaled = std::nearbyint(scaled * 1e4) / 1e4;
  return static_cast<float>(scaled);
}

}  // namespace Tarnwick::Common::Runtime
