#include "meta/keys/ad_feature_values.hpp"

#include <stdexcept>

namespace Game::Scripts::Runtime::Keys {

namespace {
// Set once from a static initialiser: code, not state, so no reset clears it.
AdFeatureParamsReader::Reader& Installed() {
  static AdFeatureParamsReader::Reader reader = nullptr;
  return reader;
}
}  // namespace

void AdFeatureParamsReader::Install(Reader reader) { Installed() = reader; }

AdFeatureValues AdFeatureParamsReader::Read(std::string_view raw) {
  if (!Installed()) throw std::runtime_error("no reader of the ad-feature parameters is installed");
  return Installed()(raw);
}

}  // namespace Game::Scripts::Runtime::Keys
