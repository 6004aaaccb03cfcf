#pragma once
// The screens between levels: a completed level opens the win menu, whose
// continue control starts the queue of pop-ups (its last point loads the
// next level, and so does a pop-up that ends the queue on purpose); the
// hero's death opens the fail menu, which offers the revive or, once none
// is left, fails the level. Every one of them closes when a level goes or
// comes.

#include <vector>

#include "binding/components/menu.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/ui/button.hpp"
#include "meta/submenus/sub_menu_sequence.hpp"

namespace Game::Scripts::Runtime::Menus {

class PostLevelFlow final : public Engine::Component {
  ENGINE_OBJECT(PostLevelFlow, Engine::Component)
 public:
  PostLevelFlow() = default;

  void OnEnable() override;
  void OnDisable() override;

  // Shows the win menu; the queue waits for its continue control.
  void ShowWinMenu();
  // The win menu goes and the queue runs.
  void StartQueue();
  // Opens the fail menu for the dead hero; a hero with no revive left has
  // his revive refused, so that the level fails.
  void ShowFailMenu();
  void CloseAll();

  // Authored.
  Engine::Ref<Engine::SceneObject> _winMenu;
  // The sequencer's object, shown to run the queue.
  Engine::Ref<Engine::SceneObject> _queue;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _failMenu;

 private:
  void SubscribeContinue();
  void UnsubscribeContinue();
  void SubscribeQueueEnds();
  void UnsubscribeQueueEnds();

  struct ButtonToken {
    Engine::Ref<Engine::UI::Button> button;
    Engine::EventToken token;
  };
  std::vector<ButtonToken> continueTokens_;
  struct PointToken {
    Engine::Ref<UI::MenuSequencePoint> point;
    Engine::EventToken token;
  };
  std::vector<PointToken> endTokens_;
  Engine::EventToken completionToken_;
  Engine::EventToken unloadToken_;
  Engine::EventToken loadToken_;
  Engine::EventToken heroDiedToken_;
};

}  // namespace Game::Scripts::Runtime::Menus
