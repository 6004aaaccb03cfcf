/*
 * Implements the model's member lookup, its cloning and the re-pointing of references from one
 * copy to another. Lookups go through a lazily built map from GUID hash to member, which is
 * rebuilt on the next lookup after it is marked dirty. A clone keeps the GUIDs of its origin, and
 * binding relies on that: it reads the member a reference holds now, finds the member with the
 * same GUID in this model and stores that one back.
 */
#include "binding/models/data_model.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/application.hpp"
#include "engine/log.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(DataModel, "Tarnwick.MVVM.Runtime.DataModel", kLibrary,
                .Field("_guid", &DataModel::_guid)
                .Field("_members", &DataModel::_members))

ENGINE_REGISTER(DataModel::MemberSave, "Tarnwick.MVVM.Runtime.DataModel+MemberSave", kLibrary,
                .Field("guid", &DataModel::MemberSave::guid)
                .Field("data", &DataModel::MemberSave::data))

// --- SerializedData ----------------------------------------------------------

std::vector<DataModel::MemberSave> DataModel::SerializedData::ToSave() const {
  std::vector<MemberSave> out;
  out.reserve(entries_.size());
  for (const auto& [guid, state] : entries_) out.push_back(MemberSave{guid, state});
  return out;
}

// A repeated GUID throws midway and keeps what was added before it: records a, b, a leave a and b
// stored.
void DataModel::SerializedData::FromSave(std::span<const MemberSave> records) {
  Clear();
  for (const MemberSave& record : records)
    if (!TryAdd(record.guid, record.data))
      throw Engine::ArgumentError("An item with the same key has already been added. Key: " + record.guid);
}

void DataModel::SerializedData::Clear() {
  entries_.clear();
  index_.clear();
}

// The index stores the position the new entry is about to take, so the size is read before the
// append: the third GUID maps to 2. Entries are never removed singly, which keeps these positions
// valid.
bool DataModel::SerializedData::TryAdd(const std::string& guid, Engine::Value state) {
  if (!index_.emplace(guid, entries_.size()).second) return false;
  entries_.emplace_back(guid, std::move(state));
  return true;
}

