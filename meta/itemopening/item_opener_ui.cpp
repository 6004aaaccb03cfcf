/*
 * Decides on enable whether the bar is seen, then plays its move as a routine. OnEnable reads the
 * selector and the opening record from the same save and either raises barLerpCompleted_ at once
 * or starts Animate, which raises it after the delay. Listeners must subscribe before the
 * component is enabled, as the early path raises inside OnEnable.
 */
#include "meta/itemopening/item_opener_ui.hpp"

#include <cstdint>

namespace Game::Scripts::Runtime::ItemOpening {

ENGINE_REGISTER(ItemOpenerUI, "Game.Scripts.Runtime.ItemOpening.ItemOpenerUI", "Game.Scripts.Runtime",
                .Field("_menuOpenDelay", &ItemOpenerUI::_menuOpenDelay)
                .Field("_save", &ItemOpenerUI::_save)
                .Field("_textApplicator", &ItemOpenerUI::_textApplicator)
                .Field("_progressBarApplicator", &ItemOpenerUI::_progressBarApplicator))

bool ItemOpenerUI::HasItemToShow() const {
  const AdaptableItemsOpeningSave* save = _save.Get();
  const Items::ItemsTagSelector* selector = save ? save->Selector() : nullptr;
  return selector && selector->HasAnyClosedItems();
}

void ItemOpenerUI::OnEnable() {
  const bool any = HasItemToShow();
  if (auto* group = GetComponent<Engine::UI::CanvasGroup>()) group->alpha = any ? 1.f : 0.f;
  const TaggedOpenableItem* record = _save ? _save->OpenedItem() : nullptr;
  if (!any || !record) {
    barLerpCompleted_.Raise();
    return;
  }
  // The flag is passed by value, so a record reset during the wait does not change whether
  // itemOpened_ follows.
  routine_ = StartCoroutine(Animate(record->IsOpened()));
}

void ItemOpenerUI::OnDisable() {
  StopAllCoroutines();
  routine_.Reset();
}

Engine::Routine ItemOpenerUI::Animate(bool opened) {
  co_await Engine::EndOfFrame{};
  // The record may be gone by now (a save reloaded): the bar then just completes.
  if (const TaggedOpenableItem* record = _save ? _save->OpenedItem() : nullptr) {
    const float last = record->LastProgress();
    const float now = record->Progress();
    if (auto* bar = _progressBarApplicator.Get()) {
      bar->SetProgress(last, true);
      bar->SetProgress(now);
    }
    if (auto* text = _textApplicator.Get()) {
      // A reset keeps the last progress, so with last 0.75 and now 0 the text would run from 75
      // down; it gets a plain 0 instead. Otherwise 0.25 to 0.5 sends 25, then 50.
      if (now != 0.f) {
        text->SetValue(0, Engine::ToValue(last * 100.f), true);
        text->SetValue(0, Engine::ToValue(now * 100.f), false);
      } else {
        text->SetValue(0, Engine::ToValue(std::int32_t{0}), true);
      }
    }
  }
  co_await Engine::Seconds(_menuOpenDelay);
  routine_.Reset();
  barLerpCompleted_.Raise();
  if (opened) itemOpened_.Raise();
}

}  // namespace Game::Scripts::Runtime::ItemOpening
