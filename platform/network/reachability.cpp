/*
 * Keeps the reachability in one atomic value: the first read fills it from the configuration,
 * later reads skip the loading, and Set replaces it until Reset.
 */
#include "platform/network/reachability.hpp"

#include <atomic>
#include <string>

#include "engine/player.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Network {

namespace {
// -1: not read from the answers yet.
std::atomic<int> g_value{-1};

// A missing entry, a non-string or an unknown name counts as the local area network.
NetworkReachability FromAnswers() {
  const nlohmann::json config = Services::StandIn::LoadConfig("network");
  const auto it = config.find("reachability");
  if (it == config.end() || !it->is_string()) return NetworkReachability::ReachableViaLocalAreaNetwork;
  const std::string name = it->get<std::string>();
  if (name == "NotReachable") return NetworkReachability::NotReachable;
  if (name == "CarrierDataNetwork") return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}
}  // namespace

NetworkReachability Reachability::Current() {
  int value = g_value.load();
  // The enum's values start at 0, so a negative number can only mean that nothing is stored yet.
  if (value < 0) {
    value = static_cast<int>(FromAnswers());
    g_value.store(value);
  }
  return static_cast<NetworkReachability>(value);
}

void Reachability::Set(NetworkReachability value) { g_value.store(static_cast<int>(value)); }

void Reachability::Reset() { g_value.store(-1); }

ENGINE_STATIC_RESET(&Reachability::Reset)

}  // namespace Platform::Network
