// Installs the reader of the ad-feature rule for the meta-game's key drops,
// over the typed parameter list of that rule.

#include "integrations/game/typed_param_list.hpp"
#include "meta/keys/ad_feature_values.hpp"

namespace Game::Scripts::Integrations {

namespace {
Runtime::Keys::AdFeatureValues ReadAdFeatureParams(std::string_view raw) {
  AdFeatureParams params;
  params.Parse(raw);
  return {params.StartLevel(), params.LevelStep(), params.FreeTries()};
}
[[maybe_unused]] const bool installed = (Runtime::Keys::AdFeatureParamsReader::Install(&ReadAdFeatureParams), true);
}  // namespace

}  // namespace Game::Scripts::Integrations
