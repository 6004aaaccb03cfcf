/*
 * Fills the tab from the A/B groups under the tests manager and keeps each group's toggles showing
 * a single choice. A press goes to the group through SetKey, and the toggles are then redrawn from
 * the group's AbValue; a change reported by onAbChanged redraws the same list. That event's
 * handler holds the list strongly and keeps it alive after PopulateContent returns, so OnDestroy
 * must hand back the tokens kept in _subscriptions.
 */
#include "debug/game/ab_tests_tab.hpp"

#include <set>
#include <utility>

#include "integrations/game/ab_group.hpp"
#include "integrations/game/ab_tests_manager.hpp"
#include "integrations/game/integration_manager.hpp"

namespace Game::Scripts::Runtime {

ENGINE_REGISTER(DebugPanelABTests, "Game.Scripts.Runtime.DebugPanelABTests", "Game.Scripts.Runtime")

using Tarnwick::Core::Runtime::Debugging::GroupOptions;

namespace {
using Toggles = std::vector<std::pair<std::string, std::shared_ptr<Engine::UIElements::Toggle>>>;

// Setting without notifying keeps a redraw from running the toggles' own callbacks, which would
// call SetKey again. A current value that matches no key leaves every toggle off.
void Refresh(const Toggles& toggles, const std::string& current) {
  for (const auto& [key, toggle] : toggles) toggle->SetValueWithoutNotify(key == current);
}
}  // namespace

void DebugPanelABTests::PopulateContent() {
  Integrations::ABTestsManager* manager = nullptr;
  auto* registry = Integrations::IntegrationManager::ServiceLocator();
  if (!registry || !registry->TryGet(manager) || !manager) return;

  // Holds the preset GUIDs, which are matched against AbName below; a match gets no toggles.
  std::set<std::string, std::less<>> disabled;
  for (const auto& preset : manager->_androidForceDisable) disabled.insert(preset.GUID());

  for (Integrations::AbGroup* group : manager->GetComponentsInChildren<Integrations::AbGroup>(true)) {
    if (group->IsHidden() || disabled.contains(group->AbName())) continue;
    Group folded(*this, GroupOptions::Vertical | GroupOptions::Expandable, group->AbName(), false);
    auto toggles = std::make_shared<Toggles>();
    const Engine::Ref<Integrations::AbGroup> ref(group);
    const std::string current = group->AbValue();
    // The toggles hold their callbacks: those see the list weakly, so the
    // list and its toggles do not keep each other alive.
    const std::weak_ptr<Toggles> list = toggles;
    for (const std::string& key : group->GetKeys()) {
      auto toggle = AddToggle(key, key == current, [ref, key, list](bool) {
        Integrations::AbGroup* live = ref.Get();
        if (!live) return;
        live->SetKey(key);
        // Pressing the chosen key again leaves it on: the choice never empties.
        if (const auto shown = list.lock()) Refresh(*shown, live->AbValue());
      });
      toggles->emplace_back(key, std::move(toggle));
    }
    const Engine::EventToken token = group->onAbChanged.Add(this, [toggles](const std::string& key) {
      Refresh(*toggles, key);
    });
    _subscriptions.push_back({ref, token});
  }
}

void DebugPanelABTests::OnDestroy() {
  // A group already destroyed yields null from its Ref and needs no removal.
  for (const Subscription& subscription : _subscriptions)
    if (Integrations::AbGroup* group = subscription.group.Get()) group->onAbChanged.Remove(subscription.token);
  _subscriptions.clear();
}

}  // namespace Game::Scripts::Runtime
