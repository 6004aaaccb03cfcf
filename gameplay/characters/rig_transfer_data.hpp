#pragma once
// A list of bone names kept with the content (for moving a rig's setup
// between models); nothing reads it while the game runs.

#include <string>
#include <vector>

#include "engine/asset.hpp"

namespace Game::Scripts::Runtime::Characters {

class RigTransferData final : public Engine::Asset {
  ENGINE_OBJECT(RigTransferData, Engine::Asset)
 public:
  RigTransferData() = default;

  // Authored.
  std::vector<std::string> _bones;

  void SetBones(std::vector<std::string> names) { _bones = std::move(names); }
  const std::vector<std::string>& GetBones() const { return _bones; }
};

}  // namespace Game::Scripts::Runtime::Characters
