/*
 * Passes the level manager's load and completion notices on to the model's events. BindEvents
 * subscribes four handlers to the manager, and each handler raises its model event if that event
 * is bound. A count of outstanding binds lets the destructor remove them all, so the manager is
 * not left calling a destroyed interface.
 */
#include "meta/models/scene_manager_model_interface.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(SceneManagerModelInterface, "Tarnwick.MVVM.Runtime.SceneManagerModelInterface", "Game.Scripts.Runtime",
                .Property<Engine::Ref<DataModel>>("Model", &ModelOf<SceneManagerModelInterface>,
                                                  &SetModelOf<SceneManagerModelInterface>))

SceneManagerModelInterface::~SceneManagerModelInterface() {
  while (bindings_.count > 0) UnbindEvents();
}

void SceneManagerModelInterface::CacheMembers() {
  CacheMember(_nextSceneGUID, MemberHash(kMembers, "NextSceneGUID"));
  CacheMember(_completedLevelsCount, MemberHash(kMembers, "CompletedLevelsCount"));
  CacheMember(_currentLevelNumber, MemberHash(kMembers, "CurrentLevelNumber"));
  CacheMember(_beforeLevelLoaded, MemberHash(kMembers, "BeforeLevelLoaded"));
  CacheMember(_afterLevelLoaded, MemberHash(kMembers, "AfterLevelLoaded"));
  CacheMember(_beforeLevelCompletion, MemberHash(kMembers, "BeforeLevelCompletion"));
  CacheMember(_afterLevelCompletion, MemberHash(kMembers, "AfterLevelCompletion"));
}

// Calls stack: after two binds each notice raises its model event twice, and after one
// UnbindEvents the count is 1 and it is raised once. The subscriptions hold this object's address,
// so they do not follow a copy.
void SceneManagerModelInterface::BindEvents() {
  Manager::Level().BeforeLoad.Add(this, &SceneManagerModelInterface::OnBeforeLevelLoad);
  Manager::Level().AfterLoad.Add(this, &SceneManagerModelInterface::OnAfterLevelLoad);
  Manager::BeforeLevelCompletion().Add(this, &SceneManagerModelInterface::OnBeforeLevelCompletion);
  Manager::AfterLevelCompletion().Add(this, &SceneManagerModelInterface::OnAfterLevelCompletion);
  ++bindings_.count;
}

// Must remove the same four handlers that BindEvents adds; one left out would outlive the count.
void SceneManagerModelInterface::UnbindEvents() {
  Manager::Level().BeforeLoad.Remove(this, &SceneManagerModelInterface::OnBeforeLevelLoad);
  Manager::Level().AfterLoad.Remove(this, &SceneManagerModelInterface::OnAfterLevelLoad);
  Manager::BeforeLevelCompletion().Remove(this, &SceneManagerModelInterface::OnBeforeLevelCompletion);
  Manager::AfterLevelCompletion().Remove(this, &SceneManagerModelInterface::OnAfterLevelCompletion);
  // The count stops at zero, so a surplus call cannot make it negative and hide a later bind from
  // the destructor's loop.
  if (bindings_.count > 0) --bindings_.count;
}

}  // namespace Tarnwick::MVVM::Runtime
