// The typeset sheet of a 20th-level wizard who knows every wizard spell of
// the core rules: gathering the values, laying out the pages, and the whole
// PDF written to a file.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QSizeF>
#include <filesystem>

#include "model/DNDRandom.h"
#include "print/PrintCharacters.h"
#include "print/TypesetSheet.h"
#include "sheet/DNDSheetValues.h"
#include "support/RecordingUserInterface.h"

namespace {

struct TArchmage {
  TArchmage() {
    SeedRandom(3);
    std::string error;
    Loaded = printtest::LoadJsonCharacter(printtest::DataFile("archmage.json"), character, error) &&
             printtest::LearnEverySpell(character, "Wizard") > 300 && PrepareCharacterSheet(character);
    if (Loaded) values = GatherSheetValues(character);
  }
  RecordingUserInterface ui;
  TCharacter character;
  TSheetValues values;
  bool Loaded = false;
};

TArchmage& Archmage() {
  static TArchmage archmage;
  return archmage;
}

bool Ready(benchmark::State& state) {
  if (Archmage().Loaded) return true;
  state.SkipWithError("the core rules world or the archmage could not be loaded");
  return false;
}

// Reading every value of the prepared character.
void BM_GatherSheetValues(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(GatherSheetValues(Archmage().character));
}
BENCHMARK(BM_GatherSheetValues)->Unit(benchmark::kMillisecond);

// Laying the typeset pages out: measuring, wrapping, flowing the spell columns.
void BM_LayOutTypesetSheet(benchmark::State& state) {
  if (!Ready(state)) return;
  const QSizeF area = SheetPageSize(TSheetPaper::A4).size(QPageSize::Point) -
                      QSizeF(SheetMargins().left() + SheetMargins().right(),
                             SheetMargins().top() + SheetMargins().bottom());
  for (auto _ : state) {
    TTypesetSheet sheet(Archmage().values, area);
    benchmark::DoNotOptimize(sheet.PageCount());
  }
}
BENCHMARK(BM_LayOutTypesetSheet)->Unit(benchmark::kMillisecond);

// The whole PDF: preparing the character, gathering, layout, painting every
// page with the embedded font, and writing the file through its temporary.
void BM_WriteSheetPdf(benchmark::State& state) {
  if (!Ready(state)) return;
  const QString path = QString::fromStdString(
      (std::filesystem::temp_directory_path() / "tamsholt-print-bench.pdf").string());
  int pages = 0;
  for (auto _ : state) {
    PrepareCharacterSheet(Archmage().character);
    QString error;
    if (!WriteCharacterSheetPdf(GatherSheetValues(Archmage().character), path, TSheetPaper::A4, error)) {
      state.SkipWithError("the PDF could not be written");
      break;
    }
  }
  pages = TTypesetSheet(Archmage().values, QSizeF(523, 770)).PageCount();
  state.counters["pages"] = pages;
  std::filesystem::remove(path.toStdString());
}
BENCHMARK(BM_WriteSheetPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
