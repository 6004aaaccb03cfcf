/*
 * Gives callers typed access to a data model whose members are found by hash. The table pairs each
 * member name with its hash, CacheMembers is the hook that binds the reference fields, and the
 * accessors hand those reference objects out. The class stores no values itself, only references,
 * so a model has to be set before the accessors lead to any data. Lookup in the table is by name,
 * so the order of its rows does not affect binding.
 */
#pragma once
// The building screen model: the houses, the selected one and its build progress.
// A typed interface over the model "models/building": one reference per
// member, bound by the member's GUID hash (see model_members.hpp).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "meta/models/model_members.hpp"

namespace Tarnwick::MVVM::Runtime {

// The class passes itself to its base as a template argument, and the base reads kSourceGUID from
// it; that constant must keep its name and stay public for GetSourceGUID to compile.
class BuildingModelInterface final : public TypedModelInterface<BuildingModelInterface> {
  ENGINE_TYPE(BuildingModelInterface)
 public:
  // GetSourceGUID returns this text as a std::string. It stands for the model as a whole, while
  // the hashes below stand for single members.
  static constexpr std::string_view kSourceGUID = "eca51f11-e5a3-4438-a435-e90e64d10e2b";
  // The source model's members in order.
  static constexpr std::array<ModelMember, 19> kMembers{{
      {"AvailableBuildCount", GuidHash("fd294f3a-62d3-44a5-9fb7-d51f93bdb615")},
      {"OpenedBuildsCount", GuidHash("f4a47d41-77e7-4685-94e0-03080860ea2d")},
      {"CurrentBuildNumber", GuidHash("082a2e17-2d58-4cfc-977d-587e665d3800")},
      {"MaxEnteredBuild", GuidHash("dd1ffd2e-6273-420f-a141-fe8da1f4f345")},
      {"BuildingState", GuidHash("6c938552-c27f-4410-8dcc-ebe40daf67f7")},
      {"RequestedHouseResources", GuidHash("cbfa416b-5255-41e8-981c-e72c262f4957")},
      {"InvestedHouseResources", GuidHash("a5661570-0f7a-4a73-a450-8cd4c31da3e6")},
      {"LeftHouseResources", GuidHash("3d919406-782c-42d2-bcd2-626e163eac67")},
      {"BuildingProgress", GuidHash("cee2a5aa-1aa1-41b1-b16e-d59630132e1b")},
      {"BuildingAttractionPoint", GuidHash("043826b9-d4ba-4a5b-9c6d-c8c3dc85830b")},
      {"BuildingName", GuidHash("28e11a5b-1757-480d-8c82-51ff4f9cd4f2")},
      {"IsCompleteAnimation", GuidHash("8798e8be-9da5-4981-b5db-23faedddb3a5")},
      {"OnBuilding", GuidHash("70fa63d2-90c2-4be9-9566-c792ba7874fa")},
      {"OnBuilt", GuidHash("b5e2e10f-5a31-41ad-beaa-12d232d46e7e")},
      {"SelectPreviousHouse", GuidHash("9738bd31-9d12-4d21-8692-a8a80e8ac1df")},
      {"SelectNextHouse", GuidHash("03665d7e-1013-4a15-ad45-88aa146e5d4d")},
      {"OnNewLocationUnlocked", GuidHash("0ee76f6f-3666-4d8c-8ef6-09b7613ae469")},
      {"AddHammersRewarded", GuidHash("254a3a33-4df6-45a0-90c8-ada6f646db7e")},
      {"EntryPrice", GuidHash("55609f23-26d4-4c8f-89df-ad6c871b8866")},
  }};

  // The reference objects exist after this constructor, but it binds none of them; that waits for
  // a model.
  BuildingModelInterface() = default;
  // The reference fields are built before this body runs and the class is final, so a virtual call
  // made inside SetModel already reaches this class's CacheMembers with its fields ready.
  explicit BuildingModelInterface(DataModel* model) { SetModel(model); }

  // Const covers the interface, not the data: a const interface still hands out a writable
  // Property. The dereference works before binding too, because OwnedReference creates its object
  // up front; HasReference on the result tells whether it points at a member.
  Property<std::int32_t>& AvailableBuildCount() const { return *_availableBuildCount; }
  Property<std::int32_t>& OpenedBuildsCount() const { return *_openedBuildsCount; }
  Property<std::int32_t>& CurrentBuildNumber() const { return *_currentBuildNumber; }
  Property<std::int32_t>& MaxEnteredBuild() const { return *_maxEnteredBuild; }
  Property<bool>& BuildingState() const { return *_buildingState; }
  // The requested, invested and left amounts are three separate members; this class does not
  // derive one from the others.
  Property<std::int32_t>& RequestedHouseResources() const { return *_requestedHouseResources; }
  Property<std::int32_t>& InvestedHouseResources() const { return *_investedHouseResources; }
  Property<std::int32_t>& LeftHouseResources() const { return *_leftHouseResources; }
  Property<float>& BuildingProgress() const { return *_buildingProgress; }
  // The component may be none: a ComponentReferenceLinkCleaner writes that into a property of this
  // type when its object is destroyed.
  Property<Engine::Ref<Engine::Component>>& BuildingAttractionPoint() const { return *_buildingAttractionPoint; }
  Property<std::string>& BuildingName() const { return *_buildingName; }
  Property<bool>& IsCompleteAnimation() const { return *_isCompleteAnimation; }
  Event<>& OnBuilding() const { return *_onBuilding; }
  Event<>& OnBuilt() const { return *_onBuilt; }
  Event<>& SelectPreviousHouse() const { return *_selectPreviousHouse; }
  Event<>& SelectNextHouse() const { return *_selectNextHouse; }
  Event<>& OnNewLocationUnlocked() const { return *_onNewLocationUnlocked; }
  Property<std::int32_t>& AddHammersRewarded() const { return *_addHammersRewarded; }
  Property<std::int32_t>& EntryPrice() const { return *_entryPrice; }

  void CacheMembers() override;

 private:
  // Copying the interface creates new reference objects, while assigning to it overwrites the
  // contents of the existing ones, so a Property& taken earlier stays valid and follows the new
  // binding.
  OwnedReference<Property<std::int32_t>> _availableBuildCount;
  OwnedReference<Property<std::int32_t>> _openedBuildsCount;
  OwnedReference<Property<std::int32_t>> _currentBuildNumber;
  OwnedReference<Property<std::int32_t>> _maxEnteredBuild;
  OwnedReference<Property<bool>> _buildingState;
  OwnedReference<Property<std::int32_t>> _requestedHouseResources;
  OwnedReference<Property<std::int32_t>> _investedHouseResources;
  OwnedReference<Property<std::int32_t>> _leftHouseResources;
  OwnedReference<Property<float>> _buildingProgress;
  OwnedReference<Property<Engine::Ref<Engine::Component>>> _buildingAttractionPoint;
  OwnedReference<Property<std::string>> _buildingName;
  OwnedReference<Property<bool>> _isCompleteAnimation;
  OwnedReference<Event<>> _onBuilding;
  OwnedReference<Event<>> _onBuilt;
  OwnedReference<Event<>> _selectPreviousHouse;
  OwnedReference<Event<>> _selectNextHouse;
  OwnedReference<Event<>> _onNewLocationUnlocked;
  OwnedReference<Property<std::int32_t>> _addHammersRewarded;
  OwnedReference<Property<std::int32_t>> _entryPrice;
};

}  // namespace Tarnwick::MVVM::Runtime
