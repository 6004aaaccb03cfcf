/*
 * Loading rebuilds the opening record and the migration mark from key-value entries, and saving
 * writes them back from the live fields. Unreadable values are logged and do not stop the load.
 * Deserialize settles the record first, then the mark, then the legacy save, because the
 * carry-over depends on the mark and replaces the record.
 */
#include "meta/itemopening/adaptable_items_opening_save.hpp"

#include <exception>

#include <fmt/format.h>

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::ItemOpening {

ENGINE_REGISTER(AdaptableItemsOpeningSave, "Game.Scripts.Runtime.ItemOpening.AdaptableItemsOpeningSave",
                "Game.Scripts.Runtime",
                .Field("_obsoleteSave", &AdaptableItemsOpeningSave::_obsoleteSave)
                .Field("_selector", &AdaptableItemsOpeningSave::_selector))

WeaponOpenableItem* AdaptableItemsOpeningSave::LegacyWeapon() const {
  if (!_obsoleteSave.Enabled) return nullptr;
  const ItemsOpeningSave* legacy = _obsoleteSave.Value.Get();
  const Openings* openings = legacy ? legacy->Opening() : nullptr;
  return openings ? openings->Weapon.get() : nullptr;
}

// An empty file takes the same path as a stored one, so a first start also gets a record at 0 and
// the legacy carry-over.
void AdaptableItemsOpeningSave::LoadDefault() { Deserialize({}); }

std::vector<AdaptableItemsOpeningSave::Entry> AdaptableItemsOpeningSave::Serialize() {
  _runtimeData.Clear();
  // Without a record (a damaged file not yet replaced) the key is left out,
  // so the next load starts a fresh record rather than failing.
  if (_openedItem) _runtimeData.Add(kOpeningItemKey, Engine::ToValue(_openedItem));
  _runtimeData.Add(kMarkedObsoleteKey, Engine::ToValue(_obsoleteSaveMarked));
  // Done only after the carry-over: before it, this would overwrite legacy progress that has not
  // been read yet.
  if (_obsoleteSaveMarked && _openedItem)
    if (WeaponOpenableItem* weapon = LegacyWeapon()) weapon->state_.progress = _openedItem->Progress();
  return _runtimeData.ToSave();
}

void AdaptableItemsOpeningSave::Deserialize(std::vector<Entry> file) {
  _runtimeData.Clear();
  for (const Entry& entry : file) {
    if (_runtimeData.ContainsKey(entry.key)) {
      Engine::Debug::LogError(
          fmt::format("AdaptableItemsOpeningSave {0}: the key \"{1}\" is stored twice; the first is kept", name(), entry.key),
          this);
      continue;
    }
    _runtimeData.Add(entry.key, entry.value);
  }

  _openedItem.reset();
  // A missing key gives a fresh record; a key that cannot be read leaves none, and Serialize then
  // omits it.
  if (const Engine::Value* stored = _runtimeData.Find(kOpeningItemKey)) {
    try {
      _openedItem = Engine::FromValue<std::shared_ptr<TaggedOpenableItem>>(*stored);
    } catch (const std::exception& error) {
      Engine::Debug::LogError(fmt::format("AdaptableItemsOpeningSave {0}: the opening record cannot be read ({1})",
                                          name(), error.what()),
                              this);
    }
    // A stored progress outside [0, 1] can only come from a damaged file.
    if (_openedItem) {
      float& progress = _openedItem->state_.progress;
      // Written as a negation so that NaN, which fails every ordered comparison, becomes 0 as
      // well.
      if (!(progress >= 0.f)) progress = 0.f;
      if (progress > 1.f) progress = 1.f;
      if (!_openedItem->RuntimeItem) _openedItem->RuntimeItem = std::make_shared<Items::RuntimeItem<Items::Item>>();
    }
  } else {
    _openedItem = std::make_shared<TaggedOpenableItem>(0.f);
  }

  _obsoleteSaveMarked = false;
  if (const Engine::Value* stored = _runtimeData.Find(kMarkedObsoleteKey)) {
    try {
      _obsoleteSaveMarked = Engine::FromValue<bool>(*stored);
    } catch (const std::exception& error) {
      Engine::Debug::LogError(fmt::format("AdaptableItemsOpeningSave {0}: the migration mark cannot be read ({1})",
                                          name(), error.what()),
                              this);
    }
  }

  // The mark is set together with the copy, so once saved it makes the next load keep the stored
  // progress instead of taking the legacy one again. Without a legacy weapon it stays false and a
  // later load tries again.
  if (!_obsoleteSaveMarked)
    if (const WeaponOpenableItem* weapon = LegacyWeapon()) {
      _openedItem = std::make_shared<TaggedOpenableItem>(weapon->Progress());
      _obsoleteSaveMarked = true;
    }
  SetFile(std::move(file));
}

}  // namespace Game::Scripts::Runtime::ItemOpening
