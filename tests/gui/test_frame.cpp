// The frame of the main window as a user meets it: opening refused files,
// the save question after a save, exporting, the keyboard, captions, the
// preview's place and the message icons.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/FrmSplashg.h"
#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/FrmPreview.h"
#include "ui/PageBase.h"
#include "ui/PageHistory.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

namespace {
// An edit field that claims every control key for itself, as a line edit does
// for Ctrl+E (end of line) under the X11 key bindings.
class TGreedyEdit : public QLineEdit {
public:
  using QLineEdit::QLineEdit;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();
      return true;
    }
    return QLineEdit::event(e);
  }
};

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A human fighter with Dexterity 14 on the core rules world: armour class 12.
void MakeFighter(TMain& w) {
  w.Character->SetRace(World().FindRace("Human"));
  w.Character->BaseEffects.Abilities.Dexterity = 14;
  w.Character->AddClass(World().FindClass("Fighter"));
  w.RefreshClassSelector();
  w.RefreshCharacter();
}
}  // namespace

class FrameTest : public TGuiTest {
  Q_OBJECT

public:
  FrameTest() : TGuiTest(77) {}

private slots:
  // A damaged or foreign file is refused and everything typed stays.
  void refusedOpenKeepsTheCharacterAndItsTexts() {
    const QString damaged = GuiTestPath(QStringLiteral("characters/damaged.tc3"));
    const QString foreign = GuiTestPath(QStringLiteral("characters/foreign.tc3"));
    WriteFile(damaged, QByteArray("\x1a\0\0\0TamsholtCharacterfilev1.00\x05\0", 32));
    WriteFile(foreign, QByteArray("a letter, not a character"));
    TMain w;
    w.show();
    MakeFighter(w);
    w.Character->SetName("Mira");
    w.RefreshCharacter();
    w.HistoryPage->HistoryTxt->setPlainText("Typed, not saved.");
    for (const QString& file : {damaged, foreign}) {
      Dialogs::ResetTestState();
      Dialogs::SetTestMode(true);
      Dialogs::SetNextAnswer(TAnswer::No);  // do not save first
      Dialogs::SetNextFileName(file);
      w.LoadCharacter1->trigger();
      QCOMPARE(Dialogs::Shown().first(),
               QStringLiteral("Do you want to save your character before opening another one?"));
      QCOMPARE(Dialogs::ShownIcons().size(), size_t(1));
      QCOMPARE(Dialogs::ShownIcons().back(), Dialogs::TIcon::Error);
      QCOMPARE(QString::fromStdString(w.Character->GetName()), QStringLiteral("Mira"));
      QCOMPARE(w.Character->Classes.Count(), 1);
      QCOMPARE(w.HistoryPage->HistoryTxt->toPlainText(), QStringLiteral("Typed, not saved."));
      QCOMPARE(w.BasePage->Name->text(), QStringLiteral("Mira"));
    }
    QVERIFY(Dialogs::Shown().contains(QStringLiteral("Not a valid Character file.")));
  }

  // Cancelling the question before an open keeps everything and opens nothing.
  void cancelledOpenQuestionOpensNothing() {
    TMain w;
    w.show();
    MakeFighter(w);
    Dialogs::SetNextAnswer(TAnswer::Cancel);
    w.LoadCharacter1->trigger();
    QCOMPARE(Dialogs::LastFileDialogDir(), QString());  // no file dialog came up
    QCOMPARE(w.Character->Classes.Count(), 1);
  }

  // Saved or just opened: closing asks nothing.
  void noSaveQuestionRightAfterSaveOrOpen() {
    const QString file = GuiTestPath(QStringLiteral("characters/mira.tc3"));
    {
      TMain w;
      w.show();
      MakeFighter(w);
      QVERIFY(w.Character->Modified());
      Dialogs::SetNextFileName(file);
      w.SaveAs1->trigger();
      QVERIFY(!w.Character->Modified());
      Dialogs::Shown().clear();
      QVERIFY(w.close());
      QVERIFY(!Dialogs::Shown().contains(
          QStringLiteral("Do you want to save your character before exiting?")));
    }
    TMain w;
    w.show();
    Dialogs::SetNextAnswer(TAnswer::No);
    Dialogs::SetNextFileName(file);
    w.LoadCharacter1->trigger();
    QCOMPARE(w.Character->Classes.Count(), 1);
    QCOMPARE(w.CurrentFile, file);
    Dialogs::Shown().clear();
    QVERIFY(w.close());
    QVERIFY(Dialogs::Shown().isEmpty());
  }

