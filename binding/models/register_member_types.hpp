#pragma once
// Registers the generic member and reference types of one value type, so
// that content can name them ("Tarnwick.MVVM.Runtime.DataModelProperty`1[[Game.LevelState]]").
// Call it once from a static initialiser of the library that owns T.

#include "binding/models/collection_property.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"

namespace Tarnwick::MVVM::Runtime {

template <typename T>
bool RegisterMemberTypes() {
  DataModelProperty<T>::StaticType();
  DataModelCollectionProperty<T>::StaticType();
  Property<T>::StaticType();
  CollectionProperty<T>::StaticType();
  ValueProvider<T>::StaticType();
  return true;
}

}  // namespace Tarnwick::MVVM::Runtime
