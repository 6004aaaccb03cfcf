#pragma once
// Pooled test elements that record every notification with the state of
// their object at that moment.

#include <string>
#include <vector>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "framework/pooling/pool_element_behaviour.hpp"

namespace PoolingTests {

struct Journal {
  std::vector<std::string> lines;
};

class Spark : public Tarnwick::Pooling::Runtime::PoolElementBehaviour {
  ENGINE_OBJECT(Spark, Tarnwick::Pooling::Runtime::PoolElementBehaviour)
 public:
  int created = 0, got = 0, released = 0, destroyedInPool = 0;
  bool activeAtGet = false, activeAtRelease = false;
  int tag = 0;  // authored: copied into every element
  Journal* journal = nullptr;
  // Released along with this element, from its own release notification.
  Tarnwick::Pooling::Runtime::IPoolElement* partner = nullptr;

  void OnCreateInPool() override { ++created; }
  void OnGetInPool() override {
    ++got;
    activeAtGet = gameObject()->activeSelf();
  }
  void OnReleaseInPool() override {
    ++released;
    activeAtRelease = gameObject()->activeSelf();
    if (journal) journal->lines.push_back("release " + gameObject()->name());
    if (auto* other = partner) {
      partner = nullptr;
      other->Pool()->Release(*other);
    }
  }
  void OnDestroyInPool() override { ++destroyedInPool; }
};

class BigSpark final : public Spark {
  ENGINE_OBJECT(BigSpark, Spark)
};

class Ember final : public Tarnwick::Pooling::Runtime::PoolElementBehaviour {
  ENGINE_OBJECT(Ember, Tarnwick::Pooling::Runtime::PoolElementBehaviour)
};

class Recipe final : public Engine::Asset {
  ENGINE_OBJECT(Recipe, Engine::Asset)
 public:
  int servings = 1;
  bool enabled = false;
  void OnEnable() override { enabled = true; }
};

// A template of the given class on its own (active) object.
template <typename T>
T* MakeTemplate(const char* name) {
  return Engine::SceneObject::Create(name)->AddComponent<T>();
}

}  // namespace PoolingTests
