// The bundled game, booted as the player does, allocates nothing on the heap
// in its steady frames (counted at malloc level on the main thread). The
// sanitizer build has its own allocator and no counter: the count is skipped
// there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

#if TW_ALLOC_COUNTER
#include "bench/alloc_counter.hpp"
#endif

namespace {

namespace fs = std::filesystem;

TEST(SteadyFrameTest, TheBundledGameAllocatesNothingInSteadyFrames) {
#if !TW_ALLOC_COUNTER
  GTEST_SKIP() << "no allocation counter in this build (the sanitizer's allocator)";
#else
  {
    // The counter sees C allocations and operator new alike.
    const std::size_t start = Bench::ThreadAllocationCount();
    void* volatile block = std::malloc(24);
    std::free(block);
    int* volatile object = new int(7);
    delete object;
    ASSERT_EQ(Bench::ThreadAllocationCount() - start, 2u);
  }
  const char* root = std::getenv("TW_SOURCE_DIR");
  const fs::path content = fs::path(root ? root : ".") / "content";
  const fs::path data = fs::temp_directory_path() / ("tw_steady_frame_" + std::to_string(::getpid()));
  fs::create_directories(data);
  Engine::Application::SetPersistentDataPath(data.string());
  Engine::Application::SetPlaying(true);
  auto& player = Engine::Player::Current();
  player.Boot([&] { Engine::Content::LoadProject(content.string()); });
  ASSERT_GT(Engine::World::Get().objectCount(), 0u);
  // Past the first scene's starts, routines and authored tweens' first runs.
  for (int i = 0; i < 300; ++i) player.RunFrame();

  const std::size_t before = Bench::ThreadAllocationCount();
  for (int i = 0; i < 120; ++i) player.RunFrame();
  const std::size_t allocations = Bench::ThreadAllocationCount() - before;
  EXPECT_EQ(allocations, 0u) << "heap allocations in 120 steady frames";

  player.Quit();
  Engine::Application::SetPlaying(false);
  std::error_code ec;
  fs::remove_all(data, ec);
#endif
}

}  // namespace
