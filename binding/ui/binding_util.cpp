/*
 * Finds the bindable members of a type and turns them into references. AddMember fills a table of
 * marked members per type; GetValidMembers flattens it along the base chain into a cached list,
 * whose entries GetReflectionsReferences runs on the target. The cached lists point into the
 * marked table, so a type's members must all be marked before it or a derived type is first looked
 * up.
 */
#include "binding/ui/binding_util.hpp"

#include <algorithm>

namespace Tarnwick::MVVM::Runtime {

namespace {

// Marked members per type, in marking order: filled by static initialisers.
std::unordered_map<const Engine::TypeInfo*, std::vector<ValidMemberInfo>>& Marked() {
  // A local static is built on the first call, so static initialisers of other source files can
  // use it in whatever order they run.
  static std::unordered_map<const Engine::TypeInfo*, std::vector<ValidMemberInfo>> table;
  return table;
}

// The valid members of a type with those of its bases, built on first use.
// The table lives for the process, like the types.
std::unordered_map<const Engine::TypeInfo*, std::vector<const ValidMemberInfo*>>& Cache() {
  static std::unordered_map<const Engine::TypeInfo*, std::vector<const ValidMemberInfo*>> cache;
  return cache;
}

}  // namespace

void BindingUtil::AddMember(const Engine::TypeInfo& type, ValidMemberInfo info) {
  Marked()[&type].push_back(std::move(info));
}

const std::vector<const ValidMemberInfo*>& BindingUtil::GetValidMembers(const Engine::TypeInfo& type) {
  auto& cache = Cache();
  // A type without marked members gets an empty list, which is cached too.
  if (auto it = cache.find(&type); it != cache.end()) return it->second;
  std::vector<const ValidMemberInfo*> members;
  const auto& marked = Marked();
  for (const Engine::TypeInfo* t = &type; t; t = t->base)
    if (auto it = marked.find(t); it != marked.end())
      for (const ValidMemberInfo& info : it->second) members.push_back(&info);
  // References to unordered_map elements survive rehashing, so the returned list stays valid as
  // more types are added.
  return cache.emplace(&type, std::move(members)).first->second;
}

void BindingUtil::GetReflectionsReferences(IDataModelBindable& target, References& out) {
  // A cross cast: the registered type comes from the Engine::Object side, and a bindable without
  // one adds nothing.
  const auto* object = dynamic_cast<const Engine::Object*>(&target);
  if (!object) return;
  for (const ValidMemberInfo* member : GetValidMembers(object->GetType())) member->collect(target, out);
}

BindingUtil::References BindingUtil::GetAllReferences(IDataModelBindable& bindable) {
  References references;
  if (bindable.UseReflectionsBinding()) GetReflectionsReferences(bindable, references);
  // Nothing is deduplicated: a member that is both marked and returned by GetUsedMembers appears
  // twice.
  References used = bindable.GetUsedMembers();
  references.insert(references.end(), std::make_move_iterator(used.begin()), std::make_move_iterator(used.end()));
  return references;
}

std::shared_ptr<DataModel::IMemberReference> BindingUtil::GetReference(DataModelMemberReference* reference) {
  if (!reference) return std::make_shared<DataModel::InvalidReference>();
  return MVVMExtensions::GetReference(*reference);
}

std::shared_ptr<DataModel::IMemberReference> BindingUtil::GetReference(const IValueProvider* provider) {
  if (!provider) return std::make_shared<DataModel::InvalidReference>();
  return MVVMExtensions::GetReference(*provider);
}

bool BindingUtil::IsValidType(const Engine::TypeInfo& type) {
  if (DataModelMemberReference::StaticType().IsAssignableFrom(type)) return true;
  const Engine::TypeInfo& provider = Engine::TypeOf<IValueProvider>();
  // Interfaces are looked up at each level, so one registered on a base class also counts for its
  // derived types.
  for (const Engine::TypeInfo* t = &type; t; t = t->base)
    if (std::find(t->interfaces.begin(), t->interfaces.end(), &provider) != t->interfaces.end()) return true;
  return false;
}

}  // namespace Tarnwick::MVVM::Runtime
