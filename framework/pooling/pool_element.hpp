#pragma once
// What pools and their elements know of each other.

#include <memory>

#include "engine/type_builder.hpp"

namespace Tarnwick::Pooling::Runtime {

class IPoolElement;

class IPool {
  ENGINE_TYPE(IPool)
 public:
  IPool() : anchor_(std::make_shared<IPool*>(this)) {}
  IPool(const IPool&) = delete;
  IPool& operator=(const IPool&) = delete;
  virtual ~IPool() { *anchor_ = nullptr; }

  // Takes an element back. An element the pool cannot hold raises InvalidCastError.
  virtual void Release(IPoolElement& element) = 0;

  // Shared by every PoolLink to this pool; reads none once the pool is gone.
  const std::shared_ptr<IPool*>& anchor() const { return anchor_; }

 private:
  std::shared_ptr<IPool*> anchor_;
};

// An element's reference to its pool. Pools are plain objects owned by whoever
// made them, so an element may outlive its pool: the link then reads none.
class PoolLink {
 public:
  PoolLink() = default;
  PoolLink(IPool* pool) : anchor_(pool ? pool->anchor() : nullptr) {}  // NOLINT: stands for the pool
  IPool* Get() const { return anchor_ ? *anchor_ : nullptr; }

 private:
  std::shared_ptr<IPool*> anchor_;
};

// Receives the notifications of pools whose configuration supports them.
class IPoolElement {
  ENGINE_TYPE(IPoolElement)
 public:
  virtual ~IPoolElement() = default;
  virtual IPool* Pool() const = 0;
  virtual void SetPool(IPool* pool) = 0;
  virtual void OnCreateInPool() = 0;
  virtual void OnGetInPool() = 0;
  virtual void OnReleaseInPool() = 0;
  virtual void OnDestroyInPool() = 0;
};

class IReturnablePoolElement {
  ENGINE_TYPE(IReturnablePoolElement)
 public:
  virtual ~IReturnablePoolElement() = default;
  virtual void ReturnToPool() = 0;
};

}  // namespace Tarnwick::Pooling::Runtime
