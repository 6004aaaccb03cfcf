#include "meta/itemopening/item_opening_params.hpp"

#include <stdexcept>

namespace Game::Scripts::Runtime::ItemOpening {

namespace {
// Set once from a static initialiser: code, not state, so no reset clears it.
ItemOpeningParamsReader::Reader& Installed() {
  static ItemOpeningParamsReader::Reader reader = nullptr;
  return reader;
}
}  // namespace

void ItemOpeningParamsReader::Install(Reader reader) { Installed() = reader; }

ItemOpeningValues ItemOpeningParamsReader::Read(std::string_view raw) {
  if (!Installed()) throw std::runtime_error("no reader of the item-opening parameters is installed");
  return Installed()(raw);
}

}  // namespace Game::Scripts::Runtime::ItemOpening
