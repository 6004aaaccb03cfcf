#pragma once
// The phone's internet reachability, read every frame by the ads manager.
// Stand-in answer: platform/network.json {"reachability": "LocalAreaNetwork"}
// ("NotReachable", "CarrierDataNetwork" or "LocalAreaNetwork"); tests set it.

#include <string_view>

namespace Platform::Network {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Reachability {
 public:
  static NetworkReachability Current();
  static void Set(NetworkReachability value);
  static void Reset();
};

}  // namespace Platform::Network
