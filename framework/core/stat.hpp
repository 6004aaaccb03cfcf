#pragma once
// A numeric attribute computed from a base value and ordered modifiers: flat
// additions, percentages that add up before they apply, and percentages that
// multiply. The final value is cached until the base value or the modifier
// list changes.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/event.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Common::Runtime {

class StatModifier {
 public:
  enum class Type : std::int32_t { Flat = 100, PercentAdd = 200, PercentMult = 300 };

  // order defaults to the numeric value of type: every flat modifier before
  // every percent-add, and those before every percent-multiply.
  StatModifier(float value, Type type) : StatModifier(value, type, static_cast<std::int32_t>(type), nullptr) {}
  StatModifier(float value, Type type, std::int32_t order) : StatModifier(value, type, order, nullptr) {}
  StatModifier(float value, Type type, const void* source)
      : StatModifier(value, type, static_cast<std::int32_t>(type), source) {}
  StatModifier(float value, Type type, std::int32_t order, const void* source)
      : value(value), type(type), order(order), source(source) {}

  // An addition for Flat; a fraction (0.1 = 10 %) for the percentage kinds.
  float value;
  Type type;
  // Smaller first.
  std::int32_t order;
  // Who added it, compared by identity; none when anonymous.
  const void* source;
};

// Modifiers are shared objects: removal compares them by identity.
using StatModifierPtr = std::shared_ptr<StatModifier>;

class Stat {
  ENGINE_TYPE(Stat)
 public:
  Stat() = default;
  // Initial modifiers are appended in the given order; nothing is raised.
  explicit Stat(float baseValue, std::span<const StatModifierPtr> modifiers = {});
  virtual ~Stat() = default;
  Stat(const Stat&) = delete;
  Stat& operator=(const Stat&) = delete;

  // Recomputes when the list changed or baseValue differs from the value used last.
  virtual float Value();
  operator float() { return Value(); }  // NOLINT: reads like the number it stands for

  // Each change of the list raises onValueChanged(Value()) when subscribed.
  virtual StatModifierPtr AddModifier(StatModifierPtr mod);
  // The first occurrence; false (and no event) when absent.
  virtual bool RemoveModifier(const StatModifierPtr& mod);
  virtual bool RemoveAllModifiers();
  virtual bool RemoveAllModifiersFromSource(const void* source);

  const std::vector<StatModifierPtr>& StatModifiers() const { return _statModifiers; }

  // Raised with the new final value after the modifier list changed.
  Engine::Event<float> onValueChanged;
  // Callers may write it directly; the cache notices by comparison.
  float baseValue = 0.f;

 protected:
  virtual int CompareModifierOrder(const StatModifier& a, const StatModifier& b);
  // Sorts the stored list by order, applies it to baseValue and rounds the
  // result to 4 decimals (ties to even).
  virtual float CalculateFinalValue();

  float _value = 0.f;
  bool _isDirty = true;
  float _lastBaseValue = 0.f;
  std::vector<StatModifierPtr> _statModifiers;

 private:
  void Changed();
};

}  // namespace Tarnwick::Common::Runtime
