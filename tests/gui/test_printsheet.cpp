// The printed sheet from the main window: Print through the print dialog,
// Export PDF through the save dialog, the print preview with its zoom, pages
// and paper; each refused like the text export while the character has no
// class. The PDFs are read back with poppler's pdfinfo and pdftotext.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QToolButton>

#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/FrmPrintPreview.h"
#include "ui/kit/Dialogs.h"

namespace {

// Hands back what the program wrote to standard output. A program that does not start, or is still
// running after 20 seconds, gives an empty string, so a missing tool shows up as a failed
// comparison in the caller instead of a test that hangs.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(20000)) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Picks the number out of pdfinfo's "Pages:" line, so "Pages:          2" gives 2. Without such a
// line the answer is 0, which cannot pass for the two pages the tests expect.
int PageCount(const QString& pdf) {
  const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
  const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Keeps the size as pdfinfo words it: "Page size:      612 x 792 pts (letter)" gives "612 x 792".
// If nothing matches, the captured text is empty.
QString PageSize(const QString& pdf) {
  const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
  const auto match = QRegularExpression(QStringLiteral("Page size:\\s+(\\S+ x \\S+) pts")).match(info);
  return match.captured(1);
}

QString PdfText(const QString& pdf) {
  // The final "-" sends the text to standard output, where Run collects it, instead of into a file
  // beside the PDF.
  return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The fighter of the print tests as a character file of the program folder.
QString FighterFile() {
  const QString file = GuiTestPath(QStringLiteral("characters/brunhild.tc3"));
  // A file already there is reused as it is; otherwise it is built from the JSON and saved.
  if (QFile::exists(file)) return file;
  TCharacter c;
  c.CampaignsFolder = GuiTestPath(QStringLiteral("campaigns")).toStdString();
  std::string error;
  // A failed load and a failed save both answer with an empty name, which the caller has to check
  // or pass on to an open that is verified.
  if (!LoadCharacterInput(TAMSHOLT_SOURCE_DIR "/tests/print/data/fighter.json", c, error)) return QString();
  return c.SaveToFile(file.toStdString()) ? file : QString();
}

}  // namespace

// Each test builds its own main window and prepares the answer of the next dialog before it
// triggers an action, because the action runs through the dialog to its end within that call.
// Afterwards the test looks at the recorded messages and at the PDF on disk.
class PrintTest : public TGuiTest {
  Q_OBJECT

private slots:
  void refusedWithoutAClassLikeTheTextExport() {
    TMain w;
    w.show();
    QVERIFY(w.Character->Classes.Empty());
    w.Export1->trigger();
    // The text export's own message is the yardstick for the three actions below. The list is then
    // emptied so that it holds nothing but their refusals.
    const QString refusal = Dialogs::Shown().last();
    QVERIFY(refusal.startsWith(QStringLiteral("I refuse to generate a peasant!")));
    Dialogs::Shown().clear();
    // Each is refused with the same message; no dialog or window opens.
    const QString pdf = GuiTestPath(QStringLiteral("charactersheets/peasant.pdf"));
    // Both dialogs have an answer waiting, so an action that got past the refusal would write the
    // file, and the last check would notice.
    Dialogs::SetNextPrintFile(pdf);
    Dialogs::SetNextFileName(pdf);
    for (QAction* action : {w.Print1, w.ExportPdf1, w.PrintPreview1}) action->trigger();
    // Comparing whole lists checks the number of messages too: one for each action.
    QCOMPARE(Dialogs::Shown(), (QStringList{refusal, refusal, refusal}));
    QCOMPARE(Dialogs::LastFileDialogDir(), QString());
    QVERIFY(w.findChild<TPrintPreview*>() == nullptr);
    QVERIFY(!QFile::exists(pdf));
  }

  void menuOffersTheThreeItems() {
    TMain w;
    QStringList texts;
    // The texts are compared whole, so an ampersand for a mnemonic in one of these entries would
    // make the test fail.
    for (QAction* a : w.menuBar()->actions().first()->menu()->actions()) texts << a->text();
    for (const char* item : {"Export PDF...", "Print Preview...", "Print..."})
      QVERIFY2(texts.contains(QString::fromLatin1(item)), item);
    QVERIFY(w.PrintPreview1->isVisible());
    QVERIFY(w.PrintPreview1->isEnabled());
    QCOMPARE(w.Print1->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  }

  void printGoesThroughThePrintDialog() {
    TMain w;
    w.show();
    const QString file = FighterFile();
    QVERIFY(!file.isEmpty());
    QVERIFY(w.OpenCharacterFile(file));
    // Noted after opening and before printing, so the later comparison concerns printing alone,
    // whatever state the opening left.
    const bool modified = w.Character->Modified();
    const QString pdf = GuiTestPath(QStringLiteral("charactersheets/printed.pdf"));
    Dialogs::SetNextPrintFile(pdf);
    // Goes through the shortcut rather than the action, so the key binding is tested along with
    // the printing.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(PageCount(pdf), 2);
    const QString text = PdfText(pdf);
    // A value is found only when pdftotext puts all its words on one line with single spaces.
    for (const char* value : {"Brunhild Ironfist", "1 Fighter", "Longsword", "Weapon Focus (Longsword)",
                              "Power Attack", "Scale mail", "Shield, large, wooden"})
      QVERIFY2(text.contains(QString::fromLatin1(value)), value);
    QCOMPARE(w.Character->Modified(), modified);  // printing changes nothing
    // A cancelled print dialog prints nothing.
    QFile::remove(pdf);
    // A null file name plays the cancelled dialog. The first print was removed before this, or its
    // file would still be there and the check could not tell the two runs apart.
    Dialogs::SetNextPrintFile(QString());
    w.Print1->trigger();
    QVERIFY(!QFile::exists(pdf));
  }

  void exportPdfAsksForTheFileInTheSheetsFolder() {
    TMain w;
    w.show();
    QVERIFY(w.OpenCharacterFile(FighterFile()));
    const QString pdf = GuiTestPath(QStringLiteral("charactersheets/brunhild.pdf"));
    // Removed first, so that the file found later must come from this export.
    QFile::remove(pdf);
    Dialogs::SetNextFileName(GuiTestPath(QStringLiteral("charactersheets/brunhild")));  // extension added
    w.ExportPdf1->trigger();
    // The proposed name is made from the character's name, not from the name of its file,
    // brunhild.tc3.
    QCOMPARE(Dialogs::LastFileDialogDir(), GuiTestPath(QStringLiteral("charactersheets/Brunhild Ironfist.pdf")));
    QCOMPARE(Dialogs::LastFileDialogFilter(), QStringLiteral("PDF document(*.pdf)"));
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(PageCount(pdf), 2);
    QVERIFY(PdfText(pdf).contains(QStringLiteral("Brunhild Ironfist")));
    // A folder that does not exist cannot take it.
    const QString bad = GuiTestPath(QStringLiteral("no-such-folder/x.pdf"));
    Dialogs::SetNextFileName(bad);
    w.ExportPdf1->trigger();
    // The message ends with the path just as it was chosen.
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Unable to save ") + bad);
  }

  void previewPagesZoomsAndPrints() {
    TMain w;
    w.show();
    QVERIFY(w.OpenCharacterFile(FighterFile()));
    w.PrintPreview1->trigger();
    // The preview is found as a child of the main window, the same lookup that has to come back
    // empty when the character is refused.
    TPrintPreview* preview = w.findChild<TPrintPreview*>();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    // Pages count from 1, so the first page is 1 and the last equals the page count.
    QCOMPARE(preview->PageCount(), 2);
    QCOMPARE(preview->CurrentPage(), 1);
    QCOMPARE(preview->PageLabel->text(), QStringLiteral("Page 1 of 2"));
    QTest::mouseClick(preview->NextPageBtn, Qt::LeftButton);
    QCOMPARE(preview->CurrentPage(), 2);
    QCOMPARE(preview->PageLabel->text(), QStringLiteral("Page 2 of 2"));
    QTest::mouseClick(preview->NextPageBtn, Qt::LeftButton);  // no page after the last
    QCOMPARE(preview->CurrentPage(), 2);
    QTest::mouseClick(preview->PreviousPageBtn, Qt::LeftButton);
    QCOMPARE(preview->CurrentPage(), 1);
    QTest::mouseClick(preview->LastPageBtn, Qt::LeftButton);
    QCOMPARE(preview->CurrentPage(), 2);
    QTest::mouseClick(preview->FirstPageBtn, Qt::LeftButton);
    QCOMPARE(preview->CurrentPage(), 1);

    QTest::mouseClick(preview->FitWidthBtn, Qt::LeftButton);
    // The fitted zoom depends on the width of the window, so it serves as the reference and no
    // fixed factor is expected.
    const qreal fitted = preview->ZoomFactor();
    QTest::mouseClick(preview->ZoomInBtn, Qt::LeftButton);
    QVERIFY(preview->ZoomFactor() > fitted);
    QTest::mouseClick(preview->ZoomOutBtn, Qt::LeftButton);
    // One step out may do no more than undo the step in; the second has to bring the zoom below
    // the fitted one.
    QTest::mouseClick(preview->ZoomOutBtn, Qt::LeftButton);
    QVERIFY(preview->ZoomFactor() < fitted);

    // On Letter, and printed from the preview.
    preview->PaperSelector->setCurrentIndex(1);
    QCOMPARE(preview->PageCount(), 2);
    const QString pdf = GuiTestPath(QStringLiteral("charactersheets/preview.pdf"));
    Dialogs::SetNextPrintFile(pdf);
    QTest::mouseClick(preview->PrintBtn, Qt::LeftButton);
    QCOMPARE(PageCount(pdf), 2);
    // In points, 72 to the inch, 612 x 792 is 8.5 by 11 inches, which is Letter: the print takes
    // over the paper chosen in the preview.
    QCOMPARE(PageSize(pdf), QStringLiteral("612 x 792"));
    QVERIFY(PdfText(pdf).contains(QStringLiteral("Brunhild Ironfist")));
    preview->close();
  }
};

int main(int argc, char** argv) { return RunGuiTest<PrintTest>(argc, argv); }

#include "test_printsheet.moc"
