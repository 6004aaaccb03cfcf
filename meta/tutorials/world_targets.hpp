#pragma once
// A menu that opens the sub-menu of the level manager now in use, and the
// markers shown over interactive level objects until the player uses them.

#include <vector>

#include "binding/components/menu.hpp"
#include "engine/component.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/core/optional.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/props/tutorial_marker.hpp"

namespace Game::Scripts::Runtime::Tutorials {

class WorldGraphMenuSelector final : public Engine::Component {
  ENGINE_OBJECT(WorldGraphMenuSelector, Engine::Component)
 public:
  struct EntrySelector {
    ENGINE_TYPE(EntrySelector)
   public:
    Engine::Ref<Tarnwick::Components::Runtime::Menu> _menu;
  };
  struct Entry : EntrySelector {
    ENGINE_TYPE(Entry)
   public:
    Engine::Ref<Tarnwick::SceneManagement::Runtime::WorldGraphManager> _worldGraphManager;
  };

  WorldGraphMenuSelector() = default;

  // Listens to the opening of the menu on its own object.
  void Awake() override;
  void OnDestroy() override;
  // Opens the first entry's menu whose manager is the current one, else the
  // default entry's.
  void Select();

  // Authored.
  EntrySelector _defaultEntry;
  std::vector<Entry> _entries;

 private:
  Engine::Ref<Tarnwick::Components::Runtime::Menu> menu_;
  Engine::EventToken token_{};
};

// The marker over a world target; props that point at one (a lever, a
// drone) show and hide it as a tutorial marker.
class WorldTargetTutorial final : public Engine::Component, public Props::ITutorialMarker {
  ENGINE_OBJECT(WorldTargetTutorial, Engine::Component)
 public:
  WorldTargetTutorial() = default;

  void Show() override { Activate(); }
  void Hide() override { Deactivate(); }

  void Start() override;
  // Shows the marker, unless a level limit is set and the current level is
  // past it (an unknown level counts as within it).
  void Activate();
  void Deactivate();

  // Authored.
  Engine::Ref<Engine::UI::Canvas> _canvas;
  bool _activateAtStart = false;
  Tarnwick::Core::Runtime::Optional<int> _maxLevelForShow;
};

}  // namespace Game::Scripts::Runtime::Tutorials
