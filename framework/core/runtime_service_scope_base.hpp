#pragma once
// A component that owns a locator, created and filled when it wakes, before
// components of the default execution order.

#include "engine/component.hpp"
#include "framework/core/service_locator.hpp"

namespace Tarnwick::Core::Runtime::ServiceLocatorPattern {

class RuntimeServiceScopeBase : public Engine::Component, public IServiceScope {
  ENGINE_OBJECT(RuntimeServiceScopeBase, Engine::Component)
 public:
  int ExecutionOrder() const override { return -1; }
  std::shared_ptr<IServiceLocator> Locator() const override { return locator_; }

  void Awake() override {
    locator_ = CreateLocator();
    Configure(*locator_);
  }

 protected:
  virtual std::shared_ptr<IServiceLocator> CreateLocator() = 0;
  virtual void Configure(IServiceLocator& locator) = 0;

 private:
  std::shared_ptr<IServiceLocator> locator_;
};

}  // namespace Tarnwick::Core::Runtime::ServiceLocatorPattern
