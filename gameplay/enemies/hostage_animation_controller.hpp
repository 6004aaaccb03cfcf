/*
 * Gives a hostage named calls for its animation states; each Start method passes its authored
 * trigger name to SetTrigger, which does the work.
 */
#pragma once
// A hostage's animator behind its three triggers: help, happy and run.

#include <string>

#include "engine/animation/animator.hpp"
#include "gameplay/characters/character.hpp"

namespace Game::Scripts::Runtime::Characters {

class HostageAnimationController final : public CharacterModule {
  ENGINE_OBJECT(HostageAnimationController, CharacterModule)
 public:
  HostageAnimationController() = default;

  // Authored.
  Engine::Ref<Engine::Animator> _controller;
  // These three are defaults for authored fields: a name must match a trigger in the assigned
  // animator for its call to show.
  std::string _helpTrigger = "Help";
  std::string _happyTrigger = "Happy";
  std::string _runTrigger = "Run";

  void Init() override {}

  void StartHelp() { SetTrigger(_helpTrigger); }
  void StartHappy() { SetTrigger(_happyTrigger); }
  void StartRun() { SetTrigger(_runTrigger); }
  void SetTrigger(const std::string& name);
};

}  // namespace Game::Scripts::Runtime::Characters
