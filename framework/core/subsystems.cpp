/*
 * Runs the subsystem assets listed in the project settings through their life. Before the first
 * scene each gets Init; after it, a persistent host object is created whose Updater passes itself
 * to each subsystem through SetupRefrences. From then on subsystems are driven by the updater's
 * onStart and onUpdate events, and its destruction calls Destory on them. Init therefore runs
 * before the updater exists.
 */
#include "framework/core/subsystems.hpp"

#include <fmt/format.h>

#include "engine/player.hpp"

namespace Tarnwick::Common::Runtime {

ENGINE_REGISTER(SubSystem, "Tarnwick.Common.Runtime.SubSystem", "Tarnwick.Common.Runtime")
ENGINE_REGISTER(SubSystemsProjectSettings, "Tarnwick.Common.Runtime.SubSystemsProjectSettings",
                "Tarnwick.Common.Runtime", .Field("_subSystems", &SubSystemsProjectSettings::_subSystems))
ENGINE_REGISTER(SubSystemsInitializer::Updater, "Tarnwick.Common.Runtime.SubSystemsInitializer+Updater",
                "Tarnwick.Common.Runtime")

void SubSystemsInitializer::InitializeSubsystems() {
  SubSystemsProjectSettings* settings = SubSystemsProjectSettings::Get();
  if (!settings)
    throw Engine::InvalidOperationError(
        "SubSystemsProjectSettings asset is not loaded! List it among the project's assets.");
  const auto& list = settings->_subSystems;
  for (std::size_t i = 0; i < list.size(); ++i) {
    SubSystem* s = list[i].Get();
    // Entries ahead of the gap have already been initialised when this throws, and those after it
    // have not.
    if (!s) throw Engine::InvalidOperationError(fmt::format("SubSystem at index {0} is null! Check your project settings.", i));
    s->Init();
  }
}

SubSystemsInitializer::Updater* SubSystemsInitializer::SpawnInstance() {
  Engine::SceneObject* host = Engine::SceneObject::Create("subsystems_updater");
  auto* updater = host->AddComponent<Updater>();
  // Has to run before Start: a subsystem that subscribes to onStart after that raise would miss
  // it.
  updater->Init();
  return updater;
}

void SubSystemsInitializer::Updater::Init() {
  // Takes a copy of the list, so OnDestroy reaches the same entries that were set up here. Without
  // settings the list stays empty and nothing is thrown.
  if (SubSystemsProjectSettings* settings = SubSystemsProjectSettings::Get()) _subSystems = settings->_subSystems;
  // Without this a scene change would destroy the host, and OnDestroy would shut the subsystems
  // down.
  Engine::DontDestroyOnLoad(gameObject());
  for (auto& s : _subSystems)
    if (SubSystem* sub = s.Get()) sub->SetupRefrences(*this);
}

void SubSystemsInitializer::Updater::Start() {
  if (onStart_.HasSubscribers()) onStart_.Raise();
}

void SubSystemsInitializer::Updater::Update() {
  if (onUpdate_.HasSubscribers()) onUpdate_.Raise();
}

void SubSystemsInitializer::Updater::OnDestroy() {
  // A missing entry was reported at start-up; skip it here.
  for (auto& s : _subSystems)
    if (SubSystem* sub = s.Get()) sub->Destory();
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &SubSystemsInitializer::InitializeSubsystems)
ENGINE_LOAD_HOOK(Engine::LoadPhase::AfterFirstScene, [] { SubSystemsInitializer::SpawnInstance(); })

}  // namespace Tarnwick::Common::Runtime
