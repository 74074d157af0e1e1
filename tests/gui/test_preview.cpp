// The preview window on its own: its form, its value texts, and a character
// without a race.
#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "character/DNDCharacter.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/FrmPreview.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/WindowHelpers.h"

class PreviewTest : public TGuiTest {
  Q_OBJECT

private slots:
  void signedTexts() {
    struct Case {
      int Value;
      const char* Text;
    };
    for (const Case& c : {Case{0, "0"}, Case{-1, "-1"}, Case{2, "+2"}, Case{-12, "-12"},
                          Case{15, "+15"}})
      QCOMPARE(SignedText(c.Value), QString::fromLatin1(c.Text));
  }

  void formAndDesignTimeTexts() {
    TMain main;
    TPreview p(&main);
    QCOMPARE(p.windowTitle(), QStringLiteral("Character Preview"));
    QCOMPARE(p.size(), QSize(471, 72));
    QVERIFY(p.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(p.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    for (QLabel* l : p.ValueLabels) QCOMPARE(l->text(), QStringLiteral("STR"));
  }

  // The world of this test has no races, so the character has none either:
  // an update leaves the design-time texts.
  void characterWithoutRaceKeepsTheTexts() {
    TMain main;
    main.show();
    main.SetPreviewVisible(true);
    QVERIFY(main.Preview);
    main.RefreshCharacter();
    for (QLabel* l : main.Preview->ValueLabels) QCOMPARE(l->text(), QStringLiteral("STR"));
  }

  // The load carried and what it does, for the armour class's tooltip
  // (SRD Carrying Capacity, Strength 10: light to 33 lb., medium to 66 lb.).
  void theLoadGoesWithTheArmourClass() {
    TBaseRace* race = NewCatalogueObject<TBaseRace>();
    race->Size = 4;
    TCharacter hero;
    hero.SetRace(race);
    auto* pack = new TDNDItem;
    pack->Weight = 40;
    hero.Inventory.Add(pack);
    hero.Recalculate();
    TPreviewValues v;
    QVERIFY(PreviewValuesOf(hero, v));
    QCOMPARE(v.Load, QStringLiteral("Carried: 40 lb., medium load: Dex at most +3, check -3"));
    pack->Weight = 20;
    QVERIFY(PreviewValuesOf(hero, v));
    QCOMPARE(v.Load, QStringLiteral("Carried: 20 lb., light load"));
  }

  void valuesLandInTheirLabels() {
    TMain main;
    TPreview p(&main);
    TPreviewValues v;
    v.Abilities = {"+1", "0", "-1", "+2", "+3", "-4"};
    v.AC = "17";
    v.HP = "42";
    v.Init = "+5";
    v.Fort = "+6";
    v.Ref = "+2";
    v.Will = "-1";
    v.BAB = "11/6/1";
    v.Melee = "+14";
    v.Range = "+12";
    p.SetValues(v);
    const char* labels[] = {"STR", "DEX", "CON", "INT",  "WIS", "CHA",  "AC",   "HP",
                            "INIT", "FORT", "REF", "WILL", "BAB", "MELEE", "RANGE"};
    const char* texts[] = {"+1", "0",  "-1", "+2", "+3",     "-4",  "17", "42",
                           "+5", "+6", "+2", "-1", "11/6/1", "+14", "+12"};
    for (int i = 0; i < 15; ++i) QCOMPARE(p.Value(labels[i])->text(), QString::fromLatin1(texts[i]));
    QCOMPARE(p.Value("AC")->toolTip(), QString());
    v.Load = "Carried: 53 lb., medium load: Dex at most +3, check -3";
    p.SetValues(v);
    QCOMPARE(p.Value("AC")->toolTip(), v.Load);
    // The longest attack text fits its label.
    v.BAB = "20/15/10/5";
    p.SetValues(v);
    QLabel* bab = p.Value("BAB");
    QVERIFY(bab->fontMetrics().horizontalAdvance(bab->text()) <= bab->width());
  }
};

int main(int argc, char** argv) { return RunGuiTest<PreviewTest>(argc, argv, TProgramWorld::None); }

#include "test_preview.moc"
