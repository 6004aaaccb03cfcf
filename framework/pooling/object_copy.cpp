/*
 * Copies an asset field by field through its type information, then hands the copy to the world,
 * which owns it from then on.
 */
#include "framework/pooling/object_copy.hpp"

#include <memory>

#include "engine/world.hpp"

namespace Tarnwick::Pooling::Runtime::detail {

Engine::Asset* CopyAsset(const Engine::Asset* source) {
  if (!Engine::IsAlive(source)) throw Engine::ArgumentError("The Object you want to instantiate is null.");
  const Engine::TypeInfo& type = source->GetType();
  // A type without a factory cannot be created from its type information alone.
  if (!type.createObject) throw Engine::ArgumentError("Cannot copy an asset of type " + type.fullName + ".");
  std::unique_ptr<Engine::Object> made = type.createObject();
  auto* copy = static_cast<Engine::Asset*>(made.get());
  for (const Engine::FieldInfo* field : type.AllFields())
    field->set(static_cast<Engine::Object*>(copy), field->get(static_cast<const Engine::Object*>(source)));
  copy->SetName(source->name() + "(Clone)");
  // Until this point the unique_ptr frees the copy if a field setter throws; ownership now passes
  // to the world through an Asset pointer.
  made.release();
  Engine::World::Get().AdoptAsset(std::unique_ptr<Engine::Asset>(copy));
  copy->OnEnable();
  return copy;
}

}  // namespace Tarnwick::Pooling::Runtime::detail
