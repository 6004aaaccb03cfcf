// The fuzz target's seed corpus (fuzz/corpus/nrbf/) must stay a set of valid
// streams. With TW_WRITE_FUZZ_CORPUS=1 the tests write it: the hand-made seeds
// here, and the Mono-written files from the interop tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/application.hpp"
#include "engine/nrbf/nrbf.hpp"
#include "tests/engine/nrbf/nrbf_test_support.hpp"

namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  return fs::path(root ? root : ".") / "fuzz" / "corpus" / "nrbf";
}

TEST(NrbfFuzzCorpus, EverySeedIsAValidStream) {
  if (std::getenv("TW_WRITE_FUZZ_CORPUS") != nullptr) {
    fs::create_directories(CorpusFolder());
    const auto save = [](const char* name, const NrbfTest::Bytes& bytes) {
      std::ofstream out(CorpusFolder() / name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data().data()), static_cast<std::streamsize>(bytes.size()));
    };
    save("worked_example.nrbf", NrbfTest::WorkedExample());
    save("untyped_forward.nrbf", NrbfTest::UntypedForwardStream());
  }
  std::size_t seeds = 0;
  for (const fs::directory_entry& file : fs::directory_iterator(CorpusFolder())) {
    SCOPED_TRACE(file.path().string());
    std::vector<std::uint8_t> bytes;
    Engine::ReadFileInto(file.path(), bytes);
    EXPECT_NO_THROW(Engine::Nrbf::Read(bytes));
    ++seeds;
  }
  EXPECT_GT(seeds, 0u);
}

}  // namespace
