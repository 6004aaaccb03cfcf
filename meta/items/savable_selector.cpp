/*
 * Keeps the log wording of the selector templates in one non-template place.
 */
#include "meta/items/savable_selector.hpp"

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Items::detail {

void LogSelection(std::string_view selector, std::string_view result, int switchCounter) {
  Engine::Debug::LogFormat("SavableSelector {0}: picked {1}, switch counter {2}", selector, result, switchCounter);
}

// Accepts a null selector, which is printed as "none"; otherwise the message carries the
// selector's name and the object itself.
void LogLoadProblem(const Engine::Object* selector, std::string_view problem) {
  Engine::Debug::LogError(fmt::format("SavableSelector {0}: {1}", selector ? selector->name() : "none", problem),
                          selector);
}

}  // namespace Game::Scripts::Runtime::Items::detail
