// The save system's two heavy passes over 100 key/value saves of 100 entries
// each, each beside a reference doing the same file work on the same bytes
// in the same run:
//
// - SavePass: SaveAll (serialize and durably replace every file, one folder
//   sync for the pass) beside writing the bytes SaveAll writes, each file
//   through the same atomic replacement, with one folder sync.
// - LoadPass: LoadAll (read and rebuild every save) beside reading the same
//   files into a buffer.
// - BackgroundSavePass: the game thread's part of an autosave beside SaveAll.
// - SerializeOnly, DeserializeOnly: the entries to bytes and back in memory,
//   without the files (allocations per entry only).
//
// Within an iteration the two take turns going first. Times are real time
// (the save pass waits on fsync); "ratio" is the pass over its reference,
// "allocs_per_entry" counts the pass's heap allocations (malloc level) per
// saved entry.

#include <benchmark/benchmark.h>

#include <chrono>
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
using Clock = std::chrono::steady_clock;
using Tarnwick::Saving::Runtime::AdaptableSave;
using Tarnwick::Saving::Runtime::SaveableBase;
using Tarnwick::Saving::Runtime::SaveID;
using Tarnwick::Saving::Runtime::SaveSystem;

class BenchSave final : public AdaptableSave {
  ENGINE_OBJECT(BenchSave, AdaptableSave)
 public:
  void LoadDefault() override { _runtimeData.Clear(); }
  std::vector<Entry> Serialize() override { return _runtimeData.ToSave(); }
  void Deserialize(std::vector<Entry> file) override { _runtimeData.FromSave(std::move(file)); }
  RuntimeData& data() { return _runtimeData; }
};
ENGINE_REGISTER(BenchSave, "Bench.BenchSave", "Bench")

constexpr int kSaves = 100;
constexpr int kEntries = 100;

// A world with the save system started over a fresh data folder, every save
// filled with a mix of the values games keep: numbers, flags, texts, arrays.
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
    const fs::path slot = system->CurrentSavePath();
    for (const auto& file : fs::directory_iterator(slot)) {
      files.push_back(file.path());
      contents.push_back(Engine::ReadFile(file.path()));
      bytes += contents.back().size();
    }
    // The reference writes into a folder of its own on the same disk.
    reference = folder / "reference";
    fs::create_directories(reference);
    for (const fs::path& file : files) copies.push_back(reference / file.filename());
  }
  ~World() {
    Engine::Statics::ResetAll();
    fs::remove_all(folder);
  }

  fs::path folder;
  fs::path reference;
  SaveSystem* system = nullptr;
  std::vector<fs::path> files;
  std::vector<fs::path> copies;
  std::vector<std::string> contents;
  std::size_t bytes = 0;
};

// Runs the pass and its reference once each, in turn, and adds their times.
template <typename Pass, typename Reference>
void Alternate(std::int64_t round, Pass&& pass, Reference&& reference, Clock::duration& inPass,
               Clock::duration& inReference, std::size_t& allocations) {
  const auto timePass = [&] {
    const std::size_t before = Bench::AllocationCount();
    const auto start = Clock::now();
    pass();
    inPass += Clock::now() - start;
    allocations += Bench::AllocationCount() - before;
  };
  const auto timeReference = [&] {
    const auto start = Clock::now();
    reference();
    inReference += Clock::now() - start;
  };
  if (round % 2 == 0) {
    timePass();
    timeReference();
  } else {
    timeReference();
    timePass();
  }
}

void Report(benchmark::State& state, const World& world, Clock::duration inPass, Clock::duration inReference,
            std::size_t allocations) {
  const double n = static_cast<double>(state.iterations());
  const auto ms = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
  state.counters["pass_ms"] = ms(inPass);
  state.counters["reference_ms"] = ms(inReference);
  state.counters["ratio"] = ms(inPass) / ms(inReference);
  state.counters["allocs_per_entry"] = static_cast<double>(allocations) / n / (kSaves * kEntries);
  state.counters["file_bytes"] = static_cast<double>(world.bytes);
}

