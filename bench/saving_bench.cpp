// The save system's two heavy passes over 100 key/value saves of 100 entries
// each: SaveAll (serialize and replace every file) and a full LoadAll (read
// and rebuild every save), as bytes of save files per second, with heap
// allocations counted per pass.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/alloc_counter.hpp"
#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/saving/save_system.hpp"

namespace {

namespace fs = std::filesystem;
using Tarnwick::Saving::Runtime::AdaptableSave;
using Tarnwick::Saving::Runtime::SaveID;
using Tarnwick::Saving::Runtime::SaveSystem;

class BenchSave final : public AdaptableSave {
  ENGINE_OBJECT(BenchSave, AdaptableSave)
 public:
  void LoadDefault() override { _runtimeData.Clear(); }
  std::vector<Entry> Serialize() override { return _runtimeData.ToSave(); }
  void Deserialize(std::vector<Entry> file) override { _runtimeData.FromSave(file); }
  RuntimeData& data() { return _runtimeData; }
};
ENGINE_REGISTER(BenchSave, "Bench.BenchSave", "Bench")

constexpr int kSaves = 100;
constexpr int kEntries = 100;

// A world with the save system started over a fresh data folder, every save
// filled with a mix of the values games keep: numbers, flags, texts, lists.
struct World {
  World() {
    Engine::Log::SetTerminalEnabled(false);
    folder = fs::temp_directory_path() / ("tw-saving-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    Engine::Application::SetPersistentDataPath(folder.string());
    Engine::Statics::ResetAll();
    system = Engine::Asset::CreateInstance<SaveSystem>();
    system->_logEvents = false;
    std::vector<BenchSave*> saves;
    for (int s = 0; s < kSaves; ++s) {
      auto* save = Engine::Asset::CreateInstance<BenchSave>();
      save->_saveID = SaveID("save_" + std::to_string(s));
      system->_saves.emplace_back(save);
      saves.push_back(save);
    }
    system->Init();  // no files yet: every save starts empty
    for (BenchSave* save : saves) {
      for (int e = 0; e < kEntries; ++e) {
        std::string key = "entry_" + std::to_string(e);
        switch (e % 5) {
          case 0: save->data().Set(key, std::int32_t{e * 7}); break;
          case 1: save->data().Set(key, static_cast<float>(e) * 0.5f); break;
          case 2: save->data().Set(key, e % 2 == 0); break;
          case 3: save->data().Set(key, "item_" + std::to_string(e)); break;
          default: save->data().Set(key, Engine::ToValue(std::vector<std::int32_t>{e, e + 1, e + 2})); break;
        }
      }
    }
    system->SaveAll();
    for (const auto& file : fs::directory_iterator(system->CurrentSavePath())) bytes += fs::file_size(file.path());
  }
  ~World() {
    Engine::Statics::ResetAll();
    fs::remove_all(folder);
  }

  fs::path folder;
  SaveSystem* system = nullptr;
  std::size_t bytes = 0;
};

void Report(benchmark::State& state, const World& world, std::size_t allocationsBefore) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(world.bytes));
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - allocationsBefore),
                                                benchmark::Counter::kAvgIterations);
  state.counters["file_bytes"] = static_cast<double>(world.bytes);
}

void BM_SaveAll(benchmark::State& state) {
  World world;
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) world.system->SaveAll();
  Report(state, world, before);
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond);

void BM_LoadAll(benchmark::State& state) {
  World world;
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) world.system->LoadAll();
  Report(state, world, before);
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond);

// SaveAll without the files: most of SaveAll's time is the durable
// replacement of each file (write, fsync, rename, fsync of the folder).
void BM_SerializeOnly(benchmark::State& state) {
  World world;
  std::vector<std::uint8_t> out;
  auto& serializer = Tarnwick::Saving::Runtime::SaveSystemCore::Serializer();
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    for (const auto& save : world.system->_saves) serializer.Serialize(save->SerializeWithoutType(), out);
  }
  Report(state, world, before);
}
BENCHMARK(BM_SerializeOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
