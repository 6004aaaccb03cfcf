// Every text the bundled content localises has a translation: a term with
// none would show its key on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "platform/localization/localization.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace fs = std::filesystem;

// The values of the content's "term" and "_term" fields.
void CollectTerms(const nlohmann::json& node, std::set<std::string>& terms) {
  // Searches the whole tree: a matching field is recorded and its value is still walked, while
  // strings and numbers end the recursion. Empty terms are skipped, and the set folds a term used
  // in several files into one.
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if ((key == "term" || key == "_term") && value.is_string() && !value.get<std::string>().empty())
        terms.insert(value.get<std::string>());
      CollectTerms(value, terms);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) CollectTerms(value, terms);
  }
}

TEST(BundledTerms, EveryLocalisedTextOfTheContentIsTranslated) {
  std::set<std::string> terms;
  // Parsing is told not to throw: malformed JSON gives a discarded value, which is neither object
  // nor array and so adds no terms.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TestSupport::BundledContentFolder()))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      CollectTerms(nlohmann::json::parse(Engine::ReadFile(entry.path()), nullptr, false), terms);
  // Keeps the loop below from passing on an empty or nearly empty set.
  ASSERT_GT(terms.size(), 5u);
  EXPECT_TRUE(terms.contains("Tutorial/Boss/Tie"));
  TestSupport::BootBundledGame(0);
  for (const std::string& term : terms) {
    std::string text;
    EXPECT_TRUE(Platform::Localization::LocalizationManager::TryGetTranslation(term, text)) << term;
    // A translation equal to its key counts as missing too.
    EXPECT_NE(text, term) << term;
  }
  TestSupport::QuitBundledGame();
}

}  // namespace
