// Speed of the main window with the core rules world, offscreen: one full
// refresh of a 20th-level multiclass character (one frame: under 16 ms), the
// refresh together with the repaint of the shown page, which is what a user
// waits for after a click (under 4 ms), and start-up to the first shown
// window (under 300 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>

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
}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, haveCoreRules); }
