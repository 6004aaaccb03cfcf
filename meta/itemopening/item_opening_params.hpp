#pragma once
// The item-opening rule of the remote parameters: the progress one completed
// level adds, and the free claims of the opened-item panel ("0.25;2"). The
// parameter lists belong to the integrations layer, which installs the
// reader of this rule when the program starts.

#include <cstdint>
#include <string_view>

namespace Game::Scripts::Runtime::ItemOpening {

struct ItemOpeningValues {
  float AddToItemOpeningProgress = 0.f;
  std::int32_t FreeTries = 0;
};

class ItemOpeningParamsReader {
 public:
  using Reader = ItemOpeningValues (*)(std::string_view raw);

  static void Install(Reader reader);
  // Reads the text strictly: throws on a malformed text, and when no reader
  // is installed.
  static ItemOpeningValues Read(std::string_view raw);
};

}  // namespace Game::Scripts::Runtime::ItemOpening
