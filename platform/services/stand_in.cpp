#include "platform/services/stand_in.hpp"

#include <filesystem>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Platform::Services {

namespace {
// Answers files are a few lines; anything near this is no answers file.
constexpr std::size_t kMaxConfigBytes = std::size_t{1} << 20;

std::string JoinPath(std::initializer_list<std::string_view> path) {
  std::string out;
  for (auto part : path) {
    out += '/';
    out += part;
  }
  return out;
}
}  // namespace

nlohmann::json StandIn::LoadConfig(std::string_view name) {
  const std::filesystem::path file = Engine::Content::folder() / "platform" / (std::string(name) + ".json");
  std::error_code ec;
  // The error_code overload reports a failed check as false instead of throwing. An empty object
  // then makes lookups below the root miss, which gives the fallbacks.
  if (!std::filesystem::is_regular_file(file, ec)) return nlohmann::json::object();
  std::string text;
  try {
    text = Engine::ReadFile(file, kMaxConfigBytes);
  } catch (const std::exception& e) {
    Engine::Debug::LogError(std::string("Stand-in answers cannot be read: ") + e.what() + "; using the defaults");
    return nlohmann::json::object();
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, tested below together
  // with a root that is no object.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Engine::Debug::LogError("Stand-in answers " + file.string() + " are not a JSON object; using the defaults");
    return nlohmann::json::object();
  }
  return parsed;
}

StandIn::StandIn(std::string client, std::string_view configName)
    : client_(std::move(client)), configName_(configName), config_(LoadConfig(configName)) {}

void StandIn::Record(std::string_view method, nlohmann::ordered_json args, std::vector<std::string> secretArgs) const {
  ServiceCall call;
  call.client = client_;
  call.method = std::string(method);
  call.args = std::move(args);
  call.secretArgs = std::move(secretArgs);
  CallRecord::Add(std::move(call));
}

void StandIn::RecordShared(std::string_view method, const nlohmann::ordered_json& args) const {
  CallRecord::AddShared(client_, method, args);
}

const nlohmann::json* StandIn::Find(std::initializer_list<std::string_view> path) const {
  const nlohmann::json* node = &config_;
  for (auto part : path) {
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node;
}

void StandIn::WrongType(std::initializer_list<std::string_view> path) const {
  Engine::Debug::LogWarning("Stand-in answers platform/" + configName_ + ".json: " + JoinPath(path) +
                            " has the wrong type; using the default");
}

Clients::Registry& Clients::R() {
  // Built on first use, because PLATFORM_STAND_IN registers during static initialisation, whose
  // order across source files is not fixed.
  static Registry r;
  return r;
}

void Clients::Reset() {
  // Declared before the lock, so it is destroyed after the unlock: a client's destructor may then
  // call Clients without waiting on a mutex its own thread holds. Factories stay registered.
  std::unordered_map<std::type_index, std::shared_ptr<void>> dropped;
  auto& r = R();
  std::lock_guard lock(r.mutex);
  dropped.swap(r.instances);
}

ENGINE_STATIC_RESET(&Clients::Reset)

}  // namespace Platform::Services
