/*
 * Registers the pooling interfaces and the element base with the type system, and sends an element
 * back through the pool it remembers.
 */
#include "framework/pooling/pool_element_behaviour.hpp"

namespace Tarnwick::Pooling::Runtime {

ENGINE_REGISTER(IPool, "Tarnwick.Pooling.Runtime.IPool", "Tarnwick.Pooling.Runtime")
ENGINE_REGISTER(IPoolElement, "Tarnwick.Pooling.Runtime.IPoolElement", "Tarnwick.Pooling.Runtime")
ENGINE_REGISTER(IReturnablePoolElement, "Tarnwick.Pooling.Runtime.IReturnablePoolElement", "Tarnwick.Pooling.Runtime")
ENGINE_REGISTER(PoolElementBehaviour, "Tarnwick.Pooling.Runtime.PoolElementBehaviour", "Tarnwick.Pooling.Runtime",
                .Implements<IPoolElement>()
                .Implements<IReturnablePoolElement>())

void PoolElementBehaviour::ReturnToPool() {
  // Pool() reads none once the pool's destructor has cleared the shared anchor, so a late return
  // does nothing.
  if (IPool* pool = Pool()) pool->Release(*this);
}

}  // namespace Tarnwick::Pooling::Runtime
