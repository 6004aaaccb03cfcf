#pragma once
// The base component of pooled elements: receives its pool's notifications
// and can return itself.

#include "engine/component.hpp"
#include "framework/pooling/pool_element.hpp"

namespace Tarnwick::Pooling::Runtime {

class PoolElementBehaviour : public Engine::Component, public IPoolElement, public IReturnablePoolElement {
  ENGINE_OBJECT(PoolElementBehaviour, Engine::Component)
 public:
  // The pool it came from; none outside any pool or once that pool is gone.
  IPool* Pool() const override { return pool_.Get(); }
  void SetPool(IPool* pool) override { pool_ = PoolLink(pool); }

  void OnCreateInPool() override {}
  void OnGetInPool() override {}
  void OnReleaseInPool() override {}
  void OnDestroyInPool() override {}

  // Releases this element into its pool; nothing without one.
  void ReturnToPool() override;

 private:
  PoolLink pool_;
};

}  // namespace Tarnwick::Pooling::Runtime
