#pragma once
// The tween blackboard: scene targets and common values that every tween
// runner carries. Modules of tween assets do not hold scene objects; their
// fields are bound by name to blackboard fields, and each tween built by a
// runner copies the runner's blackboard values into its modules. One asset
// can so animate different objects in different scenes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "binding/tweening/translation_target.hpp"
#include "engine/component.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/rendering/renderer.hpp"
#include "engine/type_builder.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/packages/path_creation.hpp"

namespace Tarnwick::Tweening::Runtime {

class ITweenModule;

// Sits on a module field: binds it to the blackboard field named FieldPath.
struct BindBlackboardFieldAttribute {
  std::string targetField;  // the module field it sits on
  std::string FieldPath;    // the blackboard field's name
  std::string DisplayIf;    // a bool condition of the module shown to the content editor; empty: always
};

struct BlackboardUsage {
  const BindBlackboardFieldAttribute* attribute = nullptr;
  const Engine::FieldInfo* blackboardField = nullptr;
  const Engine::FieldInfo* targetField = nullptr;  // the module's field
  std::int32_t blackboardFieldIndex = -1;
};

// The field order is the blackboard field index.
struct Blackboard {
  ENGINE_TYPE(Blackboard)
 public:
  Engine::Ref<Engine::Object> anyObject1;
  Engine::Ref<Engine::Object> anyObject2;
  Engine::Ref<Engine::Object> anyObject3;
  Engine::Ref<Engine::Object> anyObject4;
  Engine::Ref<Engine::SceneObject> link;
  Engine::Ref<Engine::Transform> transformTarget;
  Engine::Ref<Engine::Rigidbody> rigidbodyTarget;
  Engine::Ref<Engine::UI::Graphic> graphicTarget;
  Engine::Ref<Engine::UI::CanvasGroup> canvasGroupTarget;
  Engine::Ref<Engine::Renderer> rendererTarget;
  Engine::Ref<Pellory::PathCreation::PathCreator> path;
  std::int32_t materialIndex = 0;
  std::string propertyPath = "_Color";  // a material property name
  Space space = Space::Self;
  Engine::Vector3 scale{1.f};
  float alpha = 1.f;
  Engine::Vector3 position{0.f};
  Engine::Color color = Engine::Color::white();
  Engine::Gradient gradient;
  bool useSlerp = false;
  Engine::Vector3 eulerAngles{0.f};
  Engine::Ref<Engine::Transform> positionSource;
  Engine::Ref<Engine::Transform> rotationSource;

  // Builds the field list; runs after the code is loaded.
  static void CacheFields();
  // The blackboard's fields in declaration order.
  static const std::vector<const Engine::FieldInfo*>& Fields();

  // Places binding attributes on fields of a module type; call from a static
  // initialiser next to the module's registration. Returns true.
  static bool BindFields(const Engine::TypeInfo& moduleType,
                         std::initializer_list<BindBlackboardFieldAttribute> attributes);

  // The bindings of a module type, in the type's field order. A binding that
  // names no blackboard field is logged ("Field {0} in type {1} refrencing
  // non-existing blackboard field "{2}"") and skipped.
  static std::vector<BlackboardUsage> GetUsages(const Engine::TypeInfo& moduleType);

  // Copies the blackboard field into the module field; a value the module
  // field cannot take raises InvalidCastError.
  void Apply(const BlackboardUsage& usage, ITweenModule& module) const;
};

}  // namespace Tarnwick::Tweening::Runtime
