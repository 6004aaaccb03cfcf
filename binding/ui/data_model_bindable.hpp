#pragma once
// A component that a DataModelBinder binds: the member references it holds
// are re-pointed at the members of the binder's model that have the same
// GUID.

#include <memory>
#include <vector>

#include "binding/models/data_model.hpp"

namespace Tarnwick::MVVM::Runtime {

class DataModelBinder;

class IDataModelBindable {
 public:
  using References = std::vector<std::shared_ptr<DataModel::IMemberReference>>;

  virtual ~IDataModelBindable() = default;
  // When true, the members registered with TW_BIND_MEMBERS (binding_util.hpp)
  // are bound before those of GetUsedMembers.
  virtual bool UseReflectionsBinding() const = 0;
  // The binder that controls this bindable; set by the binder's Refresh.
  virtual DataModelBinder* Binder() const = 0;
  virtual void SetBinder(DataModelBinder* binder) = 0;
  virtual void BeforeModelBinded() = 0;
  // The references this bindable declares by hand, in binding order.
  virtual References GetUsedMembers() = 0;
  virtual void AfterModelBinded() = 0;
};

}  // namespace Tarnwick::MVVM::Runtime
