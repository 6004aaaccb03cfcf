#include "meta/keys/ad_feature_values.hpp"

#include <stdexcept>
#include <string>

#include "engine/player.hpp"

namespace Game::Scripts::Runtime::Keys {

namespace {
// Set once from a static initialiser: code, not state, so no reset clears it.
AdFeatureParamsReader::Reader& Installed() {
  static AdFeatureParamsReader::Reader reader = nullptr;
  return reader;
}

// Every drop point of a level reads the same remote text when its character
// dies; the reader builds a typed list each time, so the last text read well
// is kept with its values.
struct LastRead {
  std::string text;
  AdFeatureValues values;
  bool set = false;
};
LastRead& Last() {
  static LastRead last;
  return last;
}
}  // namespace

ENGINE_STATIC_RESET([] { Last().set = false; })

void AdFeatureParamsReader::Install(Reader reader) {
  Installed() = reader;
  Last().set = false;
}

AdFeatureValues AdFeatureParamsReader::Read(std::string_view raw) {
  if (!Installed()) throw std::runtime_error("no reader of the ad-feature parameters is installed");
  LastRead& last = Last();
  if (last.set && last.text == raw) return last.values;
  const AdFeatureValues values = Installed()(raw);
  last.text.assign(raw);
  last.values = values;
  last.set = true;
  return values;
}

}  // namespace Game::Scripts::Runtime::Keys
