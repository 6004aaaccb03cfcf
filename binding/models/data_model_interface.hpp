#pragma once
// The base of typed facades over one data model. A derived interface holds
// one reference object per member of its source model and compiles in each
// member's GUID hash (GUIDField::StringToHashConstexpr of the GUID text);
// CacheMembers points every reference at the member of the current model
// with that hash.
//
//   class PlayerModel : public DataModelInterface {
//    public:
//     static constexpr std::int32_t kCoins = GUIDField::StringToHashConstexpr("...");
//     IReadOnlyProperty<int>& Coins() { return *_coins; }
//     std::string GetSourceGUID() const override { return "..."; }
//     void CacheMembers() override { CacheMember(_coins, kCoins); }
//    private:
//     std::shared_ptr<Property<int>> _coins = std::make_shared<Property<int>>();
//   };
//   auto player = DataModelInterface::Create<PlayerModel>(model);
//
// Reference objects are never replaced, only re-pointed, so subscriptions
// made through them keep their object.

#include <cstdint>
#include <memory>
#include <string>

#include "binding/models/data_model.hpp"
#include "binding/models/member_reference.hpp"

namespace Tarnwick::MVVM::Runtime {

class DataModelInterface : public Engine::ISerializationCallbackReceiver {
 public:
  // Two-step creation, so that CacheMembers runs on the complete derived
  // interface: construct, store the model, cache.
  template <typename TInterface>
  static TInterface Create(DataModel* model = nullptr) {
    TInterface made;
    made._model = model;
    static_cast<DataModelInterface&>(made).CacheMembers();
    return made;
  }

  DataModel* Model() const { return _model.Get(); }
  // Re-points every reference at the new model's members.
  void SetModel(DataModel* model) {
    _model = model;
    CacheMembers();
  }

  void OnBeforeSerialize() override { CacheMembers(); }
  void OnAfterDeserialize() override {}

  virtual std::string GetSourceGUID() const = 0;
  virtual void CacheMembers() = 0;

 protected:
  // Creates a missing reference object, then points it at the model's member
  // with the hash (none on a miss, which is logged, or without a model).
  template <typename TReference>
  void CacheMember(std::shared_ptr<TReference>& field, std::int32_t guidHash) {
    if (!field) field = std::make_shared<TReference>();
    field->SetReference(FindMember(guidHash, *field));
  }

 private:
  std::shared_ptr<DataModelMember> FindMember(std::int32_t guidHash, const DataModelMemberReference& reference);

  Engine::Ref<DataModel> _model;
};

}  // namespace Tarnwick::MVVM::Runtime
