#pragma once
// A data model: an authored asset holding shared game state as a list of
// members identified by GUID and looked up by the 32-bit hash of that GUID.
//
// Content form (members as in data_model_member.hpp):
//   {"type": "Tarnwick.MVVM.Runtime.DataModel", "name": "Player",
//    "fields": {"_guid": {"_guid": "..."}, "_members": [ {"type": ..., "fields": {...}}, null, ... ]}}
// A null entry stands for a deleted member.
//
// The model owns its members; member references hold them weakly, so a
// reference into a destroyed clone reads as none.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "binding/models/data_model_member.hpp"
#include "binding/models/forward.hpp"
#include "engine/asset.hpp"
#include "engine/value.hpp"
#include "framework/core/guid_field.hpp"

namespace Tarnwick::MVVM::Runtime {

class DataModel : public Engine::Asset, public Engine::ISerializationCallbackReceiver {
  ENGINE_OBJECT(DataModel, Engine::Asset)
 public:
  using Members = std::vector<std::shared_ptr<DataModelMember>>;

  // One member's state: its GUID text (not the hash) and its State object.
  // Save files hold arrays of these records.
  struct MemberSave {
    ENGINE_TYPE(MemberSave)
   public:
    std::string guid;
    Engine::Value data;
    friend bool operator==(const MemberSave&, const MemberSave&) = default;
  };

  // The GUID-to-state map used while getting and setting state;
  // insertion-ordered.
  class SerializedData {
   public:
    std::vector<MemberSave> ToSave() const;
    // Clears, then adds each record in order; a repeated GUID raises
    // ArgumentError like a dictionary does.
    void FromSave(std::span<const MemberSave> records);
    void Clear();
    bool Contains(const std::string& guid) const { return index_.count(guid) != 0; }
    // False (and nothing added) when the GUID is present.
    bool TryAdd(const std::string& guid, Engine::Value state);
    const Engine::Value* Find(const std::string& guid) const;
    std::size_t Count() const { return entries_.size(); }

   private:
    std::vector<std::pair<std::string, Engine::Value>> entries_;
    std::unordered_map<std::string, std::size_t> index_;
  };

  // GUID hash to member; the first member in list order wins a hash.
  class MembersAccessCache {
   public:
    MembersAccessCache() = default;
    explicit MembersAccessCache(DataModel* model) : _model(model), isValid_(true), isDirty_(true) {}

    bool IsValid() const { return isValid_; }
    bool IsDirty() const { return isDirty_; }
    void SetIsDirty(bool dirty) { isDirty_ = dirty; }

    // Rebuild first when dirty.
    bool TryGetMember(std::string_view guid, std::shared_ptr<DataModelMember>& member);
    bool TryGetMember(std::int32_t guidHash, std::shared_ptr<DataModelMember>& member);
    // As the last rebuild left the collision set; never rebuild.
    bool HasHashCollision(const DataModelMember* member) const { return _hashCollisions.count(member) != 0; }
    int HashCollisionsCount() const { return static_cast<int>(_hashCollisions.size()); }
    void Cache();

   private:
    std::unordered_map<std::int32_t, std::shared_ptr<DataModelMember>> _membersGUIDHashes;
    DataModel* _model = nullptr;
    std::unordered_set<const DataModelMember*> _hashCollisions;
    bool isValid_ = false;
    bool isDirty_ = false;
  };

  // One member reference, as binding re-points it.
  class IMemberReference {
   public:
    virtual ~IMemberReference() = default;
    virtual bool AllowNull() const = 0;
    virtual std::shared_ptr<DataModelMember> Get() const = 0;
    virtual void Set(const std::shared_ptr<DataModelMember>& member) = 0;
  };
  // Around a plain member reference; never allows a missing member.
  class DefualtReference final : public IMemberReference {
   public:
    explicit DefualtReference(DataModelMemberReference& reference) : _reference(&reference) {}
    bool AllowNull() const override { return false; }
    std::shared_ptr<DataModelMember> Get() const override;
    void Set(const std::shared_ptr<DataModelMember>& member) override;

   private:
    DataModelMemberReference* _reference;
  };
  // Around a value provider: optional in constant mode.
  class ValueProviderReference final : public IMemberReference {
   public:
    explicit ValueProviderReference(const IValueProvider& provider);
    bool AllowNull() const override { return !_inPropertyMode; }
    std::shared_ptr<DataModelMember> Get() const override;
    // In property mode stores the member in the provider's reference as it
    // is; it must be a property member (else InvalidCastError).
    void Set(const std::shared_ptr<DataModelMember>& member) override;

   private:
    bool _inPropertyMode = false;
    std::shared_ptr<Property<>> _property;
  };
  // Every operation raises "Invalid data model member reference exception".
  class InvalidReference final : public IMemberReference {
   public:
    bool AllowNull() const override;
    std::shared_ptr<DataModelMember> Get() const override;
    void Set(const std::shared_ptr<DataModelMember>& member) override;
  };

  using MemberReferences = std::span<const std::shared_ptr<IMemberReference>>;

  DataModel() = default;

  const std::string& GUID() const { return _guid.Value(); }
  // Switches the model to a user-defined id.
  void SetGUID(std::string guid) { _guid.SetUserDefinedID(std::move(guid)); }

  bool Cloned() const { return _clonedFrom.Get() != nullptr; }
  DataModel* clonedFrom() const { return _clonedFrom.Get(); }
  // True for this model and for every model up its chain of origins.
  bool ClonedFrom(const DataModel* model) const;

  // A run-time copy with copies of the members (same GUIDs, values,
  // defaults and save flags, no subscribers), owned by the engine.
  DataModel* Clone() const;
  DataModel* CloneAndBind(MemberReferences references) const;
  // Re-points each reference at this model's member of the same GUID. The
  // first failure raises and leaves the later references as they were.
  void Bind(MemberReferences references);

  bool ContainsMembersWithGUIDs(std::span<const std::shared_ptr<DataModelMember>> members);

  // The entries of _members in order, missing ones included.
  Members::const_iterator begin() const { return _members.begin(); }
  Members::const_iterator end() const { return _members.end(); }

  // Creates the cache when it is not valid yet.
  MembersAccessCache& MembersCache();
  void SetMembersCache(MembersAccessCache cache) { _membersCache = std::move(cache); }

  // State of the saved members, in member order, keyed by GUID text.
  std::vector<MemberSave> GetState();
  // Each saved member takes its record's state, or its default when there is
  // none. A record that does not fit its member is logged and that member
  // takes its default; the other members are still restored.
  void SetState(std::span<const MemberSave> records);
  void SetDefaultState() { SetState({}); }
  std::string SerializeAsJSON(bool prettyPrint);
  // Reads records written by SerializeAsJSON; values are converted to the
  // type of the member they belong to.
  void DeserializedAsJSON(std::string_view json);

  // Appends a member and claims it (editor tooling does this for authored
  // models; the member list of a definition does not change at run time).
  void AddMember(std::shared_ptr<DataModelMember> member);

  // "name (Tarnwick.MVVM.Runtime.DataModel)", as models appear in log lines.
  std::string ToString() const;

  void OnBeforeSerialize() override {}
  // Claims the loaded members.
  void OnAfterDeserialize() override;

  Core::Runtime::GUIDField _guid = Core::Runtime::GUIDField::Default();
  Members _members;

 private:
  Engine::Ref<DataModel> _clonedFrom;
  MembersAccessCache _membersCache;
  SerializedData _dataPackedForSerialization;
};

}  // namespace Tarnwick::MVVM::Runtime
