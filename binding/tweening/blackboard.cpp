/*
 * Copies scene targets and common values from a blackboard into tween modules through reflected
 * fields. Static initialisers first record, by module type, which module field takes which
 * blackboard field. GetUsages later resolves those names to field pointers, and Apply uses one
 * such pair to copy a value. The binding table and the field list are statics shared by all
 * blackboards.
 */
#include "binding/tweening/blackboard.hpp"

#include <map>
#include <memory>

#include <fmt/format.h>

#include "binding/tweening/tween_module.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Tarnwick::Tweening::Runtime {

// Keep these entries in the order of the struct's members, because a field's position in the list
// is the index that GetUsages hands out. The names are what a binding's FieldPath is compared
// with, so renaming one breaks the bindings that use it.
ENGINE_REGISTER(Blackboard, "Tarnwick.Tweening.Runtime.Blackboard", "Tarnwick.Tweening.Runtime",
                .Field("anyObject1", &Blackboard::anyObject1)
                    .Field("anyObject2", &Blackboard::anyObject2)
                    .Field("anyObject3", &Blackboard::anyObject3)
                    .Field("anyObject4", &Blackboard::anyObject4)
                    .Field("link", &Blackboard::link)
                    .Field("transformTarget", &Blackboard::transformTarget)
                    .Field("rigidbodyTarget", &Blackboard::rigidbodyTarget)
                    .Field("graphicTarget", &Blackboard::graphicTarget)
                    .Field("canvasGroupTarget", &Blackboard::canvasGroupTarget)
                    .Field("rendererTarget", &Blackboard::rendererTarget)
                    .Field("path", &Blackboard::path)
                    .Field("materialIndex", &Blackboard::materialIndex)
                    .Field("propertyPath", &Blackboard::propertyPath)
                    .Field("space", &Blackboard::space)
                    .Field("scale", &Blackboard::scale)
                    .Field("alpha", &Blackboard::alpha)
                    .Field("position", &Blackboard::position)
                    .Field("color", &Blackboard::color)
                    .Field("gradient", &Blackboard::gradient)
                    .Field("useSlerp", &Blackboard::useSlerp)
                    .Field("eulerAngles", &Blackboard::eulerAngles)
                    .Field("positionSource", &Blackboard::positionSource)
                    .Field("rotationSource", &Blackboard::rotationSource))

namespace {

std::vector<const Engine::FieldInfo*>& FieldList() {
  static std::vector<const Engine::FieldInfo*> fields;
  return fields;
}

// Code, not state: filled by static initialisers and kept across test resets.
// Attributes live in lists that never move once placed.
std::map<const Engine::TypeInfo*, std::unique_ptr<std::vector<BindBlackboardFieldAttribute>>>& Attributes() {
  // Built on the first call, because BindFields runs from static initialisers in other source
  // files, whose order relative to this one is not fixed.
  static std::map<const Engine::TypeInfo*, std::unique_ptr<std::vector<BindBlackboardFieldAttribute>>> table;
  return table;
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::AfterCodeLoad, &Blackboard::CacheFields)

}  // namespace

void Blackboard::CacheFields() {
  auto& fields = FieldList();
  fields = Blackboard::StaticType().AllFields();
}

const std::vector<const Engine::FieldInfo*>& Blackboard::Fields() {
  // Covers a call made before the load hook has filled the list.
  if (FieldList().empty()) CacheFields();
  return FieldList();
}

bool Blackboard::BindFields(const Engine::TypeInfo& moduleType,
                            std::initializer_list<BindBlackboardFieldAttribute> attributes) {
  auto& list = Attributes()[&moduleType];
  if (!list) list = std::make_unique<std::vector<BindBlackboardFieldAttribute>>();
  // Repeated calls for one type add up. Appending can reallocate the vector, so make them all
  // before GetUsages hands out pointers to its elements.
  list->insert(list->end(), attributes.begin(), attributes.end());
  return true;
}

std::vector<BlackboardUsage> Blackboard::GetUsages(const Engine::TypeInfo& moduleType) {
  std::vector<BlackboardUsage> usages;
  auto it = Attributes().find(&moduleType);
  if (it == Attributes().end()) return usages;
  const auto& fields = Fields();
  // Walking the module's fields on the outside gives the result their order, whatever order the
  // bindings were placed in. A binding whose targetField matches no module field is passed over
  // without a log entry. For example, BlendShapeModule binds "_target" to "rendererTarget", the
  // tenth blackboard field, which gives one usage with index 9.
  for (const Engine::FieldInfo* target : moduleType.AllFields()) {
    for (const BindBlackboardFieldAttribute& attribute : *it->second) {
      if (attribute.targetField != target->name) continue;
      std::int32_t index = -1;
      for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->name == attribute.FieldPath) {
          index = static_cast<std::int32_t>(i);
          break;
        }
      if (index < 0) {
        Engine::Debug::LogError(fmt::format("Field {0} in type {1} refrencing non-existing blackboard field \"{2}\"",
                                            target->name, moduleType.fullName, attribute.FieldPath));
        continue;
      }
      usages.push_back({&attribute, fields[static_cast<std::size_t>(index)], target, index});
    }
  }
  return usages;
}

// The void pointer carries no type, so the usage must come from GetUsages for this module's own
// type.
void Blackboard::Apply(const BlackboardUsage& usage, ITweenModule& module) const {
  // Field accessors of a plain type take a pointer to the registered type
  // itself: the module's most derived object.
  usage.targetField->set(dynamic_cast<void*>(&module), usage.blackboardField->get(this));
}

}  // namespace Tarnwick::Tweening::Runtime