void BM_SavePass(benchmark::State& state) {
  World world;
  Clock::duration inPass{}, inReference{};
  std::size_t allocations = 0;
  std::int64_t round = 0;
  for (auto _ : state) {
    Alternate(
        round++, [&] { world.system->SaveAll(); },
        [&] {
          for (std::size_t i = 0; i < world.copies.size(); ++i) {
            Engine::WriteFileAtomically(world.copies[i], world.contents[i], Engine::FolderSync::Later);
          }
          Engine::SyncFolder(world.reference, "the reference folder");
        },
        inPass, inReference, allocations);
  }
  Report(state, world, inPass, inReference, allocations);
}
BENCHMARK(BM_SavePass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadPass(benchmark::State& state) {
  World world;
  Clock::duration inPass{}, inReference{};
  std::size_t allocations = 0;
  std::int64_t round = 0;
  std::vector<std::uint8_t> buffer;
  for (auto _ : state) {
    Alternate(
        round++, [&] { world.system->LoadAll(); },
        [&] {
          for (const fs::path& file : world.files) {
            Engine::ReadFileInto(file, buffer);
            benchmark::DoNotOptimize(buffer.data());
          }
        },
        inPass, inReference, allocations);
  }
  Report(state, world, inPass, inReference, allocations);
}
BENCHMARK(BM_LoadPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// What an autosave costs the game thread: SaveAllInBackground (serialize,
// hand over) beside SaveAll doing the same pass with its file work and fsyncs
// in line. "writer_ms" is the wait for the writer thread to finish the pass
// afterwards, untimed in the pass itself.
void BM_BackgroundSavePass(benchmark::State& state) {
  World world;
  Clock::duration inPass{}, inReference{}, inWriter{};
  std::size_t allocations = 0;
  std::int64_t round = 0;
  // The writer is done before the reference runs, so SaveAll never waits on it.
  const auto background = [&] {
    const std::size_t before = Bench::AllocationCount();
    const auto start = Clock::now();
    world.system->SaveAllInBackground();
    const auto handedOver = Clock::now();
    inPass += handedOver - start;
    allocations += Bench::AllocationCount() - before;
    world.system->WaitForWrites();
    inWriter += Clock::now() - handedOver;
  };
  const auto inLine = [&] {
    const auto start = Clock::now();
    world.system->SaveAll();
    inReference += Clock::now() - start;
  };
  for (auto _ : state) {
    if (round++ % 2 == 0) {
      background();
      inLine();
    } else {
      inLine();
      background();
    }
  }
  Report(state, world, inPass, inReference, allocations);
  state.counters["writer_ms"] =
      std::chrono::duration<double, std::milli>(inWriter).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BackgroundSavePass)->Unit(benchmark::kMillisecond)->UseRealTime();

// SaveAll's serializing alone, without the files.
void BM_SerializeOnly(benchmark::State& state) {
  World world;
  std::vector<std::uint8_t> out;
  auto& serializer = Tarnwick::Saving::Runtime::SaveSystemCore::Serializer();
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    for (const auto& save : world.system->_saves) {
      serializer.SerializeEntries(static_cast<BenchSave*>(save.Get())->Serialize(), out);
    }
  }
  state.counters["allocs_per_entry"] =
      static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations()) /
      (kSaves * kEntries);
}
BENCHMARK(BM_SerializeOnly)->Unit(benchmark::kMillisecond);

// LoadAll's reading alone: the bytes (already in memory) into the saves.
void BM_DeserializeOnly(benchmark::State& state) {
  World world;
  auto& serializer = Tarnwick::Saving::Runtime::SaveSystemCore::Serializer();
  std::vector<std::vector<std::uint8_t>> files;
  std::vector<BenchSave*> saves;
  for (std::size_t i = 0; i < world.files.size(); ++i) {
    SaveableBase* save = nullptr;
    for (const auto& candidate : world.system->_saves) {
      if (candidate->ID() + ".save" == world.files[i].filename().string()) save = candidate.Get();
    }
    if (!save) continue;
    saves.push_back(static_cast<BenchSave*>(save));
    files.emplace_back(world.contents[i].begin(), world.contents[i].end());
  }
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::vector<AdaptableSave::Entry> entries;
      serializer.DeserializeEntriesInto(files[i], entries);
      saves[i]->Deserialize(std::move(entries));
    }
  }
  state.counters["allocs_per_entry"] =
      static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations()) /
      (kSaves * kEntries);
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_DeserializeOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
