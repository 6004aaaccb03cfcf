#pragma once
// A debug panel tab that switches the keys of the A/B groups: one folded
// group of toggles per visible group, behaving as a radio choice.

#include <memory>
#include <string>
#include <vector>

#include "debug/content_provider.hpp"
#include "engine/event.hpp"

namespace Game::Scripts::Integrations {
class AbGroup;
}

namespace Game::Scripts::Runtime {

class DebugPanelABTests final : public Tarnwick::Core::Runtime::Debugging::ContentProvider {
  ENGINE_OBJECT(DebugPanelABTests, Tarnwick::Core::Runtime::Debugging::ContentProvider)
 public:
  static constexpr std::int32_t TabPriority = 150;

  std::int32_t GetTabPriority() const override { return TabPriority; }
  std::string GetTabName() const override { return "ABTests"; }
  void PopulateContent() override;

  void OnDestroy() override;

 private:
  struct Subscription {
    Engine::Ref<Integrations::AbGroup> group;
    Engine::EventToken token;
  };
  std::vector<Subscription> _subscriptions;
};

}  // namespace Game::Scripts::Runtime
