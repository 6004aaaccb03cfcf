// libFuzzer target for the NRBF reader. Any input either reads or throws
// FormatError; anything else (a crash, a sanitizer report, another exception)
// is a finding. What reads must also write, and the written stream must read
// back to a graph that writes the same bytes.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/nrbf/nrbf.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Engine::Nrbf;
  Document document;
  try {
    document = Read(std::span(data, size));
  } catch (const FormatError&) {
    return 0;
  }
  const std::vector<std::uint8_t> written = Write(document.Root());
  const Document again = Read(written);
  if (Write(again.Root()) != written) std::abort();
  return 0;
}
