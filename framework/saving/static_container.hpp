#pragma once
// The process-wide key/value save for loose flags and numbers, created by the
// save system at start-up and reached through SaveSystem::Container(). Setting
// a value does not save it: the container is written with every SaveAll.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "framework/saving/adaptable_save.hpp"

namespace Tarnwick::Saving::Runtime {

class StaticContainer final : public AdaptableSave {
  ENGINE_OBJECT(StaticContainer, AdaptableSave)
 public:
  static constexpr std::string_view kID = "STATIC_CONTAINER";

  // Always "STATIC_CONTAINER", whatever _saveID says.
  std::string ID() const override { return std::string(kID); }

  bool HasValue(std::string_view key) const { return _runtimeData.ContainsKey(key); }
  // Whether the key was present.
  bool DeleteValue(std::string_view key) { return _runtimeData.Remove(key); }

  // The stored value as a T, or defaultValue when the key is absent. Values
  // come from files: a stored value of another type (or a missing value for a
  // value type; for a text it reads as empty) is logged as an error and reads
  // as absent.
  template <typename T>
  T GetValue(std::string_view key, T defaultValue) const {
    const Engine::Value* value = _runtimeData.Find(key);
    if (!value) return defaultValue;
    try {
      return detail::Unbox<T>(*value);
    } catch (const std::exception& error) {
      LogUnreadable(key, error);
      return defaultValue;
    }
  }
  // Replaces any earlier value under the key.
  template <typename T>
  void SetValue(std::string key, const T& value) {
    _runtimeData.Set(std::move(key), Engine::ToValue(value));
  }

  float GetFloat(std::string_view key, float defaultValue) const { return GetValue<float>(key, defaultValue); }
  void SetFloat(std::string key, float value) { SetValue<float>(std::move(key), value); }
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const {
    return GetValue<std::int32_t>(key, defaultValue);
  }
  void SetInt(std::string key, std::int32_t value) { SetValue<std::int32_t>(std::move(key), value); }
  bool GetBool(std::string_view key, bool defaultValue) const { return GetValue<bool>(key, defaultValue); }
  void SetBool(std::string key, bool value) { SetValue<bool>(std::move(key), value); }
  std::string GetString(std::string_view key, std::string defaultValue) const {
    return GetValue<std::string>(key, std::move(defaultValue));
  }
  void SetString(std::string key, std::string value) { SetValue<std::string>(std::move(key), value); }

  // A missing file leaves the container as it is.
  void LoadDefault() override {}
  std::vector<Entry> Serialize() override { return _runtimeData.ToSave(); }
  void Deserialize(std::vector<Entry> file) override { _runtimeData.FromSave(std::move(file)); }

 private:
  static void LogUnreadable(std::string_view key, const std::exception& error);
};

}  // namespace Tarnwick::Saving::Runtime
