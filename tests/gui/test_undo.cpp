// Undo and redo in the main window, by the keyboard and the Edit menu, and
// the recovery copy that a crashed or killed run leaves for the next start.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <functional>
#include <random>

#include "PointsPageSupport.h"
#include "support/GuiTest.h"
#include "character/DNDRecovery.h"
#include "model/DNDFile.h"
#include "ui/CharacterUndo.h"
#include "ui/PageAbilities.h"
#include "ui/PageBase.h"
#include "ui/PageFeats.h"
#include "ui/PageHistory.h"
#include "ui/PageShop.h"
#include "ui/PageSkills.h"
#include "ui/kit/WindowHelpers.h"

using namespace pagetest;

namespace {

std::string Bytes(TMain& w) { return w.Character->SaveToBytes(); }

// The keys go to whatever has the focus, as a user's would.
void Press(TMain& w, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
  QTest::keyClick(target, key, modifiers);
}
void UndoKey(TMain& w) { Press(w, Qt::Key_Z, Qt::ControlModifier); }
void RedoKey(TMain& w) { Press(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
void RedoKeyY(TMain& w) { Press(w, Qt::Key_Y, Qt::ControlModifier); }

QString UndoText(TMain& w) { return w.Undo->UndoAction->text(); }

QString ProgramPath(const QString& relative) { return QDir(ProgramFolder()).filePath(relative); }

QString RecoveryCopy(qint64 pid) {
  return QDir(RecoveryFolder()).filePath(QStringLiteral("recovery-%1.tc3").arg(pid));
}

// The child of the kill test: a window with a changed character that has
// written its recovery copy, waiting to be killed.
int RecoveryChild(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SetProgramFolder(QString::fromLocal8Bit(argv[2]));
  Dialogs::SetTestMode(true);
  TMain w;
  w.show();
  w.Character->SetName("Killed Kara");
  w.Character->AddClass(World().FindClass("Rogue"))->SetLevel(2);
  w.RefreshClassSelector();
  w.RefreshCharacter();
  w.Undo->WriteRecoveryNow();
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}

}  // namespace

class UndoTest : public TGuiTest {
  Q_OBJECT

public:
  UndoTest() : TGuiTest(1234, TWorldReset::Emptied) {}

private:
  std::unique_ptr<TMain> w;

  void Init() override {
    QDir(RecoveryFolder()).removeRecursively();
    w = NewWindow();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
  }
  void Cleanup() override { Dispose(w); }

private slots:

  // Each change made on the pages is one step: undone, the character's bytes
  // are those before; redone, those after.
  void everyChangeIsUndoneAndRedoneExactly() {
    struct Step {
      const char* Undo;  // the Edit menu's text for it
      std::function<void()> Act;
    };
    const std::vector<Step> steps{
        {"&Undo Add level: Fighter",
         [&] {
           OpenPage(*w, TPageId::Base);
           QVERIFY(ClickRow(w->BasePage->AvailableClasses, QStringLiteral("Fighter")));
         }},
        {"&Undo Add level: Fighter",
         [&] { QVERIFY(ClickRow(w->BasePage->AvailableClasses, QStringLiteral("Fighter"))); }},
        {"&Undo Name",
         [&] {
           w->BasePage->Name->setFocus();
           w->BasePage->Name->selectAll();
           QTest::keyClicks(w->BasePage->Name, QStringLiteral("Brom"));
         }},
        {"&Undo Learn feat: Alertness",
         [&] {
           OpenPage(*w, TPageId::Feats);
           QVERIFY(ClickRow(w->FeatsPage->FeatSelector, QStringLiteral("Alertness")));
         }},
        {"&Undo Buy: Longsword",
         [&] {
           OpenPage(*w, TPageId::Shop);
           QVERIFY(ClickRow(w->ShopPage->AvailableItems, QStringLiteral("Longsword")));
         }},
        {"&Undo Skill: Climb",
         [&] {
           OpenPage(*w, TPageId::Skills);
           QVERIFY(ClickRow(w->SkillsPage->AvailableSkills, QStringLiteral("Climb")));
         }},
        {"&Undo Typing: history",
         [&] {
           OpenPage(*w, TPageId::History);
           w->HistoryPage->HistoryTxt->setFocus();
           QTest::keyClicks(w->HistoryPage->HistoryTxt, QStringLiteral("Born in the hills."));
         }},
    };
    for (const Step& step : steps) {
      const std::string before = Bytes(*w);
      step.Act();
      const std::string after = Bytes(*w);
      QVERIFY2(after != before, step.Undo);
      QCOMPARE(UndoText(*w), QString::fromLatin1(step.Undo));
      UndoKey(*w);
      QVERIFY2(Bytes(*w) == before, step.Undo);
      QVERIFY(w->Undo->RedoAction->isEnabled());
      RedoKey(*w);
      QVERIFY2(Bytes(*w) == after, step.Undo);
      UndoKey(*w);
      RedoKeyY(*w);
      QVERIFY2(Bytes(*w) == after, step.Undo);
    }
    // The typing above was one step, and the box shows what was undone.
    UndoKey(*w);
    QCOMPARE(w->HistoryPage->HistoryTxt->toPlainText(), QString());
    QCOMPARE(w->Character->History, std::string());
  }

  // A long run of random clicks, undone to the start, gives the first bytes.
  void aRandomRunUndoneToTheStartGivesTheFirstBytes() {
    const std::string first = Bytes(*w);
    std::mt19937 rng(11);
    auto pick = [&](TDNDListBox* list) {
      const TPrimalDNDList* bound = list->BoundList();
      if (!bound || bound->Count() == 0) return;
      ClickRow(list, ToQt(bound->Items(static_cast<int>(rng() % bound->Count()))->GetName()));
    };
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
      const std::string before = Bytes(*w);
      switch (rng() % 5) {
        case 0: OpenPage(*w, TPageId::Base); pick(w->BasePage->AvailableClasses); break;
        case 1: OpenPage(*w, TPageId::Abilities); QTest::mouseClick(w->AbilitiesPage->Button1, Qt::LeftButton); break;
        case 2: OpenPage(*w, TPageId::Feats); pick(w->FeatsPage->FeatSelector); break;
        case 3: OpenPage(*w, TPageId::Shop); pick(w->ShopPage->AvailableItems); break;
        default: OpenPage(*w, TPageId::Skills); pick(w->SkillsPage->AvailableSkills); break;
      }
      if (Bytes(*w) != before) ++steps;
    }
    QVERIFY2(steps > 10, qPrintable(QString::number(steps)));
    int undone = 0;
    while (w->Undo->UndoAction->isEnabled() && undone < 1000) {
      UndoKey(*w);
      ++undone;
    }
    QCOMPARE(undone, steps);
    QVERIFY(Bytes(*w) == first);
  }

  // Undone back to the saved bytes the character is not modified: no star,
  // no question on exit.
  void theSaveQuestionFollowsUndo() {
    QVERIFY(!w->CharacterModified());
    QVERIFY(!w->windowTitle().startsWith('*'));
    QVERIFY(!w->Undo->UndoAction->isEnabled());
    const QString file = ProgramPath(QStringLiteral("characters/undo.tc3"));
    OpenPage(*w, TPageId::Base);
    QVERIFY(ClickRow(w->BasePage->AvailableClasses, QStringLiteral("Wizard")));
    QVERIFY(w->windowTitle().startsWith('*'));
    Dialogs::SetNextFileName(file);
    w->SaveAs1->trigger();
    QVERIFY(!w->windowTitle().startsWith('*'));
    QVERIFY(ClickRow(w->BasePage->AvailableClasses, QStringLiteral("Wizard")));
    QVERIFY(w->CharacterModified());
    UndoKey(*w);
    QVERIFY(!w->CharacterModified());
    QVERIFY(!w->windowTitle().startsWith('*'));
    Dialogs::Shown().clear();
    QVERIFY(w->close());
    QVERIFY(Dialogs::Shown().isEmpty());
    // Undone past the save: modified again.
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    UndoKey(*w);
    QVERIFY(w->CharacterModified());
    QVERIFY(w->windowTitle().startsWith('*'));
  }

  // Opening and a new character start a fresh history.
  void openingAndANewCharacterStartAfresh() {
    const QString file = ProgramPath(QStringLiteral("characters/fresh.tc3"));
    OpenPage(*w, TPageId::Base);
    QVERIFY(ClickRow(w->BasePage->AvailableClasses, QStringLiteral("Rogue")));
    Dialogs::SetNextFileName(file);
    w->SaveAs1->trigger();
    QVERIFY(w->Undo->UndoAction->isEnabled());
    Dialogs::SetNextFileName(file);
    w->LoadCharacter1->trigger();
    QCOMPARE(w->CurrentFile, file);
    QVERIFY(!w->Undo->UndoAction->isEnabled());
    QVERIFY(ClickRow(w->BasePage->AvailableClasses, QStringLiteral("Rogue")));
    QVERIFY(w->Undo->UndoAction->isEnabled());
    Dialogs::SetNextAnswer(TAnswer::No);
    w->NewCharacter1->trigger();
    QVERIFY(!w->Undo->UndoAction->isEnabled());
    QVERIFY(!w->Undo->RedoAction->isEnabled());
    QCOMPARE(w->Character->Classes.Count(), 0);
  }

  // The copy is written a moment after a change and gone after a save.
  void theRecoveryCopyComesAndGoes() {
    const QString copy = RecoveryCopy(QCoreApplication::applicationPid());
    w->Undo->SetRecoveryDelay(20);
    OpenPage(*w, TPageId::Base);
    QVERIFY(ClickRow(w->BasePage->AvailableClasses, QStringLiteral("Bard")));
    QVERIFY(!QFile::exists(copy));  // not on the change itself
    QTRY_VERIFY(QFile::exists(copy));
    std::string bytes;
    QVERIFY(ReadWholeFile(PathToCore(copy), bytes));
    // Never saved, the character names no world yet: its copy names the one loaded.
    QVERIFY(w->Character->CampaignFile.empty());
    w->Character->CampaignFile = "corerules.tw3";
    QVERIFY(bytes == Bytes(*w));
    w->Character->CampaignFile.clear();
    Dialogs::SetNextFileName(ProgramPath(QStringLiteral("characters/bard.tc3")));
    w->SaveAs1->trigger();
    QVERIFY(!QFile::exists(copy));
    // Modified again, then a clean exit without saving: nothing is left.
    QVERIFY(ClickRow(w->BasePage->AvailableClasses, QStringLiteral("Bard")));
    QTRY_VERIFY(QFile::exists(copy));
    Dialogs::SetNextAnswer(TAnswer::No);
    QVERIFY(w->close());
    QVERIFY(!QFile::exists(copy));
  }

  // A run killed while its character was modified: the next start offers
  // the copy, naming the character, and restores its bytes.
  void aKilledRunIsRestoredAtTheNextStart() {
    Dispose(w);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--recovery-child"), ProgramFolder()});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(30000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("ready"));
    const QString copy = RecoveryCopy(child.processId());
    std::string kept;
    QVERIFY(ReadWholeFile(PathToCore(copy), kept));
    child.kill();
    QVERIFY(child.waitForFinished());

    ResetGuiTestState(1234);
    Dialogs::SetNextChoice(0);  // Restore
    w = std::make_unique<TMain>();
    w->show();
    QVERIFY(!Dialogs::Shown().isEmpty());
    QVERIFY2(Dialogs::Shown().first().contains(QStringLiteral("\"Killed Kara\"")), qPrintable(Dialogs::Shown().first()));
    QCOMPARE(w->Character->GetName(), std::string("Killed Kara"));
    QVERIFY(Bytes(*w) == kept);
    QVERIFY(w->CharacterModified());
    QVERIFY(w->CurrentFile.isEmpty());
    QVERIFY(!QFile::exists(copy));

    // A copy discarded is gone without touching the character.
    std::string error;
    QVERIFY(WriteFileSafely(PathToCore(copy), kept, error));
    Dispose(w);
    ResetGuiTestState(1234);
    Dialogs::SetNextChoice(1);  // Discard
    w = std::make_unique<TMain>();
    w->show();
    QCOMPARE(Dialogs::Shown().size(), 1);
    QVERIFY(!QFile::exists(copy));
    QVERIFY(!w->CharacterModified());
  }
};

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--recovery-child") return RecoveryChild(argc, argv);
  return RunGuiTest<UndoTest>(argc, argv);
}

#include "test_undo.moc"
