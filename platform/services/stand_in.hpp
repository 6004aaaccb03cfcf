#pragma once
// The outside-service layer: one interface per outside client, shaped as the
// game calls it, and one deterministic stand-in behind it.
//
// A stand-in
// - answers from "platform/<name>.json" in the content folder (a missing file
//   gives the stand-in's defaults; a broken one is logged and gives them too);
// - records every call with its arguments (CallRecord);
// - delivers its callbacks on the thread the client would use: main-thread
//   callbacks through Engine::MainThread, native-thread ones on a thread of
//   its own.
//
// Game code reaches a client through Clients::Get<Interface>(); each stand-in
// registers itself with PLATFORM_STAND_IN, and tests may put a fake in its
// place with Clients::Set. Instances are made on first use and dropped by the
// engine's static reset, so each test starts from a fresh stand-in.

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/macros.hpp"
#include "platform/services/call_record.hpp"

namespace Platform::Services {

class StandIn {
 public:
  virtual ~StandIn() = default;

  const std::string& clientName() const { return client_; }
  const nlohmann::json& config() const { return config_; }

  // Reads "platform/<name>.json" of the content folder.
  static nlohmann::json LoadConfig(std::string_view name);

 protected:
  // `client` names the client in the record; `configName` the answers file.
  StandIn(std::string client, std::string_view configName);

  void Record(std::string_view method, nlohmann::ordered_json args = nlohmann::ordered_json::object(),
              std::vector<std::string> secretArgs = {}) const;
  // Arguments the stand-in keeps for the whole run, recorded without a copy.
  void RecordShared(std::string_view method, const nlohmann::ordered_json& args) const;

  // The configured value at a path of object members, or `fallback` when the
  // path is missing or holds another type (logged once per path).
  template <typename T>
  T Answer(std::initializer_list<std::string_view> path, T fallback) const {
    const nlohmann::json* node = Find(path);
    if (!node) return fallback;
    try {
      return node->get<T>();
    } catch (const nlohmann::json::exception&) {
      WrongType(path);
      return fallback;
    }
  }
  const nlohmann::json* Find(std::initializer_list<std::string_view> path) const;

 private:
  void WrongType(std::initializer_list<std::string_view> path) const;

  std::string client_;
  std::string configName_;
  nlohmann::json config_;
};

class Clients {
 public:
  template <typename I>
  static std::shared_ptr<I> Get() {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.instances.find(typeid(I));
    if (it != r.instances.end()) return std::static_pointer_cast<I>(it->second);
    auto f = r.factories.find(typeid(I));
    if (f == r.factories.end()) return nullptr;
    auto made = f->second();
    r.instances.emplace(typeid(I), made);
    return std::static_pointer_cast<I>(made);
  }

  // Puts a client in place of the stand-in until the next reset; none makes the client absent.
  template <typename I>
  static void Set(std::shared_ptr<I> client) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    r.instances[typeid(I)] = std::move(client);
  }

  template <typename I, typename Impl>
  static bool Register() {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    r.factories[typeid(I)] = [] { return std::shared_ptr<void>(std::static_pointer_cast<I>(std::make_shared<Impl>())); };
    return true;
  }

  // Drops every instance; the next Get makes a fresh stand-in.
  static void Reset();

 private:
  struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>> factories;
    std::unordered_map<std::type_index, std::shared_ptr<void>> instances;
  };
  static Registry& R();
};

#define PLATFORM_STAND_IN(Interface, Impl)                                                       \
  [[maybe_unused]] static const bool ENGINE_CONCAT(platform_stand_in_, __COUNTER__) = \
      ::Platform::Services::Clients::Register<Interface, Impl>();

}  // namespace Platform::Services
