// Memory a world file makes the program take, per byte of the file: the
// core rules world, and a small hostile world whose spell levels name tens
// of thousands of classes that have no entry of their own (refused once what
// its names make passes a small multiple of its size).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/DNDFile.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"

namespace {

// Resident bytes of the process ("VmRSS") or its peak since the last reset
// ("VmHWM").
std::size_t StatusBytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stoull(line.substr(prefix.size())) * 1024;
  return 0;
}

// Starts a new peak at the present resident size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string HostileWorldFile(int classes) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tamsholt-hostile-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(classes) + ".tw3"))
          .string();
  TWorld w;
  TBaseSpell* spell = w.FindOrCreateSpell("S");
  for (int i = 0; i < classes; ++i) {
    // Outside the class list, so the file names them only in the spell levels.
    auto* cls = NewCatalogueObject<TBaseClass>();
    cls->SetName(std::to_string(i));
    spell->Levels.Add(cls, "", 1);
  }
  std::string error;
  TDNDStream s;
  s.SetLookup(w);
  s.WriteString(TWorld::Magic);
  s.WriteVersion(1);
  w.SaveToStream(s);
  WriteFileSafely(path, s.Data(), error, false);
  return path;
}

// Loads the file into a new world on each iteration and reports the peak
// resident growth per byte of the file.
void MeasureLoad(benchmark::State& state, const std::string& path) {
  RecordingUserInterface ui;
  const std::size_t fileBytes = std::filesystem::file_size(path);
  double worst = 0;
  bool loaded = false;
  for (auto _ : state) {
    TWorld world;
    ResetPeak();
    const std::size_t before = StatusBytes("VmRSS");
    loaded = world.LoadFromFile(path);
    const std::size_t peak = StatusBytes("VmHWM");
    worst = std::max(worst, static_cast<double>(peak > before ? peak - before : 0) / fileBytes);
  }
  state.counters["file_bytes"] = static_cast<double>(fileBytes);
  state.counters["peak_bytes_per_file_byte"] = worst;
  state.counters["loaded"] = loaded ? 1 : 0;
}

void BM_CoreRulesWorldMemory(benchmark::State& state) {
  MeasureLoad(state, std::string(TEST_BIN_DIR) + "/campaigns/corerules.tw3");
}
BENCHMARK(BM_CoreRulesWorldMemory)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_HostileWorldMemory(benchmark::State& state) {
  const std::string path = HostileWorldFile(static_cast<int>(state.range(0)));
  MeasureLoad(state, path);
  std::remove(path.c_str());
}
// 60,000 names take about 1 MB of file.
BENCHMARK(BM_HostileWorldMemory)->Arg(60000)->Arg(240000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
