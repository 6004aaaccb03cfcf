/*
 * Implements the pool asset whose element type is chosen as data, and the start-up chain that
 * builds the listed pools. Before the first scene, the settings call Init on their containers,
 * each container on its pool assets, and each asset makes its ComponentPool. Get and Release then
 * check the requested type and reach that pool, so they work only once Init has run. An exception
 * in the chain ends it, leaving the pools already made.
 */
#include "framework/pooling/pool_object.hpp"

#include "engine/player.hpp"

namespace Tarnwick::Pooling::Runtime {

// Registered names need not match the C++ ones: PoolObjectBase goes by
// "Tarnwick.Pooling.Runtime.PoolObject".
ENGINE_REGISTER(PoolConfig, "Tarnwick.Pooling.Runtime.PoolConfig", "Tarnwick.Pooling.Runtime",
                .Field("defaultCapacity", &PoolConfig::defaultCapacity)
                .Field("maxSize", &PoolConfig::maxSize)
                .Field("collectionCheck", &PoolConfig::collectionCheck)
                .Field("abstractionSupport", &PoolConfig::abstractionSupport))
ENGINE_REGISTER(PoolObjectBase, "Tarnwick.Pooling.Runtime.PoolObject", "Tarnwick.Pooling.Runtime")
ENGINE_REGISTER(ComponentPoolObject, "Tarnwick.Pooling.Runtime.ComponentPoolObject", "Tarnwick.Pooling.Runtime",
                .Field("_elementTemplate", &ComponentPoolObject::_elementTemplate)
                .Field("_config", &ComponentPoolObject::_config))
ENGINE_REGISTER(ParticlePoolObject, "Tarnwick.Pooling.Runtime.ParticlePoolObject", "Tarnwick.Pooling.Runtime",
                .Field("_elementTemplate", &ParticlePoolObject::_elementTemplate)
                .Field("_config", &ParticlePoolObject::_config))
ENGINE_REGISTER(UniversalPoolObject, "Tarnwick.Pooling.Runtime.UniversalPoolObject", "Tarnwick.Pooling.Runtime",
                .Field("_serializedTargetType", &UniversalPoolObject::_serializedTargetType)
                .Field("_elementTemplate", &UniversalPoolObject::_elementTemplate)
                .Field("_config", &UniversalPoolObject::_config))
ENGINE_REGISTER(IPoolObjectReference, "Tarnwick.Pooling.Runtime.IPoolObjectReference", "Tarnwick.Pooling.Runtime")
ENGINE_REGISTER(PoolObjectsContainer, "Tarnwick.Pooling.Runtime.PoolObjectsContainer", "Tarnwick.Pooling.Runtime",
                .Field("_poolObjects", &PoolObjectsContainer::_poolObjects))
ENGINE_REGISTER(PoolingProjectSettings, "Tarnwick.Pooling.Runtime.PoolingProjectSettings", "Tarnwick.Pooling.Runtime",
                .Field("_containers", &PoolingProjectSettings::_containers))

// --- UniversalPoolObject ----------------------------------------------------------

UniversalPoolObject::UniversalPoolObject()
    : _serializedTargetType(Core::Runtime::SerializableType::ComponentType()) {}

// PoolObjectReference::IsValid reads _targetType directly, so without this step a loaded reference
// would count as invalid until the pool's Init.
void UniversalPoolObject::OnAfterDeserialize() { _targetType = _serializedTargetType.Get(); }

const Engine::TypeInfo* UniversalPoolObject::GetTargetType() { return _serializedTargetType.Get(); }

void UniversalPoolObject::Init() {
  Engine::Component* element = _elementTemplate.Get();
  if (!element) throw Engine::InvalidOperationError("Pool element prefab is null!");
  _targetType = _serializedTargetType.Get();
  if (!_targetType)
    throw Engine::InvalidOperationError(
        fmt::format("Pool target type not found. Serialized type data: {0}", _serializedTargetType.ToString()));
  // Made only after both checks, since each call adds a scene object: an Init that fails them
  // leaves no empty parent behind.
  Engine::Transform* parent = PoolParentProvider::GetParent(element->gameObject()->name());
  // A repeated Init builds the new pool before the old one is destroyed.
  _pool = std::make_unique<ComponentPool<>>(element, parent, _config);
}

void UniversalPoolObject::CheckRequested(const Engine::TypeInfo& requested) {
  // Built in code, the asset never went through the loader's callback.
  if (!_targetType) _targetType = _serializedTargetType.Get();
  if (!_targetType)
    throw Engine::InvalidOperationError(
        fmt::format("Pool target type not found. Serialized type data: {0}", _serializedTargetType.ToString()));
  // With PoolElementBehaviour as the target, a request for PoolableParticle passes, while one for
  // Engine::Component is refused.
  if (!_targetType->IsAssignableFrom(requested))
    throw Engine::InvalidOperationError(fmt::format("Invalid requested type {0}. Pool target type is {1}.",
                                                    requested.fullName, _targetType->fullName));
}

// Get and Release run CheckRequested first, so a wrong type is reported ahead of a missing pool.
ComponentPool<>& UniversalPoolObject::pool() {
  if (!_pool) throw Engine::NullReferenceError("The pool of " + name() + " is not initialised.");
  return *_pool;
}

// --- containers and settings ---------------------------------------------------------

void PoolObjectsContainer::Init() {
  for (std::size_t i = 0; i < _poolObjects.size(); ++i) {
    PoolObjectBase* pool = _poolObjects[i].Get();
    // A null at index 2 leaves pools 0 and 1 initialised and the later ones untouched.
    if (!pool) throw Engine::NullReferenceError(fmt::format("PoolObject at index {0} of {1} is null!", i, name()));
    pool->Init();
  }
}

void PoolingProjectSettings::Init() {
  PoolingProjectSettings* settings = Get();
  if (!settings) return;
  const auto& containers = settings->_containers;
  for (std::size_t i = 0; i < containers.size(); ++i) {
    PoolObjectsContainer* container = containers[i].Get();
    if (!container)
      throw Engine::InvalidOperationError(
          fmt::format("PoolObjectsContainer at index {0} is null! Check your project settings.", i));
    container->Init();
  }
}

// Components of the first scene may ask for elements as soon as they wake, and a pool asked before
// its Init raises NullReferenceError.
ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &PoolingProjectSettings::Init)

}  // namespace Tarnwick::Pooling::Runtime