  // While the sheet is laid out the preview keeps showing whole totals.
  void exportNeverShowsHalfBuiltTotals() {
    TMain w;
    w.show();
    MakeFighter(w);
    w.Character->BaseEffects.Abilities.Wisdom = 16;
    w.Character->AddClass(World().FindClass("Monk"))->SetLevel(3);
    w.Character->AddClass(World().FindClass("Wizard"))->SetLevel(2);
    // Feats come last in a recalculation: a total shown part-way lacks the dodge bonus.
    w.Character->LearnFeat(World().FindFeat("Dodge"), "");
    w.RefreshClassSelector();
    w.RefreshCharacter();
    w.SetPreviewVisible(true);
    const QString whole = QString::number(w.Character->TotalArmorClass());
    QCOMPARE(w.Preview->Value(QStringLiteral("AC"))->text(), whole);
    QStringList seen;
    Dialogs::SetOnShow([&] {
      if (w.Preview) seen << w.Preview->Value(QStringLiteral("AC"))->text();
    });
    Dialogs::SetNextFileName(GuiTestPath(QStringLiteral("charactersheets/mira.txt")));
    w.Export1->trigger();
    QVERIFY(!seen.isEmpty());
    for (const QString& ac : seen) QCOMPARE(ac, whole);
    QCOMPARE(w.Preview->Value(QStringLiteral("AC"))->text(), whole);
  }

  // The menu shortcuts work from the name field, which has the focus at start.
  void menuShortcutsWorkFromTheNameField() {
    TMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.BasePage->Name->setFocus();
    QSignalSpy exported(w.Export1, &QAction::triggered);
    QSignalSpy opened(w.LoadCharacter1, &QAction::triggered);
    Dialogs::SetNextAnswer(TAnswer::No);
    QTest::keyClick(w.BasePage->Name, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(w.BasePage->Name, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(exported.count(), 1);
    QCOMPARE(opened.count(), 1);
    // Other control keys still edit the text.
    w.BasePage->Name->setText("Ana");
    QTest::keyClick(w.BasePage->Name, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w.BasePage->Name->hasSelectedText());
    // Also from a field that would take the key for itself.
    auto* greedy = new TGreedyEdit(w.BasePage);
    greedy->show();
    greedy->setFocus();
    QTest::keyClick(greedy, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(exported.count(), 2);
  }

  // Alt and a menu's letter opens the menu; no page button takes such a letter.
  void altLettersOpenMenusAndNeverClash() {
    TMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QSet<QChar> letters;
    for (QAction* menu : w.menuBar()->actions()) {
      const int amp = menu->text().indexOf('&');
      if (amp >= 0) letters.insert(menu->text().at(amp + 1).toLower());
    }
    QCOMPARE(letters, QSet<QChar>({QChar('f'), QChar('d'), QChar('h')}));
    for (QToolButton* b : w.BtnNav) {
      const int amp = b->text().indexOf('&');
      QVERIFY2(amp >= 0, qPrintable(b->text()));
      const QChar letter = b->text().at(amp + 1).toLower();
      QVERIFY2(!letters.contains(letter), qPrintable(b->text()));
      letters.insert(letter);
    }
    w.BasePage->Name->setFocus();
    QTest::keyClick(w.BasePage->Name, Qt::Key_F, Qt::AltModifier);
    QMenu* file = w.menuBar()->actions().first()->menu();
    QTRY_VERIFY(file->isVisible());
    file->close();
  }

  // The platform appends a display name to captions: none is set.
  void captionIsTheProgramsOwn() {
    ConfigureApplication();
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    TMain w;
    w.show();
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("Tamsholt 3e - ")));
    QCOMPARE(w.windowTitle().count(QStringLiteral("Tamsholt")), 1);
  }

  // A preview remembered off every screen comes back onto the nearest one.
  void previewOffEveryScreenIsBroughtBack() {
    TMain w;
    w.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint wanted[] = {QPoint(50000, 300), QPoint(-9000, -9000), QPoint(300, 40000)};
    for (QPoint at : wanted) {
      w.SetPreviewVisible(false);
      w.PreviewLeft = at.x();
      w.PreviewTop = at.y();
      w.SetPreviewVisible(true);
      QVERIFY2(screen.contains(w.Preview->pos()), qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    }
    // A place on the screen is kept as it is.
    w.SetPreviewVisible(false);
    w.PreviewLeft = 200;
    w.PreviewTop = 600;
    w.SetPreviewVisible(true);
    QCOMPARE(w.Preview->pos(), QPoint(200, 600));
  }

  // A damaged last campaign falls back to the core rules, and says so.
  void damagedLastCampaignFallsBackToTheCoreRules() {
    const QString broken = GuiTestPath(QStringLiteral("campaigns/broken.tw3"));
    WriteFile(broken, QByteArray("\x16\0\0\0TamsholtWorldfilev1.00\x7f", 27));
    QSettings(QStringLiteral("Tamsholt3e")).setValue(QStringLiteral("lastcampaign"), broken);
    TMain w;
    QVERIFY(World().Races.Count() > 0);
    QVERIFY(QString::fromStdString(World().FileName).endsWith(QStringLiteral("corerules.tw3")));
    QVERIFY(Dialogs::Shown().last().startsWith(QStringLiteral("The last campaign could not be loaded")));
    QVERIFY(Dialogs::ShownIcons().front() == Dialogs::TIcon::Error);
  }
};

int main(int argc, char** argv) { return RunGuiTest<FrameTest>(argc, argv); }

#include "test_frame.moc"
