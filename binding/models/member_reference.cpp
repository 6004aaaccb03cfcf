/*
 * Converts member references to and from their authored links, and resolves a reference to its
 * member whenever an operation is forwarded. Loading runs from the registered property setter
 * through SetLink, which looks the GUID up in the model, stores the member if its kind fits, and
 * then lets the typed reference check the value type.
 */
#include "binding/models/member_reference.hpp"

#include <fmt/format.h>

#include "binding/models/data_model.hpp"
#include "engine/log.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(DataModelMemberLink, "Tarnwick.MVVM.Runtime.DataModelMemberLink", kLibrary,
                .Field("model", &DataModelMemberLink::model)
                .Field("member", &DataModelMemberLink::member))

ENGINE_REGISTER(DataModelMemberReference, "Tarnwick.MVVM.Runtime.DataModelMemberReference", kLibrary, )

namespace {
// Both registrations share these two helpers, which work on the common base; the virtual calls
// inside still reach the typed reference.
DataModelMemberLink LinkOf(const DataModelMemberReference& reference) { return reference.GetLink(); }
void Relink(DataModelMemberReference& reference, const DataModelMemberLink& link) { reference.SetLink(link); }
}  // namespace

ENGINE_REGISTER(Property<>, "Tarnwick.MVVM.Runtime.Property", kLibrary,
                .Base<DataModelMemberReference>()
                .Property<DataModelMemberLink>(
                    "_property", [](const Property<>& p) { return LinkOf(p); },
                    [](Property<>& p, DataModelMemberLink link) { Relink(p, link); }))

ENGINE_REGISTER(CollectionProperty<>, "Tarnwick.MVVM.Runtime.CollectionProperty", kLibrary, .Base<Property<>>())

ENGINE_REGISTER(Event<>, "Tarnwick.MVVM.Runtime.Event", kLibrary,
                .Base<DataModelMemberReference>()
                .Property<DataModelMemberLink>(
                    "_event", [](const Event<>& e) { return LinkOf(e); },
                    [](Event<>& e, DataModelMemberLink link) { Relink(e, link); }))

DataModelMemberLink DataModelMemberReference::GetLink() const {
  DataModelMemberLink link;
  // An unbound reference gives an empty link. A member without a model gives a link with a GUID
  // but no model, which SetLink would read back as unbound.
  if (std::shared_ptr<DataModelMember> member = Reference()) {
    link.model = member->Model();
    link.member = member->GUID();
  }
  return link;
}

void DataModelMemberReference::SetLink(const DataModelMemberLink& link) {
  std::shared_ptr<DataModelMember> member;
  if (DataModel* model = link.model.Get()) {
    if (!model->MembersCache().TryGetMember(link.member, member))
      Engine::Debug::LogError(fmt::format("{0}: {1} has no member with guid {2}", ToString(), model->ToString(), link.member));
  }
  // Runs even when nothing was found, so a failed or empty link clears the previous member instead
  // of keeping it. The validation must come after, since it examines the stored member.
  SetReference(member);
  OnAfterDeserialize();
}

DataModelProperty<>* Property<>::Member() const {
  std::shared_ptr<DataModelProperty<>> member = _property.lock();
  // The model owns the member; the lock only tells whether it is still there.
  if (!member) throw Engine::NullReferenceError(kNullReferenceMessage);
  return member.get();
}

DataModelEvent<>* Event<>::Member() const {
  // As for properties, the pointer returned doesn't keep the member alive, so use it at once and
  // don't store it.
  std::shared_ptr<DataModelEvent<>> member = _event.lock();
  if (!member) throw Engine::NullReferenceError(kNullReferenceMessage);
  return member.get();
}

}  // namespace Tarnwick::MVVM::Runtime
