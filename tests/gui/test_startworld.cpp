// The world the main window starts with, read on a thread of its own while
// the window is built (as the program starts) and read by the window itself
// (as every other test makes it): the same world, the same messages, the
// same status line, lists and booklets either way.
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTest>

#include "character/DNDCharacter.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/PageBase.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

namespace {
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A world of one race and one booklet, unlike the core rules.
QString MakeSmallWorld() {
  const QString path = GuiTestPath(QStringLiteral("campaigns/shelf.tw3"));
  TWorld world;
  world.CampaignName = "Shelf";
  world.ResourceGroups = {"Shelf Book", "Second Shelf"};
  world.FindOrCreateRace("Shelf Elf");
  world.FindOrCreateClass("Shelf Warden");
  if (!world.SaveToFile(path.toStdString())) return QString();
  return path;
}

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// What a start leaves the user with.
struct TStart {
  QStringList Shown;
  QList<Dialogs::TIcon> Icons;
  QString FileName;
  QString Campaign;
  int Classes = 0;
  QString Status;
  QStringList Races;
  QStringList Booklets;
  int Booklet = -1;

  bool operator==(const TStart&) const = default;
};

QString Describe(const TStart& s) {
  return QStringLiteral("file %1, campaign %2, %3 classes, status \"%4\", races [%5], booklets [%6] at %7, said [%8]")
      .arg(s.FileName, s.Campaign)
      .arg(s.Classes)
      .arg(s.Status, s.Races.join(QStringLiteral(", ")), s.Booklets.join(QStringLiteral(", ")))
      .arg(s.Booklet)
      .arg(s.Shown.join(QStringLiteral(" | ")));
}

enum class TRead { ByTheWindow, Preloaded };

// A start with `last` as the last campaign, from an empty world.
TStart Start(const QString& last, TRead read) {
  ResetGuiTestState(1);
  World().Clear();
  QSettings(QStringLiteral("Tamsholt3e")).setValue(QStringLiteral("lastcampaign"), last);
  std::unique_ptr<TStartWorldPreload> preload;
  if (read == TRead::Preloaded) preload = std::make_unique<TStartWorldPreload>();
  TStart start;
  TMain w;
  preload.reset();  // taken by the window: nothing left to wait for
  start.Shown = Dialogs::Shown();
  start.Icons = QList<Dialogs::TIcon>(Dialogs::ShownIcons().begin(), Dialogs::ShownIcons().end());
  start.FileName = QString::fromStdString(World().FileName);
  start.Campaign = QString::fromStdString(World().CampaignName);
  start.Classes = World().Classes.Count();
  start.Status = w.Panel7->text();
  start.Races = Items(w.BasePage->RaceSelector);
  start.Booklets = Items(w.RGroupSelector);
  start.Booklet = w.RGroupSelector->currentIndex();
  w.Character->MarkSaved();
  return start;
}
}  // namespace

class StartWorldTest : public TGuiTest {
  Q_OBJECT

private slots:
  void theStartWorldIsTheSameReadEitherWay_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("world");     // the file name the world is loaded from
    QTest::addColumn<QString>("campaign");
    QTest::addColumn<QStringList>("shown");  // the beginnings of what was said
    const QString shelf = MakeSmallWorld();
    QVERIFY(!shelf.isEmpty());
    const QString damaged = GuiTestPath(QStringLiteral("campaigns/broken.tw3"));
    WriteFile(damaged, QByteArray("\x16\0\0\0TamsholtWorldfilev1.00\x7f", 27));
    const QString notAWorld = GuiTestPath(QStringLiteral("campaigns/notes.tw3"));
    WriteFile(notAWorld, QByteArray("shopping list\n"));
    const QString core = GuiTestPath(QStringLiteral("campaigns/corerules.tw3"));
    const QString fallback = QStringLiteral("The last campaign could not be loaded");
    QTest::newRow("a good last world") << shelf << shelf << QStringLiteral("Shelf") << QStringList{};
    QTest::newRow("a damaged last world")
        << damaged << core << QString()
        << QStringList{QStringLiteral("The World file ") + damaged + QStringLiteral(" is damaged or truncated"), fallback};
    QTest::newRow("a last file that is no world")
        << notAWorld << core << QString() << QStringList{QStringLiteral("Not a valid World file."), fallback};
    QTest::newRow("no last world") << QString() << core << QString() << QStringList{};
    QTest::newRow("a last world gone")
        << GuiTestPath(QStringLiteral("campaigns/gone.tw3")) << core << QString() << QStringList{};
  }

  void theStartWorldIsTheSameReadEitherWay() {
    QFETCH(QString, last);
    QFETCH(QString, world);
    QFETCH(QString, campaign);
    QFETCH(QStringList, shown);
    const TStart direct = Start(last, TRead::ByTheWindow);
    const TStart preloaded = Start(last, TRead::Preloaded);
    QVERIFY2(preloaded == direct, qPrintable(Describe(preloaded) + QStringLiteral("\n instead of\n") + Describe(direct)));

    QCOMPARE(preloaded.FileName, world);
    if (!campaign.isEmpty()) QCOMPARE(preloaded.Campaign, campaign);
    QCOMPARE(preloaded.Status, QStringLiteral("Campaign: ") + preloaded.Campaign);
    QVERIFY(preloaded.Classes > 0);
    QCOMPARE(preloaded.Shown.size(), shown.size());
    for (int i = 0; i < shown.size(); ++i) QVERIFY2(preloaded.Shown[i].startsWith(shown[i]), qPrintable(preloaded.Shown[i]));
    // The refusal is an error; the core rules standing in, a message.
    if (!shown.isEmpty())
      QCOMPARE(preloaded.Icons, (QList<Dialogs::TIcon>{Dialogs::TIcon::Error, Dialogs::TIcon::Information}));
  }

  // The small world is the one the window shows: its race on the Base page,
  // its booklets in the tool bar.
  void aPreloadedWorldIsTheOneTheWindowShows() {
    const QString shelf = MakeSmallWorld();
    const TStart start = Start(shelf, TRead::Preloaded);
    QCOMPARE(start.Races, QStringList{QStringLiteral("Shelf Elf")});
    QCOMPARE(start.Booklets, (QStringList{QStringLiteral("Shelf Book"), QStringLiteral("Second Shelf")}));
    QCOMPARE(start.Booklet, 0);
    QCOMPARE(start.Status, QStringLiteral("Campaign: Shelf"));
    QVERIFY(start.Shown.isEmpty());
  }

  // Settings changed after the read began: the window reads the world they
  // name; a read no window took is waited for when it ends.
  void aReadForOtherSettingsIsNotTaken() {
    const QString shelf = MakeSmallWorld();
    World().Clear();
    QSettings(QStringLiteral("Tamsholt3e")).setValue(QStringLiteral("lastcampaign"), shelf);
    { const TStartWorldPreload unused; }
    TStartWorldPreload preload;
    QSettings(QStringLiteral("Tamsholt3e")).setValue(QStringLiteral("lastcampaign"), QString());
    TMain w;
    QVERIFY(QString::fromStdString(World().FileName).endsWith(QStringLiteral("corerules.tw3")));
    QVERIFY(World().FindRace("Human"));
    QVERIFY(!World().FindRace("Shelf Elf"));
    QVERIFY(Dialogs::Shown().isEmpty());
    w.Character->MarkSaved();
  }
};

int main(int argc, char** argv) { return RunGuiTest<StartWorldTest>(argc, argv); }

#include "test_startworld.moc"
