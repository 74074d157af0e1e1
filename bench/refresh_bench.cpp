// Speed of the main window with the core rules world, offscreen: one full
// refresh of a 20th-level multiclass character (one frame: under 16 ms), the
// refresh together with the repaint of the shown page, which is what a user
// waits for after a click (under 4 ms), start-up to the first shown window
// (under 300 ms), and start-up against a plain window of the same size with
// the core rules and with a world 64 times as large.
#include <benchmark/benchmark.h>

#include <chrono>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "ScaledWorld.h"
#include "WindowBenchMain.h"
#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "ui/FrmMain.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

namespace {
bool haveCoreRules = false;

// Ten levels in each of the first two classes that allow them.
bool MakeTwentiethLevelMulticlass(TMain& w) {
  int added = 0;
  for (TBaseClass* c : World().Classes) {
    if (c->MaxLevels < 10) continue;
    w.Character->AddClass(c)->SetLevel(10);
    if (++added == 2) break;
  }
  w.RefreshClassSelector();
  w.RefreshCharacter();
  return added == 2 && w.Character->CharacterLevel() >= 20;
}

void BM_RefreshCharacter(benchmark::State& state) {
  if (!haveCoreRules) {
    state.SkipWithError("core rules world not built");
    return;
  }
  TMain w;
  w.show();
  QCoreApplication::processEvents();
  if (!MakeTwentiethLevelMulticlass(w)) {
    state.SkipWithError("the core rules world has fewer than two classes of ten levels");
    return;
  }
  for (auto _ : state) {
    w.RefreshCharacter();
    benchmark::DoNotOptimize(w.windowTitle());
  }
  w.Character->MarkSaved();  // closes without the save question
}
BENCHMARK(BM_RefreshCharacter)->Unit(benchmark::kMillisecond);

// The refresh, then the shown page painted: pending paint requests first,
// then the whole page with its lists, as after a click. Argument: the page.
void BM_RefreshAndRepaintShownPage(benchmark::State& state) {
  if (!haveCoreRules) {
    state.SkipWithError("core rules world not built");
    return;
  }
  TMain w;
  w.show();
  QCoreApplication::processEvents();
  if (!MakeTwentiethLevelMulticlass(w)) {
    state.SkipWithError("the core rules world has fewer than two classes of ten levels");
    return;
  }
  w.ShowPage(TPageId(state.range(0)));
  QWidget* page = w.Pages->currentWidget();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    w.RefreshCharacter();
    QCoreApplication::sendPostedEvents();
    page->repaint();
  }
  w.Character->MarkSaved();
}
BENCHMARK(BM_RefreshAndRepaintShownPage)->Arg(0)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstShownWindow(benchmark::State& state) {
  if (!haveCoreRules) {
    state.SkipWithError("core rules world not built");
    return;
  }
  for (auto _ : state) {
    TMain w;
    w.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(w.isVisible());
    w.Character->MarkSaved();
  }
}
BENCHMARK(BM_StartUpToFirstShownWindow)->Unit(benchmark::kMillisecond);

// A plain window of the main window's size, with its menus and nothing in it,
// made, shown and painted once: the floor of any window's start.
double StartPlainWindow(const QSize& size, const QStringList& menus) {
  const auto start = std::chrono::steady_clock::now();
  {
    QMainWindow plain;
    for (const QString& title : menus) plain.menuBar()->addMenu(title);
    plain.setCentralWidget(new QWidget);
    plain.resize(size);
    plain.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(plain.isVisible());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The main window started with the core rules made N times as large as its
// last world, against the plain window of the same size, alternately in one
// run; gives `over_plain`.
void BM_StartUpOverPlainWindow(benchmark::State& state) {
  if (!haveCoreRules) {
    state.SkipWithError("core rules world not built");
    return;
  }
  const int factor = static_cast<int>(state.range(0));
  QSettings settings(QStringLiteral("Tamsholt3e"));
  settings.setValue(QStringLiteral("lastcampaign"),
                    QString::fromStdString(scaled_world::File(factor)));
  QSize size;
  QStringList menus;
  {
    TMain probe;
    size = probe.size();
    for (QAction* a : probe.menuBar()->actions()) menus << a->text();
    probe.Character->MarkSaved();
  }
  double plain = 0, window = 0;
  for (auto _ : state) {
    plain += StartPlainWindow(size, menus);
    const auto start = std::chrono::steady_clock::now();
    {
      TMain w;
      w.show();
      QCoreApplication::processEvents();
      benchmark::DoNotOptimize(w.isVisible());
      state.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      w.Character->MarkSaved();
    }
    window += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  settings.remove(QStringLiteral("lastcampaign"));
  state.counters["plain_ms"] = 1000 * plain / static_cast<double>(state.iterations());
  state.counters["over_plain"] = window / plain;
}
// Every world load keeps its objects until the program ends: few runs of the large one.
BENCHMARK(BM_StartUpOverPlainWindow)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpOverPlainWindow)->Arg(64)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  const int status = RunWindowBenchmarks(argc, argv, haveCoreRules);
  scaled_world::RemoveAll();
  return status;
}
