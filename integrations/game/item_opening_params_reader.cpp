// Installs the reader of the item-opening rule for the meta-game's item
// opener and its panel, over the typed parameter list of that rule.

#include "integrations/game/typed_param_list.hpp"
#include "meta/itemopening/item_opening_params.hpp"

namespace Game::Scripts::Integrations {

namespace {
Runtime::ItemOpening::ItemOpeningValues ReadItemOpeningParams(std::string_view raw) {
  ItemOpeningParams params;
  params.Parse(raw);
  return {params.AddToItemOpeningProgress(), params.FreeTries()};
}
[[maybe_unused]] const bool installed =
    (Runtime::ItemOpening::ItemOpeningParamsReader::Install(&ReadItemOpeningParams), true);
}  // namespace

}  // namespace Game::Scripts::Integrations
