#include "engine/scene_object.hpp"

#include <algorithm>
#include <cmath>

#include "engine/internal/scene_manager.hpp"
#include "engine/internal/world.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"

namespace Engine {

ENGINE_REGISTER(SceneObject, "Engine.GameObject", "Engine")

// --- SceneObject --------------------------------------------------------------------

SceneObject::SceneObject(std::string name) {
  SetName(std::move(name));
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->object_ = this;
  t->frameCallbacks_ = detail::OverriddenFrameCallbacks<Transform>();
  t->SetName(this->name());
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name) {
  return World::Internal::CreateObject(std::move(name), SceneManager::GetActiveScene().handle());
}
SceneObject* SceneObject::Create(std::string name, Scene scene) {
  return World::Internal::CreateObject(std::move(name), scene.handle());
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parentObject())
    if (!o->activeSelf_) return false;
  return !destroyed();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (was != now) World::Internal::OnActiveChanged(this, now);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw ArgumentOutOfRangeError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
  if (layer != layer_ && transform_->watched_) ++Transform::watchedChanges_;
  layer_ = layer;
}

SceneObject* SceneObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? p->gameObject() : nullptr;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.createObject || !TypeOf<Component>().IsAssignableFrom(type)) {
    Debug::LogError("Cannot add a component of type " + type.fullName + ".", this);
    return nullptr;
  }
  std::unique_ptr<Object> made = type.createObject();
  auto* c = static_cast<Component*>(made.release());
  c->frameCallbacks_ = type.frameCallbacks;
  Attach(std::unique_ptr<Component>(c));
  return c;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->destroyed() && type.IsAssignableFrom(c->GetType())) return c.get();
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  component->SetName(name());
  Component* raw = component.get();
  components_.push_back(std::move(component));
  World::Internal::OnAttached(raw);
}

// --- free functions -------------------------------------------------------------------

void Destroy(Object* object, float delay) { World::Get().Destroy(object, delay); }
void DestroyImmediate(Object* object) { World::Get().DestroyImmediate(object); }

namespace detail {
std::vector<SceneObject*>& LoadedRoots() {
  static std::vector<SceneObject*> roots;
  roots.clear();
  SceneManager::Internal::AppendLoadedRoots(roots);
  return roots;
}
}  // namespace detail

void DontDestroyOnLoad(Object* object) {
  SceneObject* obj = dynamic_cast<SceneObject*>(object);
  if (!obj) {
    if (auto* c = dynamic_cast<Component*>(object)) obj = c->gameObject();
  }
  if (!obj || obj->destroyed()) return;
  if (obj->transform()->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", obj);
    return;
  }
  const int persistent = SceneManager::PersistentScene().handle();
  if (obj->scene().handle() == persistent) return;
  SceneManager::Internal::RemoveRoot(obj->scene().handle(), obj);
  // The whole hierarchy moves with its root.
  obj->transform()->JoinScene(persistent);
  SceneManager::Internal::AddRoot(persistent, obj);
}

}  // namespace Engine
