/*
 * Supports RuntimeItem<T> with the parts that don't depend on T: the registered type name, and the
 * conversion of the identity to and from an engine value, where a null value stands for no
 * identity.
 */
#include "meta/items/runtime_item.hpp"

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Items {

ENGINE_REGISTER(RuntimeItemBase, "Game.Scripts.Runtime.Items.RuntimeItem", "Game.Scripts.Runtime")

namespace detail {

// An item type A.B from library L gives "Game.Scripts.Runtime.Items.RuntimeItem`1[[A.B, L]]", so
// each item class gets its own name.
std::string RuntimeItemTypeName(const Engine::TypeInfo& itemType) {
  return "Game.Scripts.Runtime.Items.RuntimeItem`1[[" + itemType.fullName + ", " + itemType.library + "]]";
}

Engine::Value IdToValue(const std::optional<std::string>& id) { return id ? Engine::Value(*id) : Engine::Value(); }

std::optional<std::string> IdFromValue(const Engine::Value& value) {
  if (value.IsNull()) return std::nullopt;
  if (!value.Is<std::string>()) {
    // A damaged reference reads as empty: the slot is then restored.
    Engine::Debug::LogWarning("RuntimeItem: a saved item reference holds " + value.TypeName() +
                              " instead of an identity; it reads as empty");
    return std::nullopt;
  }
  return value.As<std::string>();
}

}  // namespace detail

}  // namespace Game::Scripts::Runtime::Items
