// The program's start as a process of its own, up to its first painted
// window (tamsholt3e nosplash --quit-shown says when), against a plain Qt program
// with a main window of the same size and menus (startup_plain_window), run
// alternately, with the core rules made N times as large as the last world.
// Settings and folders are in a temporary directory; offscreen platform.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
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

// `program` with `args`, with the settings and data folders of the temporary
// home, timed to the line "shown" on its standard output (its first painted
// window; the taking down of a large world at its end is no part of a start).
// Spawned, not forked: a fork would first copy the page tables of this
// process, which holds the large worlds it made.
TRun Start(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> variables = {
      "QT_QPA_PLATFORM=offscreen",
      "XDG_CONFIG_HOME=" + home->filePath(QStringLiteral("config")).toStdString(),
      "XDG_DATA_HOME=" + home->filePath(QStringLiteral("data")).toStdString()};
  for (char** e = environ; *e; ++e) {
    const std::string variable = *e;
    const std::string name = variable.substr(0, variable.find('='));
    if (name != "QT_QPA_PLATFORM" && name != "XDG_CONFIG_HOME" && name != "XDG_DATA_HOME")
      variables.push_back(variable);
  }
  std::vector<char*> envp;
  for (const std::string& v : variables) envp.push_back(const_cast<char*>(v.c_str()));
  envp.push_back(nullptr);
  TRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string said;
  char c = 0;
  while (spawned == 0 && said.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1) said += c;
  const auto shown = std::chrono::steady_clock::now();
  while (spawned == 0 && ::read(out[0], &c, 1) == 1) {
  }
  ::close(out[0]);
  int status = 0;
  if (spawned != 0 || ::waitpid(pid, &status, 0) != pid) return run;
  run.Seconds = std::chrono::duration<double>(shown - start).count();
  run.Status = WIFEXITED(status) && said == "shown\n" ? WEXITSTATUS(status) : -1;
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
