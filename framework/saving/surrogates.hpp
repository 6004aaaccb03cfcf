#pragma once
// Surrogates write the engine's vector and rotation values, which have no
// serialisable form of their own, as plain named numbers under the engine's
// type names.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/nrbf/model.hpp"
#include "engine/value.hpp"

namespace Tarnwick::Saving::Runtime {

class SurrogateSelector;

// The member store a surrogate writes to and reads from, in member order.
class SerializationInfo {
 public:
  void AddValue(std::string name, float value) { members_.emplace_back(std::move(name), value); }
  void AddValue(std::string name, std::int32_t value) { members_.emplace_back(std::move(name), value); }
  void AddValue(std::string name, Engine::Nrbf::PrimitiveValue value) { members_.emplace_back(std::move(name), std::move(value)); }

  // Throw SerializationError when the member is missing or of another type.
  float GetSingle(std::string_view name) const;
  std::int32_t GetInt32(std::string_view name) const;

  const std::vector<std::pair<std::string, Engine::Nrbf::PrimitiveValue>>& members() const { return members_; }
  void Clear() { members_.clear(); }

 private:
  const Engine::Nrbf::PrimitiveValue& Get(std::string_view name) const;

  std::vector<std::pair<std::string, Engine::Nrbf::PrimitiveValue>> members_;
};

class SurrogateBase {
 public:
  virtual ~SurrogateBase() = default;
  // The value type it handles.
  virtual const Engine::TypeInfo& TargetType() const = 0;
  // Stores each member of the value under its name.
  virtual void GetObjectData(const Engine::Value& value, SerializationInfo& info) const = 0;
  // Builds a new value from the members; the value passed in is not used.
  virtual Engine::Value SetObjectData(const Engine::Value& value, const SerializationInfo& info,
                                      const SurrogateSelector* selector) const = 0;
};

// Members "x", "y", "z" (Single).
class Vector3Surrogate final : public SurrogateBase {
 public:
  const Engine::TypeInfo& TargetType() const override;
  void GetObjectData(const Engine::Value& value, SerializationInfo& info) const override;
  Engine::Value SetObjectData(const Engine::Value& value, const SerializationInfo& info,
                              const SurrogateSelector* selector) const override;
};

// Members "x", "y", "z" (Int32).
class Vector3IntSurrogate final : public SurrogateBase {
 public:
  const Engine::TypeInfo& TargetType() const override;
  void GetObjectData(const Engine::Value& value, SerializationInfo& info) const override;
  Engine::Value SetObjectData(const Engine::Value& value, const SerializationInfo& info,
                              const SurrogateSelector* selector) const override;
};

// Members "x", "y", "z", "w" (Single).
class QuaternionSurrogate final : public SurrogateBase {
 public:
  const Engine::TypeInfo& TargetType() const override;
  void GetObjectData(const Engine::Value& value, SerializationInfo& info) const override;
  Engine::Value SetObjectData(const Engine::Value& value, const SerializationInfo& info,
                              const SurrogateSelector* selector) const override;
};

// Surrogates by the type they handle; one applies to every streaming context.
class SurrogateSelector {
 public:
  void AddSurrogate(const Engine::TypeInfo& type, std::shared_ptr<const SurrogateBase> surrogate);
  const SurrogateBase* GetSurrogate(const Engine::TypeInfo& type) const;

 private:
  std::unordered_map<const Engine::TypeInfo*, std::shared_ptr<const SurrogateBase>> surrogates_;
};

}  // namespace Tarnwick::Saving::Runtime
