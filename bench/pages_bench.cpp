// Speed of the Feats and Spells pages with the core rules world, offscreen: a
// refresh of a 20th-level wizard plus the repaint of the shown page (goal:
// under 4 ms each).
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
#include "ui/FrmMain.h"
#include "ui/PageSpells.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

namespace {
bool haveCoreRules = false;

// A 20th-level wizard with a few feats and known spells, on `page`.
bool MakeWizard(TMain& w, TPageId page) {
  TBaseClass* wizard = World().FindClass("Wizard");
  if (!wizard) return false;
  w.Character->BaseEffects.Abilities.Intelligence = 18;
  w.Character->AddClass(wizard)->SetLevel(20);
  w.RefreshClassSelector();
  for (const char* feat : {"Alertness", "Toughness", "Iron Will"})
    if (TBaseFeat* f = World().FindFeat(feat)) w.Character->LearnFeat(f, "");
  int known = 0;
  for (TBaseSpell* spell : World().Spells) {
    if (!CanCastWith(*spell, *w.ConfiguredClass)) continue;
    w.Character->AddSpell(wizard, spell, SpellLevelFor(*spell, *w.ConfiguredClass));
    if (++known == 30) break;
  }
  w.RefreshCharacter();
  w.ShowPage(page);
  if (page == TPageId::Spells) {
    // The longest list of choices: 1st-level spells.
    auto* spells = static_cast<TSpellsPage*>(w.Page(TPageId::Spells));
    spells->SpellLevelSelector->setCurrentIndex(1);
    spells->SpellLevelSelectorChange();
  }
  QCoreApplication::processEvents();
  return w.Character->CharacterLevel() >= 20;
}

void RefreshAndRepaint(benchmark::State& state, TPageId shown) {
  if (!haveCoreRules) {
    state.SkipWithError("core rules world not built");
    return;
  }
  TMain w;
  w.show();
  QCoreApplication::processEvents();
  if (!MakeWizard(w, shown)) {
    state.SkipWithError("no wizard in the core rules world");
    return;
  }
  QWidget* page = w.Pages->currentWidget();
  for (auto _ : state) {
    w.RefreshCharacter();
    page->repaint();
  }
  w.Character->MarkSaved();  // closes without the save question
}

void BM_FeatsPageRefresh(benchmark::State& state) { RefreshAndRepaint(state, TPageId::Feats); }
BENCHMARK(BM_FeatsPageRefresh)->Unit(benchmark::kMillisecond);

void BM_SpellsPageRefresh(benchmark::State& state) { RefreshAndRepaint(state, TPageId::Spells); }
BENCHMARK(BM_SpellsPageRefresh)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, haveCoreRules); }
