#pragma once
// The opening bar of the win menu: when enabled it shows the move from the
// progress before the last level to the progress now, waits the menu delay
// in game time, then raises BarLerpCompleted and, when the progress opened
// an item, ItemOpened. With nothing left to open it is invisible and
// completes at once. Disabling it stops the animation and its events.

#include "binding/ui/progress_bar_applicator.hpp"
#include "binding/ui/text_applicator.hpp"
#include "engine/routine.hpp"
#include "engine/ui/canvas_group.hpp"
#include "meta/itemopening/adaptable_items_opening_save.hpp"
#include "meta/menus/item_opening_seams.hpp"

namespace Game::Scripts::Runtime::ItemOpening {

class ItemOpenerUI final : public Engine::Component, public Menus::IItemOpenerUI {
  ENGINE_OBJECT(ItemOpenerUI, Engine::Component)
 public:
  void OnEnable() override;
  void OnDisable() override;

  bool HasItemToShow() const override;
  Engine::Event<>& ItemOpened() override { return itemOpened_; }
  Engine::Event<>& BarLerpCompleted() override { return barLerpCompleted_; }

  // Authored.
  float _menuOpenDelay = 1.f;
  Engine::Ref<AdaptableItemsOpeningSave> _save;
  Engine::Ref<Tarnwick::MVVM::Runtime::TextApplicator> _textApplicator;
  Engine::Ref<Tarnwick::MVVM::Runtime::ProgressBarApplicator> _progressBarApplicator;

 private:
  Engine::Routine Animate(bool opened);

  Engine::RoutineHandle routine_;
  Engine::Event<> itemOpened_;
  Engine::Event<> barLerpCompleted_;
};

}  // namespace Game::Scripts::Runtime::ItemOpening
