// The printed sheet of the main window: print, print preview and the PDF
// export, all of the typeset sheet.
#include <QDesktopServices>
#include <QDir>
#include <QPrinter>
#include <QUrl>
#include <exception>

#include "character/DNDCharacter.h"
#include "print/TypesetSheet.h"
#include "sheet/DNDOutput.h"
#include "sheet/DNDSheetValues.h"
#include "ui/FrmMain.h"
#include "ui/FrmPrintPreview.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"

namespace {
const QString PdfFilter = QStringLiteral("PDF document(*.pdf)");
}  // namespace

bool TMain::GatherSheet(TSheetValues& values) {
  PagesToCharacter();
  bool ready = false;
  {
    // Preparing the sheet recalculates; no refresh may show its half-built
    // totals, one follows it.
    TRefreshDeferral deferral(*this);
    try {
      // Refuses, as the text export does, without a race or a class.
      ready = PrepareCharacterSheet(*Character);
      if (ready) values = GatherSheetValues(*Character);
    } catch (const std::exception& e) {
      ready = false;
      Dialogs::Error(this, ToQt(e.what()));
    }
    RefreshCharacter();
  }
  return ready;
}

void TMain::Print1Click() {
  TSheetValues values;
  if (!GatherSheet(values)) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(SheetPageSize(DefaultSheetPaper()));
  printer.setDocName(ToQt(values.Name));
  if (!Dialogs::Print(this, printer)) return;
  if (!PrintCharacterSheet(values, printer))
    Dialogs::Error(this, QStringLiteral("Unable to print the character sheet"));
}

void TMain::PrintPreview1Click() {
  TSheetValues values;
  if (!GatherSheet(values)) return;
  auto* preview = new TPrintPreview(values, this);
  preview->setAttribute(Qt::WA_DeleteOnClose);
  preview->show();
}

void TMain::ExportPdf1Click() {
  TSheetValues values;
  if (!GatherSheet(values)) return;
  QString dir = SheetsFolder();
  std::string name = SheetFileName(values.Name);  // "Name.txt", the same name as the text sheet
  if (!name.empty()) {
    name.replace(name.size() - 4, 4, ".pdf");
    dir = QDir(dir).filePath(ToQt(name));
  }
  const QString file = WithExtension(
      Dialogs::SaveFileName(this, QStringLiteral("Export PDF Charactersheet"), dir, PdfFilter),
      QStringLiteral("pdf"));
  if (file.isEmpty()) return;
  QString error;
  if (!WriteCharacterSheetPdf(values, file, DefaultSheetPaper(), error)) {
    Dialogs::Error(this, QStringLiteral("Unable to save ") + file);
    return;
  }
  if (!Dialogs::TestMode()) QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
