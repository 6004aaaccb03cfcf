/*
 * Switches the win menu, the pop-up queue and the fail menu in answer to world-graph and hero
 * events. OnEnable takes out the subscriptions and OnDisable gives them back through the stored
 * tokens. A completed level shows the win menu, a button of its regular group starts the queue,
 * and a point that ends the active queue loads the next level. Level load and unload both close
 * all three screens.
 */
#include "integrations/game/menus/post_level_flow.hpp"

#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "integrations/game/menus/win_menu.hpp"
#include "meta/submenus/next_level_point.hpp"

namespace Game::Scripts::Runtime::Menus {

ENGINE_REGISTER(PostLevelFlow, "Game.Scripts.Runtime.Menus.PostLevelFlow", "Game.Scripts.Runtime",
                .Field("_winMenu", &PostLevelFlow::_winMenu)
                .Field("_queue", &PostLevelFlow::_queue)
                .Field("_failMenu", &PostLevelFlow::_failMenu))

using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

void PostLevelFlow::OnEnable() {
  // A lambda cannot be named again for removal, so the returned token is the handle that OnDisable
  // needs.
  completionToken_ = WorldGraphManager::AfterLevelCompletion().Add(
      this, [this](WorldGraphManager*, SceneHandle*, Engine::Scene) { ShowWinMenu(); });
  unloadToken_ = WorldGraphManager::Level().BeforeUnload.Add(this, [this](WorldGraphManager*, SceneHandle*) { CloseAll(); });
  loadToken_ = WorldGraphManager::Level().BeforeLoad.Add(this, [this](WorldGraphManager*, SceneHandle*) { CloseAll(); });
  heroDiedToken_ = Hero::Player::sDied.Add(this, [this] { ShowFailMenu(); });
  SubscribeContinue();
  SubscribeQueueEnds();
}

void PostLevelFlow::OnDisable() {
  WorldGraphManager::AfterLevelCompletion().Remove(completionToken_);
  WorldGraphManager::Level().BeforeUnload.Remove(unloadToken_);
  WorldGraphManager::Level().BeforeLoad.Remove(loadToken_);
  Hero::Player::sDied.Remove(heroDiedToken_);
  UnsubscribeContinue();
  UnsubscribeQueueEnds();
}

// The regular group's buttons are its continue controls.
void PostLevelFlow::SubscribeContinue() {
  // Dropping the earlier tokens first keeps one listener for each button, even if this is called
  // twice in a row.
  UnsubscribeContinue();
  Engine::SceneObject* win = _winMenu.Get();
  WinMenu* menu = win ? win->GetComponent<WinMenu>() : nullptr;
  Tarnwick::Components::Runtime::Menu* regular = menu ? menu->_regularGroup.Get() : nullptr;
  if (!regular) {
    Engine::Debug::LogError("PostLevelFlow: no win menu with a regular group; a won level cannot go on from it", this);
    return;
  }
  // Any button found under the regular group starts the queue, so one placed there for another
  // purpose would do so as well.
  for (Engine::UI::Button* button : regular->GetComponentsInChildren<Engine::UI::Button>(true))
    continueTokens_.push_back({Engine::Ref<Engine::UI::Button>(button), button->onClick.Add(this, [this] { StartQueue(); })});
}

void PostLevelFlow::UnsubscribeContinue() {
  // The button is kept beside its token because the token has to go back to the event that issued
  // it. A button that no longer resolves is skipped.
  for (ButtonToken& entry : continueTokens_)
    if (Engine::UI::Button* button = entry.button.Get()) button->onClick.Remove(entry.token);
  continueTokens_.clear();
}

// A pop-up that ends the queue (the weapon trial) skips the later pop-ups,
// not the next level.
void PostLevelFlow::SubscribeQueueEnds() {
  UnsubscribeQueueEnds();
  Engine::SceneObject* queue = _queue.Get();
  if (!queue) return;
  for (UI::MenuSequencePoint* point : queue->GetComponentsInChildren<UI::MenuSequencePoint>(true))
    endTokens_.push_back({Engine::Ref<UI::MenuSequencePoint>(point), point->SequenceEnded().Add(this, [this] {
                            // The queue is looked up again when the event fires, and it has to be
                            // active: a sequence that ends while the queue is hidden, for example
                            // after CloseAll, must not load a level.
                            Engine::SceneObject* q = _queue.Get();
                            if (q && q->activeSelf()) UI::NextLevelSequencePoint::LoadNextLevel(this);
                          })});
}

void PostLevelFlow::UnsubscribeQueueEnds() {
  for (PointToken& entry : endTokens_)
    if (UI::MenuSequencePoint* point = entry.point.Get()) point->SequenceEnded().Remove(entry.token);
  endTokens_.clear();
}

void PostLevelFlow::ShowWinMenu() {
  // The queue is hidden first, so that its activation in StartQueue is a real change and sets it
  // running.
  if (Engine::SceneObject* queue = _queue.Get()) queue->SetActive(false);
  if (Engine::SceneObject* win = _winMenu.Get()) win->SetActive(true);
}

void PostLevelFlow::StartQueue() {
  if (Engine::SceneObject* win = _winMenu.Get()) win->SetActive(false);
  Engine::SceneObject* queue = _queue.Get();
  if (!queue) {
    Engine::Debug::LogError("PostLevelFlow: no queue after the win menu; the next level loads at once", this);
    // With no queue there is no last point to load the next level, so it is loaded from here and
    // the player does not get stuck after the win menu.
    if (WorldGraphManager::CurrentManager()) WorldGraphManager::TryLoadNextLevel();
    return;
  }
  queue->SetActive(true);
}

void PostLevelFlow::ShowFailMenu() {
  // The hero's state is tested only after the menu has opened, so the fail screen is up when the
  // revive is refused, and a hero who is no longer dead is left alone.
  Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
  if (Tarnwick::Components::Runtime::Menu* menu = _failMenu.Get()) menu->Open();
  else Engine::Debug::LogError("PostLevelFlow: no fail menu to show", this);
  // Without a revive left nobody would answer for the dead hero: the level fails here.
  if (hero && hero->Dead() && !hero->CanBeRevived()) hero->RejectRevive();
}

void PostLevelFlow::CloseAll() {
  // Each screen is tested by itself, so a missing one does not keep the others open.
  if (Engine::SceneObject* win = _winMenu.Get()) win->SetActive(false);
  if (Engine::SceneObject* queue = _queue.Get()) queue->SetActive(false);
  if (Tarnwick::Components::Runtime::Menu* menu = _failMenu.Get()) menu->Close();
}

}  // namespace Game::Scripts::Runtime::Menus
