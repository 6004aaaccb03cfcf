#pragma once
// Small utilities of the SDK: screen insets, cached native preferences,
// invariant number text, map operations, JSON, resource loading and
// settings assets with a default.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.hpp"
#include "engine/content.hpp"
#include "engine/resources.hpp"
#include "integrations/sdk/type_name.hpp"
#include "platform/native/app_utility_plugin.hpp"

namespace VelmoraSDK::Module::Core {

struct Insets {
  int Top = 0, Right = 0, Bottom = 0, Left = 0;
  friend bool operator==(const Insets&, const Insets&) = default;
};

class IPlatformScreenUtility {
 public:
  virtual ~IPlatformScreenUtility() = default;
  virtual float GetScreenScale() = 0;
  virtual Insets GetScreenInsets() = 0;
};

// The engine's safe area as insets in pixels.
Insets SafeAreaInsets();

class DefaultScreenUtility final : public IPlatformScreenUtility {
 public:
  float GetScreenScale() override { return 1.f; }
  Insets GetScreenInsets() override { return SafeAreaInsets(); }
};

// The native window insets where above 0, the safe area's elsewhere.
class AndroidScreenUtility final : public IPlatformScreenUtility {
 public:
  explicit AndroidScreenUtility(std::shared_ptr<Platform::Native::INativeScreenUtility> plugin)
      : _plugin(std::move(plugin)) {}
  float GetScreenScale() override { return 1.f; }
  Insets GetScreenInsets() override;

 private:
  std::shared_ptr<Platform::Native::INativeScreenUtility> _plugin;
};

// The native path when the plugin is there, the default one otherwise.
class ScreenUtility {
 public:
  ScreenUtility();
  float GetScreenScale() { return _platform->GetScreenScale(); }
  Insets GetScreenInsets() { return _platform->GetScreenInsets(); }

 private:
  std::unique_ptr<IPlatformScreenUtility> _platform;
};

class IPlatformAppUtility {
 public:
  virtual ~IPlatformAppUtility() = default;
  virtual std::string GetCachedStringValue(std::string_view key) = 0;
  virtual int GetCachedIntValue(std::string_view key) = 0;
  virtual void ForceCrash(std::string_view message) = 0;
};

// The engine's stored settings: text default empty, int default -1.
class DefaultAppUtility final : public IPlatformAppUtility {
 public:
  std::string GetCachedStringValue(std::string_view key) override;
  int GetCachedIntValue(std::string_view key) override;
  void ForceCrash(std::string_view message) override;
};

// The app's native preferences through "com.customsdk.apputility.AppUtility".
class AndroidAppUtility final : public IPlatformAppUtility {
 public:
  explicit AndroidAppUtility(std::shared_ptr<Platform::Native::INativeAppUtility> plugin)
      : _plugin(std::move(plugin)) {}
  std::string GetCachedStringValue(std::string_view key) override { return _plugin->GetPreferenceString(key); }
  int GetCachedIntValue(std::string_view key) override { return _plugin->GetPreferenceInt(key, -1); }
  void ForceCrash(std::string_view message) override { _plugin->RaiseUncaughtException(message); }

 private:
  std::shared_ptr<Platform::Native::INativeAppUtility> _plugin;
};

class AppUtility {
 public:
  AppUtility();
  std::string GetCachedStringValue(std::string_view key) { return _platform->GetCachedStringValue(key); }
  int GetCachedIntValue(std::string_view key) { return _platform->GetCachedIntValue(key); }
  void ForceCrash(std::string_view message) { _platform->ForceCrash(message); }

 private:
  std::unique_ptr<IPlatformAppUtility> _platform;
};

class AppNativePauseUtility {
 public:
  // Logs "Native pausing on Android not implemented" when the value changes.
  static void SetNativePause(bool isPaused);
  static void Reset();
};

namespace CSharpUtility {
// Midpoint-to-even rounding of the double value to `decimals` places.
double RoundToDecimal(double value, int decimals);
// "0." + `decimals` zeros ("0" below 1 decimal), invariant: 1.5 with 2 gives "1.50".
std::string ToStringInvariant(float value, int decimals, bool round = false);

// Copies every pair of `addition`; a present key is replaced only with `overwrite`.
template <typename Map>
Map& Add(Map& destination, const Map& addition, bool overwrite) {
  for (const auto& [key, value] : addition) {
    auto it = destination.find(key);
    if (it == destination.end()) destination.emplace(key, value);
    else if (overwrite) it->second = value;
  }
  return destination;
}

// A later pair with the same key replaces the earlier value.
template <typename K, typename V>
std::map<K, V> ToDictionary(const std::vector<std::pair<K, V>>& pairs) {
  std::map<K, V> out;
  for (const auto& [key, value] : pairs) out.insert_or_assign(key, value);
  return out;
}
template <typename K, typename V, typename Compare>
std::map<K, V, Compare> ToSortedDictionary(const std::vector<std::pair<K, V>>& pairs, Compare comparer) {
  std::map<K, V, Compare> out(comparer);
  for (const auto& [key, value] : pairs) out.insert_or_assign(key, value);
  return out;
}
}  // namespace CSharpUtility

// The SDK's JSON: maps become objects, lists arrays; parsed objects are maps
// from text to values, members in the order written.
namespace JsonUtility {
std::string Serialize(const nlohmann::ordered_json& value);
template <typename T>
std::string Serialize(const T& value) {
  return Serialize(nlohmann::ordered_json(value));
}
// Absent for an absent text; a text that is not JSON is logged and gives absent.
std::optional<nlohmann::ordered_json> Deserialize(const std::optional<std::string>& text);
}  // namespace JsonUtility

namespace ResourcesUtility {
// A copy of the template at `path` under `parent`, named as the template; the
// copy's T, or none (logged) when there is no such template.
Engine::SceneObject* LoadAndInstantiatePrefab(std::string_view path, const std::string& typeName,
                                             Engine::Transform* parent,
                                             const std::function<bool(Engine::SceneObject*)>& hasType);
template <typename T>
T* LoadAndInstantiatePrefab(std::string_view path, Engine::Transform* parent) {
  Engine::SceneObject* copy = LoadAndInstantiatePrefab(
      path, TypeName<T>(), parent, [](Engine::SceneObject* root) { return root->GetComponent<T>() != nullptr; });
  return copy ? copy->GetComponent<T>() : nullptr;
}
}  // namespace ResourcesUtility

void LogNoSettingsInstance(const std::string& name);

// A settings asset loaded from the resources under the type's name, or a
// default instance (with a warning) when there is none.
template <typename T>
class SingletonSettingsAsset : public Engine::Asset {
 public:
  static T* Instance() {
    if (T* t = instance().Get()) return t;
    const std::string name = TypeName<T>();
    T* loaded = Engine::Resources::Load<T>(name);
    if (!loaded) {
      LogNoSettingsInstance(name);
      loaded = Engine::Asset::CreateInstance<T>();
    }
    instance() = loaded;
    return loaded;
  }

 private:
  static Engine::Ref<T>& instance() {
    static Engine::Ref<T> ref;
    return ref;
  }
};

}  // namespace VelmoraSDK::Module::Core
