/*
 * Connects the typed references of the building model to its members, from build counts and house
 * resources to the build and house-selection members. CacheMembers takes each hash from kMembers
 * by name and passes it to CacheMember with the reference to fill.
 */
#include "meta/models/building_model_interface.hpp"

namespace Tarnwick::MVVM::Runtime {

// Model is registered through a getter and setter pair, not as a plain field, so an assignment by
// name goes through SetModelOf.
ENGINE_REGISTER(BuildingModelInterface, "Tarnwick.MVVM.Runtime.BuildingModelInterface", "Game.Scripts.Runtime",
                .Property<Engine::Ref<DataModel>>("Model", &ModelOf<BuildingModelInterface>, &SetModelOf<BuildingModelInterface>))

void BuildingModelInterface::CacheMembers() {
  // Each line pairs one reference with one name. Two swapped names would bind the wrong members,
  // so a new line must keep the reference and its name together.
  CacheMember(_availableBuildCount, MemberHash(kMembers, "AvailableBuildCount"));
  CacheMember(_openedBuildsCount, MemberHash(kMembers, "OpenedBuildsCount"));
  CacheMember(_currentBuildNumber, MemberHash(kMembers, "CurrentBuildNumber"));
  CacheMember(_maxEnteredBuild, MemberHash(kMembers, "MaxEnteredBuild"));
  CacheMember(_buildingState, MemberHash(kMembers, "BuildingState"));
  CacheMember(_requestedHouseResources, MemberHash(kMembers, "RequestedHouseResources"));
  CacheMember(_investedHouseResources, MemberHash(kMembers, "InvestedHouseResources"));
  CacheMember(_leftHouseResources, MemberHash(kMembers, "LeftHouseResources"));
  CacheMember(_buildingProgress, MemberHash(kMembers, "BuildingProgress"));
  CacheMember(_buildingAttractionPoint, MemberHash(kMembers, "BuildingAttractionPoint"));
  CacheMember(_buildingName, MemberHash(kMembers, "BuildingName"));
  CacheMember(_isCompleteAnimation, MemberHash(kMembers, "IsCompleteAnimation"));
  CacheMember(_onBuilding, MemberHash(kMembers, "OnBuilding"));
  CacheMember(_onBuilt, MemberHash(kMembers, "OnBuilt"));
  CacheMember(_selectPreviousHouse, MemberHash(kMembers, "SelectPreviousHouse"));
  CacheMember(_selectNextHouse, MemberHash(kMembers, "SelectNextHouse"));
  CacheMember(_onNewLocationUnlocked, MemberHash(kMembers, "OnNewLocationUnlocked"));
  CacheMember(_addHammersRewarded, MemberHash(kMembers, "AddHammersRewarded"));
  CacheMember(_entryPrice, MemberHash(kMembers, "EntryPrice"));
}

}  // namespace Tarnwick::MVVM::Runtime
