// The main window under the offscreen platform, with its settings and
// program folders in a temporary directory.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "model/DNDRandom.h"
#include "ui/Dialogs.h"
#include "ui/FrmMain.h"
#include "ui/FrmPreview.h"

namespace {
QTemporaryDir* programDir = nullptr;

QString CoreRulesSource() { return QStringLiteral(TEST_BIN_DIR "/campaigns/corerules.tw3"); }

void ClearSettings() {
  QSettings settings(QStringLiteral("Tamsholt3e"));
  settings.clear();
  settings.sync();
}

QAction* FindAction(QMainWindow& w, const QString& text) {
  for (QAction* menu : w.menuBar()->actions())
    for (QAction* a : menu->menu()->actions())
      if (a->text() == text) return a;
  return nullptr;
}

bool IsVowel(QChar c) { return QStringLiteral("AEIOUYaeiouy").contains(c); }
}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    Dialogs::ResetTestState();
    Dialogs::SetTestMode(true);
    ClearSettings();
    SeedRandom(1234);
  }

  void firstStartPlacesPreviewBelowTheWindow() {
    TMain w;
    QVERIFY(w.Preview1->isChecked());
    QVERIFY(w.Preview != nullptr);
    QRect frame = w.frameGeometry();
    QCOMPARE(w.PreviewLeft, frame.left());
    QCOMPARE(w.PreviewTop, frame.top() + frame.height());
    QCOMPARE(w.Preview->pos(), QPoint(w.PreviewLeft, w.PreviewTop));
  }

  void rememberedPreviewStateIsRestoredAndWrittenOnClose() {
    {
      QSettings s(QStringLiteral("Tamsholt3e"));
      s.setValue(QStringLiteral("CharPreview"), false);
      s.setValue(QStringLiteral("CharPreviewX"), 300);
      s.setValue(QStringLiteral("CharPreviewY"), 210);
    }
    {
      TMain w;
      QVERIFY(!w.Preview1->isChecked());
      QVERIFY(w.Preview == nullptr);
      QCOMPARE(w.PreviewLeft, 300);
      QCOMPARE(w.PreviewTop, 210);
      w.SetPreviewVisible(true);
      QCOMPARE(w.Preview->pos(), QPoint(300, 210));
      w.Preview->move(340, 250);
      Dialogs::SetNextAnswer(TAnswer::No);  // do not save the character
      QVERIFY(w.close());
    }
    QSettings s(QStringLiteral("Tamsholt3e"));
    QCOMPARE(s.value(QStringLiteral("CharPreview")).toBool(), true);
    QCOMPARE(s.value(QStringLiteral("CharPreviewX")).toInt(), 340);
    QCOMPARE(s.value(QStringLiteral("CharPreviewY")).toInt(), 250);
  }

  // A half-written settings store falls back to the placement under the window.
  void unreadablePreviewSettingsFallBack() {
    {
      QSettings s(QStringLiteral("Tamsholt3e"));
      s.setValue(QStringLiteral("CharPreview"), false);
      s.setValue(QStringLiteral("CharPreviewX"), QStringLiteral("left"));
      s.setValue(QStringLiteral("CharPreviewY"), 210);
    }
    TMain w;
    QVERIFY(w.Preview1->isChecked());
    QCOMPARE(w.PreviewTop, w.frameGeometry().bottom() + 1);
  }

  void previewClosedByItsCloseBoxIsForgottenAndReplacedFresh() {
    TMain w;
    QVERIFY(w.Preview);
    w.Preview->move(123, 77);
    w.Preview->close();
    QVERIFY(w.Preview == nullptr);
    QVERIFY(!w.Preview1->isChecked());
    QCOMPARE(w.PreviewLeft, 123);
    QCOMPARE(w.PreviewTop, 77);
    w.Preview1->trigger();
    QVERIFY(w.Preview);
    QVERIFY(w.Preview1->isChecked());
    QCOMPARE(w.Preview->pos(), QPoint(123, 77));
    w.Preview1->trigger();
    QVERIFY(w.Preview == nullptr);
  }

  // A remembered coordinate of 0 is replaced by the window's corner + 64.
  void previewZeroCoordinateFollowsTheMainWindow() {
    TMain w;
    w.SetPreviewVisible(false);
    w.PreviewLeft = 0;
    w.PreviewTop = 500;
    w.SetPreviewVisible(true);
    QCOMPARE(w.Preview->pos(), QPoint(w.frameGeometry().left() + 64, 500));
    w.SetPreviewVisible(false);
    w.PreviewLeft = 40;
    w.PreviewTop = 0;
    w.SetPreviewVisible(true);
    QCOMPARE(w.Preview->pos(), QPoint(40, w.frameGeometry().top() + 64));
  }

  void menusCarryTheirItemsAndShortcuts() {
    TMain w;
    struct Item {
      const char* Text;
      const char* Shortcut;
      bool Enabled;
      bool Visible;
    };
    const Item items[] = {
        {"Select Campaignsetting...", "", true, true},
        {"New Character", "", true, true},
        {"&Open...", "Ctrl+L", true, true},
        {"&Save", "Ctrl+S", true, true},
        {"Save &As...", "", true, true},
        {"&Export to Textfile Charactersheet...", "Ctrl+E", true, true},
        {"Print Preview...", "", false, false},
        {"&Exit", "", true, true},
        {"Character Preview Window", "", true, true},
        {"Customize Campaign... (DM only)", "", false, true},
        {"&Dice Roller...", "", false, true},
        {"Help", "F1", true, true},
        {"&About...", "", true, true},
    };
    for (const Item& item : items) {
      QAction* a = FindAction(w, QString::fromLatin1(item.Text));
      QVERIFY2(a, item.Text);
      QVERIFY2(a->shortcut().toString() == QString::fromLatin1(item.Shortcut), item.Text);
      QVERIFY2(a->isEnabled() == item.Enabled, item.Text);
      QVERIFY2(a->isVisible() == item.Visible, item.Text);
    }
    QStringList menus;
    for (QAction* m : w.menuBar()->actions()) menus << m->text();
    QCOMPARE(menus, (QStringList{"&File", "Config", "Tools", "&Help"}));
  }

  void navigationKeepsButtonsAndPageInStep() {
    TMain w;
    w.show();
    QCOMPARE(w.CurrentPage(), 0);
    QVERIFY(w.BtnNav[0]->isChecked());
    QVERIFY(!w.PrevBtn->isEnabled());
    QVERIFY(w.NextBtn->isEnabled());
    for (int i = 1; i < TMain::PageCount; ++i) {
      w.NextBtn->click();
      QCOMPARE(w.CurrentPage(), i);
      QVERIFY(w.BtnNav[i]->isChecked());
      QVERIFY(w.PrevBtn->isEnabled());
      QCOMPARE(w.NextBtn->isEnabled(), i != TMain::PageCount - 1);
    }
    w.NextBtn->click();  // disabled on the last page: nothing happens
    QCOMPARE(w.CurrentPage(), 13);
    w.PrevBtn->click();
    QCOMPARE(w.CurrentPage(), 12);
    QVERIFY(w.BtnNav[12]->isChecked());
    QVERIFY(!w.BtnNav[13]->isChecked());
    w.BtnNav[0]->click();
    QCOMPARE(w.CurrentPage(), 0);
    QVERIFY(!w.PrevBtn->isEnabled());
    w.BtnNav[9]->click();
    QCOMPARE(w.CurrentPage(), 9);
    QVERIFY(w.PrevBtn->isEnabled() && w.NextBtn->isEnabled());
    int checked = 0;
    for (QToolButton* b : w.BtnNav) checked += b->isChecked();
    QCOMPARE(checked, 1);
  }

  void navigationButtonsHaveTheirCaptions() {
    TMain w;
    const char* captions[] = {"&Base",  "&Abilities", "&Skills", "&Feats",   "&Speech",
                              "&Class", "&Shop",      "&Equip",  "&Magic",   "&Spells",
                              "&Basic", "&History",   "&Goals",  "&Finished"};
    for (int i = 0; i < TMain::PageCount; ++i) {
      QCOMPARE(w.BtnNav[i]->text(), QString::fromLatin1(captions[i]));
      QCOMPARE(w.BtnNav[i]->property("tag").toInt(), i);
    }
    QCOMPARE(w.centralWidget()->size(), QSize(589, 492));
  }

  void noticePanelShowsAccumulatesAndHides() {
    TMain w;
    w.show();
    QVERIFY(w.Hint->isHidden());
    PostNotice("Requires Strength 13");
    PostNotice("Requires Power Attack");
    QVERIFY(w.Hint->isVisible());
    QCOMPARE(w.HintTitle->text(), QStringLiteral("Unmet Requirements"));
    QCOMPARE(w.HintText->text(), QStringLiteral("Requires Strength 13, Requires Power Attack"));
    // Moving the mouse over it hides it.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w.HintText, &enter);
    QVERIFY(w.Hint->isHidden());
    PostNotice("Your total levels cannot exceed 20.");
    QVERIFY(w.Hint->isVisible());
    w.BtnNav[3]->click();  // so does every page button
    QVERIFY(w.Hint->isHidden());
    PostNotice("again");
    PostNotice();
    QVERIFY(w.Hint->isHidden());
    QCOMPARE(w.HintTitle->text(), QString());
  }

  void coreMessagesAndQuestionsGoThroughTheDialogs() {
    TMain w;
    UserInterface().ShowMessage("Not a valid World file.");
    Dialogs::SetNextAnswer(TAnswer::Yes);
    QCOMPARE(UserInterface().Ask("Proceed?", TQuestionKind::ConfirmYesNoCancel), TAnswer::Yes);
    QCOMPARE(Dialogs::Shown(), (QStringList{"Not a valid World file.", "Proceed?"}));
  }

  void statusPanelChangesOnlyOnNewText() {
    TMain w;
    w.ShowStatus(QStringLiteral("A club"));
    QCOMPARE(w.Panel7->text(), QStringLiteral("A club"));
    w.ShowStatus(QString());
    QCOMPARE(w.Panel7->text(), QString());
  }

  void randomNamesFollowTheSyllableRules() {
    TMain w;
    for (int n = 0; n < 2000; ++n) {
      w.BuildRandomName();
      const QString name = w.RandomNameText;
      QVERIFY2(name.size() >= 3 && name.size() <= 15, qPrintable(name));
      QVERIFY2(name[0].isUpper(), qPrintable(name));
      for (int p = 1; p < name.size(); ++p) QVERIFY2(name[p].isLower(), qPrintable(name));
      QVERIFY2(IsVowel(name[0]) || IsVowel(name[1]), qPrintable(name));
      // The vowel fix may put equal vowels side by side, never equal consonants,
      // and never leaves three consonants in a row.
      int run = 0;
      for (int p = 0; p < name.size(); ++p) {
        if (p > 0 && name[p] == name[p - 1]) QVERIFY2(IsVowel(name[p]), qPrintable(name));
        run = IsVowel(name[p]) ? 0 : run + 1;
        QVERIFY2(run <= 2, qPrintable(name));
      }
    }
  }

  void randomNamesRepeatWithTheSeed() {
    TMain w;
    SeedRandom(99);
    QStringList first;
    for (int i = 0; i < 5; ++i) {
      w.BuildRandomName();
      first << w.RandomNameText;
    }
    SeedRandom(99);
    QStringList second;
    for (int i = 0; i < 5; ++i) {
      w.BuildRandomName();
      second << w.RandomNameText;
    }
    QCOMPARE(first, second);
    QVERIFY(first.removeDuplicates() < 4);
  }

  void pagesHoldTheirTexts() {
    TMain w;
    QVERIFY(w.HistoryTxt->toolTip().startsWith("Describe how your character came to be"));
    QVERIFY(w.Goals->toolTip().startsWith("Describe what your character wants to gain"));
    QVERIFY(w.GoalsDiceBtn->isHidden());
    QVERIFY(w.FinishedText->text().startsWith("Finished rolling your character!"));
    QCOMPARE(w.HistoryTxt->size(), QSize(505, 345));
  }

  void screenshotsOfEveryPage() {
    TMain w;
    w.show();
    QTemporaryDir shots;
    QCOMPARE(w.SaveScreenshots(shots.path()), 0);
    for (int i = 1; i <= TMain::PageCount; ++i) {
      QImage img(QDir(shots.path()).filePath(QStringLiteral("page-%1.png").arg(i, 2, 10, QChar('0'))));
      QVERIFY(!img.isNull());
      QCOMPARE(img.size(), w.size());
    }
    QCOMPARE(w.CurrentPage(), 0);
  }
};

int main(int argc, char** argv) {
  // A screen large enough for the preview under the main window.
  QTemporaryDir config;
  QFile screens(config.filePath(QStringLiteral("screens.json")));
  screens.open(QIODevice::WriteOnly);
  screens.write(R"({"screens":[{"name":"big","x":0,"y":0,"width":1600,"height":1200,"logicalDpi":96}]})");
  screens.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  QApplication app(argc, argv);
  QSettings::setDefaultFormat(QSettings::NativeFormat);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.filePath("settings"));
  QTemporaryDir program;
  programDir = &program;
  for (const char* sub : {"campaigns", "characters", "charactersheets"}) QDir(program.path()).mkpath(sub);
  QFile::copy(CoreRulesSource(), program.filePath(QStringLiteral("campaigns/corerules.tw3")));
  TMain::SetProgramFolder(program.path());
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_mainwindow.moc"
