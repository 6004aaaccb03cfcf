#pragma once
// Declarations of the data-model types, with the default arguments of the
// generic families: the <void> form of each is its untyped base
// (Property<> is the untyped member reference, Property<int> the typed one).

namespace Tarnwick::MVVM::Runtime {

class DataModel;
class DataModelMember;
class DataModelMemberReference;
class DataModelInterface;
class IValueProvider;

template <typename T>
class DataModelCollectionProperty;
template <typename T>
class LocalProperty;
template <typename T>
class ValueProvider;

template <typename T = void>
class Property;
template <typename T = void>
class CollectionProperty;
template <typename T = void>
class Event;

}  // namespace Tarnwick::MVVM::Runtime
