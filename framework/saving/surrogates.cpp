/*
 * Breaks vector and rotation values into named numbers and builds them again. GetObjectData fills
 * a SerializationInfo and SetObjectData reads the same names back, so the names and number types
 * in each pair must agree. The selector finds the surrogate for a type by the address of its
 * TypeInfo.
 */
#include "framework/saving/surrogates.hpp"

#include "engine/math_types.hpp"
#include "framework/saving/save_serializer.hpp"

namespace Tarnwick::Saving::Runtime {

const Engine::Nrbf::PrimitiveValue& SerializationInfo::Get(std::string_view name) const {
  // The first member of that name wins. AddValue appends without looking for duplicates, so a
  // store that is reused needs Clear() first, or the older value would be returned.
  for (const auto& [member, value] : members_)
    if (member == name) return value;
  throw SerializationError("Member '" + std::string(name) + "' was not found.");
}

float SerializationInfo::GetSingle(std::string_view name) const {
  const auto& value = Get(name);
  // The stored type must match exactly, as get_if converts nothing: an Int32 member is refused
  // here even though its number would fit a float.
  if (const float* f = std::get_if<float>(&value)) return *f;
  throw SerializationError("Member '" + std::string(name) + "' is not a System.Single.");
}

std::int32_t SerializationInfo::GetInt32(std::string_view name) const {
  const auto& value = Get(name);
  if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) return *i;
  throw SerializationError("Member '" + std::string(name) + "' is not a System.Int32.");
}

const Engine::TypeInfo& Vector3Surrogate::TargetType() const { return Engine::TypeOf<Engine::Vector3>(); }

void Vector3Surrogate::GetObjectData(const Engine::Value& value, SerializationInfo& info) const {
  const auto v = Engine::FromValue<Engine::Vector3>(value);
  info.AddValue("x", v.x);
  info.AddValue("y", v.y);
  info.AddValue("z", v.z);
}

Engine::Value Vector3Surrogate::SetObjectData(const Engine::Value&, const SerializationInfo& info,
                                              const SurrogateSelector*) const {
  // A missing or mistyped member throws before the vector is built, so no partly filled value is
  // returned.
  return Engine::ToValue(Engine::Vector3(info.GetSingle("x"), info.GetSingle("y"), info.GetSingle("z")));
}

const Engine::TypeInfo& Vector3IntSurrogate::TargetType() const { return Engine::TypeOf<Engine::Vector3Int>(); }

void Vector3IntSurrogate::GetObjectData(const Engine::Value& value, SerializationInfo& info) const {
  const auto v = Engine::FromValue<Engine::Vector3Int>(value);
  // The casts select the Int32 overload of AddValue, which is the type GetInt32 insists on when
  // reading.
  info.AddValue("x", static_cast<std::int32_t>(v.x));
  info.AddValue("y", static_cast<std::int32_t>(v.y));
  info.AddValue("z", static_cast<std::int32_t>(v.z));
}

Engine::Value Vector3IntSurrogate::SetObjectData(const Engine::Value&, const SerializationInfo& info,
                                                 const SurrogateSelector*) const {
  return Engine::ToValue(Engine::Vector3Int(info.GetInt32("x"), info.GetInt32("y"), info.GetInt32("z")));
}

const Engine::TypeInfo& QuaternionSurrogate::TargetType() const { return Engine::TypeOf<Engine::Quaternion>(); }

void QuaternionSurrogate::GetObjectData(const Engine::Value& value, SerializationInfo& info) const {
  const auto q = Engine::FromValue<Engine::Quaternion>(value);
  // Members are stored as x, y, z, w although the constructor takes another order; reading goes by
  // name, so the two need not match.
  info.AddValue("x", q.x);
  info.AddValue("y", q.y);
  info.AddValue("z", q.z);
  info.AddValue("w", q.w);
}

Engine::Value QuaternionSurrogate::SetObjectData(const Engine::Value&, const SerializationInfo& info,
                                                 const SurrogateSelector*) const {
  // The engine's quaternion takes w first.
  return Engine::ToValue(
      Engine::Quaternion(info.GetSingle("w"), info.GetSingle("x"), info.GetSingle("y"), info.GetSingle("z")));
}

void SurrogateSelector::AddSurrogate(const Engine::TypeInfo& type, std::shared_ptr<const SurrogateBase> surrogate) {
  // A second surrogate for the same type replaces the first.
  surrogates_[&type] = std::move(surrogate);
}

const SurrogateBase* SurrogateSelector::GetSurrogate(const Engine::TypeInfo& type) const {
  auto found = surrogates_.find(&type);
  // A type without a surrogate gives nullptr, not an error, so the caller has to test the result.
  // The selector keeps its share of the ownership.
  return found == surrogates_.end() ? nullptr : found->second.get();
}

}  // namespace Tarnwick::Saving::Runtime
