// The command-line tool on worlds from none to 64 times the core rules, each
// run as its own process: peak memory of `world info` beyond that of an
// empty world, per byte of the file, and `world check` against `world info`.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "ScaledWorld.h"
#include "support/RecordingUserInterface.h"

namespace {

struct TRun {
  double Seconds = 0;
  double PeakBytes = 0;
  int Status = -1;
};

// The tool with these arguments, its output thrown away. Started by
// /usr/bin/time, whose report of its child's peak is not raised by this
// process's own (a child's peak starts from its parent's at fork).
TRun RunTool(const std::vector<std::string>& args) {
  const std::string time = "/usr/bin/time";
  // Another build's tool may be measured against this one's.
  const char* other = std::getenv("TAMSHOLT_CLI");
  const std::string tool = other ? other : std::string(TEST_BIN_DIR) + "/tamsholt3e-cli";
  const std::string report = (scaled_world::Folder() / "peak.txt").string();
  std::vector<std::string> all = {time, "-f", "%M", "-o", report, tool};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(time.c_str(), argv.data());
    ::_exit(127);
  }
  TRun run;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return run;
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream in(report);
  double kilobytes = 0;
  // "Command exited with non-zero status N" comes first when it did.
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) kilobytes = std::stod(line);
  run.PeakBytes = kilobytes * 1024;
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Peak memory of `world info` beyond an empty world, per byte of the file.
void BM_WorldInfoMemory(benchmark::State& state) {
  RecordingUserInterface ui;
  const std::string empty = scaled_world::File(0);
  const std::string path = scaled_world::File(static_cast<int>(state.range(0)));
  const double bytes = static_cast<double>(std::filesystem::file_size(path));
  double worst = 0;
  for (auto _ : state) {
    const TRun base = RunTool({"world", "info", empty});
    const TRun run = RunTool({"world", "info", path});
    if (run.Status != 0 || base.Status != 0) state.SkipWithError("world info failed");
    state.SetIterationTime(run.Seconds);
    worst = std::max(worst, (run.PeakBytes - base.PeakBytes) / bytes);
  }
  state.counters["file_bytes"] = bytes;
  state.counters["peak_bytes_per_file_byte"] = worst;
}
BENCHMARK(BM_WorldInfoMemory)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);

// `world check` against `world info` on the same file, run alternately.
void BM_WorldCheckOverInfo(benchmark::State& state) {
  RecordingUserInterface ui;
  const std::string path = scaled_world::File(static_cast<int>(state.range(0)));
  double info = 0, check = 0;
  for (auto _ : state) {
    const TRun i = RunTool({"world", "info", path});
    const TRun c = RunTool({"world", "check", path});
    if (i.Status != 0 || c.Status < 0) state.SkipWithError("the tool failed");
    info += i.Seconds;
    check += c.Seconds;
    state.SetIterationTime(c.Seconds);
  }
  state.counters["info_ms"] = 1000 * info / static_cast<double>(state.iterations());
  state.counters["check_over_info"] = check / info;
}
BENCHMARK(BM_WorldCheckOverInfo)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  scaled_world::RemoveAll();
  return 0;
}
