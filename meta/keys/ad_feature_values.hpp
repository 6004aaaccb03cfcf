#pragma once
// The ad-feature rule of the remote parameters ("3;2;1": from which level,
// every how many levels, how many free tries). The remote parameter lists
// belong to the integrations layer, which installs the reader of this rule
// when the program starts; the meta-game only asks for the values.

#include <cstdint>
#include <string_view>

namespace Game::Scripts::Runtime::Keys {

struct AdFeatureValues {
  std::int32_t StartLevel = 0;
  std::int32_t LevelStep = 0;
  std::int32_t FreeTries = 0;
};

class AdFeatureParamsReader {
 public:
  using Reader = AdFeatureValues (*)(std::string_view raw);

  static void Install(Reader reader);
  // Reads the text strictly: throws on a malformed text, and when no reader
  // is installed.
  static AdFeatureValues Read(std::string_view raw);
};

}  // namespace Game::Scripts::Runtime::Keys
