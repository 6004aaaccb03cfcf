#pragma once
// How a pool keeps its inactive elements.

#include <cstdint>

#include "engine/type_builder.hpp"

namespace Tarnwick::Pooling::Runtime {

struct PoolConfig {
  ENGINE_TYPE(PoolConfig)
 public:
  // A record authored without some fields takes these defaults (those of Default()).
  PoolConfig() = default;
  PoolConfig(std::int32_t defaultCapacity_, std::int32_t maxSize_, bool collectionCheck_, bool abstractionSupport_)
      : defaultCapacity(defaultCapacity_),
        maxSize(maxSize_),
        collectionCheck(collectionCheck_),
        abstractionSupport(abstractionSupport_) {}

  // 10, 10000, true, true.
  static PoolConfig Default() { return PoolConfig(10, 10000, true, true); }

  // Initial capacity of the store of inactive elements; nothing is created in advance.
  std::int32_t defaultCapacity = 10;
  // Most inactive elements kept; an element released beyond this is destroyed.
  std::int32_t maxSize = 10000;
  // Releasing an element that is already inactive raises InvalidOperationError.
  bool collectionCheck = true;
  // Whether elements implementing IPoolElement learn their pool and get its notifications.
  bool abstractionSupport = true;

  friend bool operator==(const PoolConfig&, const PoolConfig&) = default;
};

}  // namespace Tarnwick::Pooling::Runtime
