// The program's start as a process of its own, up to its first painted
// window (tamsholt3e nosplash --quit-shown), against a plain Qt program
// with a main window of the same size and menus (startup_plain_window), run
// alternately, with the core rules made N times as large as the last world.
// Settings and folders are in a temporary directory; offscreen platform.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScaledWorld.h"
#include "support/RecordingUserInterface.h"

namespace {

QTemporaryDir* home = nullptr;

struct TRun {
  double Seconds = 0;
  int Status = -1;
};

// `program` with `args`, its output thrown away, with the settings and data
// folders of the temporary home.
TRun Start(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string config = home->filePath(QStringLiteral("config")).toStdString();
  const std::string data = home->filePath(QStringLiteral("data")).toStdString();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  TRun run;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return run;
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Program() {
  // Another build's program may be measured against the same files.
  const char* other = std::getenv("TAMSHOLT_PROGRAM");
  return other ? other : std::string(TEST_BIN_DIR) + "/tamsholt3e";
}

std::string PlainProgram() { return std::string(TEST_BIN_DIR) + "/startup_plain_window"; }

// The main window started with the core rules made N times as large as its
// last world, against the plain program, alternately; gives `over_plain`.
void BM_ProcessStartOverPlainProgram(benchmark::State& state) {
  {
    QSettings settings(home->filePath(QStringLiteral("config/Tamsholt3e.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("lastcampaign"),
                      QString::fromStdString(scaled_world::File(static_cast<int>(state.range(0)))));
  }
  const std::vector<std::string> args = {"nosplash", "--quit-shown"};
  // Once each first: the libraries and the world come from the disk cache after that.
  if (Start(PlainProgram(), {}).Status != 0 || Start(Program(), args).Status != 0) {
    state.SkipWithError("a program did not start and end");
    return;
  }
  double plain = 0, window = 0;
  for (auto _ : state) {
    const TRun p = Start(PlainProgram(), {});
    const TRun w = Start(Program(), args);
    if (p.Status != 0 || w.Status != 0) state.SkipWithError("a program did not start and end");
    plain += p.Seconds;
    window += w.Seconds;
    state.SetIterationTime(w.Seconds);
  }
  state.counters["plain_ms"] = 1000 * plain / static_cast<double>(state.iterations());
  state.counters["over_plain"] = window / plain;
}
BENCHMARK(BM_ProcessStartOverPlainProgram)->Arg(1)->Arg(64)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The scaled worlds report nothing while they are made.
  RecordingUserInterface ui;
  QTemporaryDir dir;
  home = &dir;
  QDir(dir.path()).mkpath(QStringLiteral("config"));
  QDir(dir.path()).mkpath(QStringLiteral("data"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  scaled_world::RemoveAll();
  return 0;
}