// The pointer leads into the entry vector, so a later TryAdd or Clear can invalidate it.
const Engine::Value* DataModel::SerializedData::Find(const std::string& guid) const {
  auto it = index_.find(guid);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

// --- MembersAccessCache ------------------------------------------------------

bool DataModel::MembersAccessCache::TryGetMember(std::string_view guid, std::shared_ptr<DataModelMember>& member) {
  return TryGetMember(Core::Runtime::GUIDField::StringToHash(guid), member);
}

// On a miss the output is reset, so a caller that reuses one variable across lookups does not keep
// the previous member.
bool DataModel::MembersAccessCache::TryGetMember(std::int32_t guidHash, std::shared_ptr<DataModelMember>& member) {
  if (isDirty_) Cache();
  auto it = _membersGUIDHashes.find(guidHash);
  if (it == _membersGUIDHashes.end()) {
    member.reset();
    return false;
  }
  member = it->second;
  return true;
}

// Rebuilds the map from the model's current list. The map holds shared pointers, so a member taken
// out of the list stays alive here until the next rebuild, and code that edits the list directly
// has to mark the cache dirty.
void DataModel::MembersAccessCache::Cache() {
  _membersGUIDHashes.clear();
  _hashCollisions.clear();
  if (_model) {
    // Edit mode has no run-time checks; our player always runs.
    const bool running = !Engine::Application::isEditor || Engine::Application::isPlaying();
    for (const auto& member : _model->_members) {
      if (!member) continue;
      const std::int32_t key = member->GUIDHash();
      auto [it, added] = _membersGUIDHashes.emplace(key, member);
      if (added) continue;
      // Both the member that lost the hash and the one that holds it are recorded. If A, B and C
      // share a hash, A stays in the map, the set ends with all three, and two errors are logged
      // while running.
      _hashCollisions.insert(member.get());
      _hashCollisions.insert(it->second.get());
      if (running)
        Engine::Debug::LogError(
            fmt::format("Multiple members with HASH {0} (GUID: {1} )in model {2}", key, member->GUID(), _model->ToString()));
    }
  }
  isDirty_ = false;
}

// --- member references for binding ---------------------------------------------

std::shared_ptr<DataModelMember> DataModel::DefualtReference::Get() const { return _reference->Reference(); }
void DataModel::DefualtReference::Set(const std::shared_ptr<DataModelMember>& member) { _reference->SetReference(member); }

// The property initializer reads _inPropertyMode, so that field must stay declared before
// _property in the class.
DataModel::ValueProviderReference::ValueProviderReference(const IValueProvider& provider)
    : _inPropertyMode(provider.InPropertyMode()), _property(_inPropertyMode ? provider.Property() : nullptr) {}

std::shared_ptr<DataModelMember> DataModel::ValueProviderReference::Get() const {
  // A property-mode provider without a reference object links nothing, so
  // binding reports it as a missing member.
  if (!_inPropertyMode || !_property) return nullptr;
  return _property->Reference();
}

void DataModel::ValueProviderReference::Set(const std::shared_ptr<DataModelMember>& member) {
  if (!_inPropertyMode) return;
  // The cast gives null both for a null member and for one of the wrong type; testing member as
  // well lets a null through, which then clears the stored reference.
  auto property = std::dynamic_pointer_cast<DataModelProperty<>>(member);
  if (member && !property) throw Engine::InvalidCastError(kInvalidCastMessage);
  if (!_property) throw Engine::NullReferenceError(kNullReferenceMessage);
  _property->StoreMember(property);
}

namespace {
[[noreturn]] void ThrowInvalidReference() {
  static const std::runtime_error error("Invalid data model member reference exception");
  throw error;
}
}  // namespace

bool DataModel::InvalidReference::AllowNull() const { ThrowInvalidReference(); }
std::shared_ptr<DataModelMember> DataModel::InvalidReference::Get() const { ThrowInvalidReference(); }
void DataModel::InvalidReference::Set(const std::shared_ptr<DataModelMember>&) { ThrowInvalidReference(); }

// --- DataModel ---------------------------------------------------------------

bool DataModel::ClonedFrom(const DataModel* model) const {
  // Follows the links from clone to origin. If C was cloned from B and B from A, C.ClonedFrom(A)
  // is true while A.ClonedFrom(C) is false; a null argument gives false.
  if (model == this) return true;
  for (const DataModel* link = _clonedFrom.Get(); link; link = link->_clonedFrom.Get())
    if (link == model) return true;
  return false;
}

DataModel* DataModel::Clone() const {
  auto* copy = Engine::Asset::CreateInstance<DataModel>();
  copy->SetName(name() + "(Clone)");
  copy->_guid = _guid;
  copy->_clonedFrom = const_cast<DataModel*>(this);
  try {
    copy->_members.reserve(_members.size());
    for (const auto& member : _members) {
      if (!member) throw Engine::ArgumentError("The Object you want to instantiate is null.");
      std::shared_ptr<DataModelMember> made = member->Clone();
      made->SetModel(copy);
      copy->_members.push_back(std::move(made));
    }
  } catch (...) {
    // A null entry or a failing member copy must not leave a half-filled model alive, so it is
    // destroyed before the exception goes on.
    Engine::Destroy(copy);
    throw;
  }
  return copy;
}

DataModel* DataModel::CloneAndBind(MemberReferences references) const {
  DataModel* clone = Clone();
  clone->Bind(references);
  return clone;
}

void DataModel::Bind(MemberReferences references) {
  for (const auto& reference : references) {
    if (!reference) throw std::runtime_error("Member refernece can't be null");
    std::shared_ptr<DataModelMember> member = reference->Get();
    if (!member) {
      if (reference->AllowNull()) continue;
      throw std::runtime_error("Member reference can't be null");
    }
    std::shared_ptr<DataModelMember> found;
    // The GUID text is hashed for the lookup, so a reference can only be re-pointed when this
    // model has a member with that hash, as a clone does.
    if (!MembersCache().TryGetMember(member->GUID(), found))
      throw std::runtime_error(fmt::format("Member with guid {0} not presented in {1}", member->GUID(), ToString()));
    reference->Set(found);
  }
}

// Compares hashes, not GUID text. An empty list gives true, and a null entry throws unless an
// earlier missing member has already ended the loop.
bool DataModel::ContainsMembersWithGUIDs(std::span<const std::shared_ptr<DataModelMember>> members) {
  std::shared_ptr<DataModelMember> found;
  for (const auto& member : members) {
    if (!member) throw Engine::NullReferenceError(kNullReferenceMessage);
    if (!MembersCache().TryGetMember(member->GUIDHash(), found)) return false;
  }
  return true;
}

// A new cache starts out dirty, so creating it costs nothing until the first lookup fills it.
DataModel::MembersAccessCache& DataModel::MembersCache() {
  if (!_membersCache.IsValid()) _membersCache = MembersAccessCache(this);
  return _membersCache;
}

void DataModel::AddMember(std::shared_ptr<DataModelMember> member) {
  if (member) member->SetModel(this);
  _members.push_back(std::move(member));
  // A cache that is not valid yet needs no mark, since it is created dirty.
  if (_membersCache.IsValid()) _membersCache.SetIsDirty(true);
}

std::string DataModel::ToString() const { return name() + " (" + GetType().fullName + ")"; }

void DataModel::OnAfterDeserialize() {
  // Saved states are keyed by these identities.
  _guid.RequireValue("/fields/_guid");
  for (std::size_t i = 0; i < _members.size(); ++i)
    if (_members[i]) _members[i]->_guid.RequireValue("/fields/_members/" + std::to_string(i) + "/fields/_guid");
  // Loading fills the list without going through AddMember, so the members are claimed and the
  // cache is marked dirty here instead.
  for (const auto& member : _members)
    if (member) member->SetModel(this);
  if (_membersCache.IsValid()) _membersCache.SetIsDirty(true);
}

}  // namespace Tarnwick::MVVM::Runtime
