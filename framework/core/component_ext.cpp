#include "framework/core/component_ext.hpp"

#include "engine/math.hpp"
#include "engine/value.hpp"

namespace Tarnwick::Core::Runtime {

const Engine::SceneObject* ComponentExt::Object(const Engine::SceneObject* object) {
  if (!object) throw NullReferenceError("The scene object to search is none.");
  return object;
}

const Engine::SceneObject* ComponentExt::Object(const Engine::Component* behaviour) {
  if (!behaviour || !behaviour->gameObject()) throw NullReferenceError("The behaviour is none.");
  return behaviour->gameObject();
}

void ComponentExt::CopyFields(const Engine::TypeInfo& type, const Engine::Object& source, Engine::Object& target) {
  for (const Engine::FieldInfo* field : type.AllFields()) {
    // Field accessors of engine objects take the Object itself.
    Engine::Value value = field->get(static_cast<const void*>(&source));
    field->set(static_cast<void*>(&target), value);
  }
}

Engine::Matrix4x4 ComponentExt::GetTRSMatrix(const Engine::Transform* transform) {
  if (!transform) throw NullReferenceError("The transform is none.");
  return Engine::Math::TRS(transform->position(), transform->rotation(), transform->lossyScale());
}

}  // namespace Tarnwick::Core::Runtime
