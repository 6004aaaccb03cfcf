#pragma once
// The parents of pooled components: one scene object per pool under the
// persistent "pools_v2", so inactive elements outlive scene loads.

#include <string_view>

#include "engine/component.hpp"

namespace Tarnwick::Pooling::Runtime {

class PoolParentProvider {
 public:
  PoolParentProvider() = delete;

  // The transform of "pools_v2", created (and made persistent) on first use,
  // and again if it has been destroyed since.
  static Engine::Transform* baseParent();

  // A new scene object poolItemName + "_pool" under "pools_v2". Every call
  // makes a new one, so two pools of one template get two parents of one name.
  static Engine::Transform* GetParent(std::string_view poolItemName);

  // Puts the transform under "pools_v2".
  static void RegisterParent(Engine::Transform* parent);
};

}  // namespace Tarnwick::Pooling::Runtime
