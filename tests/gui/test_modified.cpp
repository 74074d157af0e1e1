// The close question follows the character itself: after a save, any change
// made through a page, the shop, the laboratory or a generator asks before
// the window closes; an untouched or changed-back character asks nothing.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

#include "PointsPageSupport.h"
#include "ShopPageSupport.h"
#include "support/GuiTestMain.h"
#include "ui/PageAbilities.h"
#include "ui/PageAppearance.h"
#include "ui/PageBase.h"
#include "ui/PageEquip.h"
#include "ui/PageFeats.h"
#include "ui/PageGoals.h"
#include "ui/PageHistory.h"
#include "ui/PageMagic.h"
#include "ui/PageShop.h"
#include "ui/PageSkills.h"
#include "ui/PageSpeech.h"
#include "ui/PageSpells.h"

using namespace pagetest;

namespace {
// ExitAsks looks for this exact text among the shown dialogs. If the window's wording changes,
// change it here too, or the tests that expect no question will pass whatever the window asks.
const QString kExitQuestion = QStringLiteral("Do you want to save your character before exiting?");

// Saves the character as a player does, through "Save As", into a new file.
void SaveAs(TMain& w, const QString& name) {
  // One temporary folder serves the whole run, so each call needs a file name no earlier test has
  // used.
  static QTemporaryDir folder;
  const QString file = folder.filePath(name);
  // A failing QVERIFY returns only from this helper. The calling test carries on, which is why
  // callers check SaveCancelled and Modified() afterwards.
  QVERIFY(!QFile::exists(file));
  Dialogs::SetNextFileName(file);
  w.SaveAs1->trigger();
}

// Closes the window with Cancel for any question: true when the question came
// (the window then stays open).
bool ExitAsks(TMain& w) {
  // Questions left from earlier steps would otherwise count as an answer to this close.
  Dialogs::Shown().clear();
  Dialogs::SetNextAnswer(TAnswer::Cancel);
  const bool closed = w.close();
  const bool asked = Dialogs::Shown().contains(kExitQuestion);
  // The result depends on the question alone. Without a question the window may really close, so a
  // test that expects false makes this its last step.
  if (asked && closed) qWarning("closed although the question was cancelled");
  return asked;
}

// Steps count down from the current entry, so the box needs that many entries below it: from index
// 0, one step selects index 1.
void Choose(QComboBox* box, int steps) {
  box->setFocus();
  for (int i = 0; i < steps; ++i) QTest::keyClick(box, Qt::Key_Down);
}
}  // namespace

// Each test follows one pattern: bring the character to a known state, save it, act through the
// widgets, then try to close the window.
class ModifiedTest : public TGuiTest {
  Q_OBJECT

public:
  ModifiedTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    w = NewWindow();
    QVERIFY(w);
  }

  void Cleanup() override { Dispose(w); }

  // Created in Init and given up in Cleanup, so the test bodies use it without a null check.
  std::unique_ptr<TMain> w;

private slots:
  void anUntouchedCharacterAsksNothing() {
    QVERIFY(!ExitAsks(*w));  // new, as the window made it
  }

  void aChangeTakenBackAsksNothing() {
    SaveAs(*w, QStringLiteral("back.tc3"));
    QLineEdit* name = w->BasePage->Name;
    name->setFocus();
    // With the cursor at the end, the "x" is appended and Backspace removes exactly that letter,
    // whatever the name held before.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral("x"));
    QTest::keyClick(name, Qt::Key_Backspace);
    QVERIFY(!ExitAsks(*w));
  }

  // A purchase after a save used to close without a question and was lost.
  void aPurchaseAfterASaveAsksBeforeExiting() {
    // Set before the save, so the gold belongs to the saved state and the purchase is the only
    // later difference.
    w->Character->Money.Gold = 120;
    OpenPage(*w, TPageId::Shop);
    SaveAs(*w, QStringLiteral("buyer.tc3"));
    QVERIFY(!w->SaveCancelled);
    QVERIFY(!w->Character->Modified());
    QVERIFY(shoptest::ClickRow(w->ShopPage->AvailableItems, QStringLiteral("Longsword")));
    // Shows that the click really bought something, so a missing question cannot be blamed on a
    // purchase that never happened.
    QCOMPARE(w->Character->Inventory.Count(), 1);
    QVERIFY(ExitAsks(*w));
    QVERIFY(w->isVisible());
    // Saved again: the question is gone.
    w->SaveCharacter1->trigger();
    QVERIFY(!ExitAsks(*w));
  }

  // Qt Test pairs this with the test of the same name without "_data". The column carries only an
  // index into Rows(), since the rows hold functions.
  void everyChangeAsksBeforeExiting_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(Rows().size()); ++i)
      QTest::newRow(Rows()[static_cast<std::size_t>(i)].Label) << i;
  }
  void everyChangeAsksBeforeExiting() {
    QFETCH(int, row);
    const TRow& r = Rows()[static_cast<std::size_t>(row)];
    // Gold and Intelligence are written before Setup runs, so Setup can build on them and both are
    // part of the saved state.
    w->Character->Money.Gold = 500;
    w->Character->BaseEffects.Abilities.Intelligence = 16;
    // A null Setup means nothing to prepare; calling an empty std::function would throw.
    if (r.Setup) r.Setup(*w);
    w->RefreshCharacter();
    // The page is opened before the save, so anything that opening it alters is saved too and
    // cannot cause the question later.
    OpenPage(*w, r.Page);
    // The row number keeps the files apart: row 0 saves to table0.tc3, row 1 to table1.tc3.
    SaveAs(*w, QStringLiteral("table%1.tc3").arg(row));
    QVERIFY(!w->SaveCancelled);
    QVERIFY2(!w->Character->Modified(), "modified right after the save");
    // A QVERIFY failing inside Change leaves only the lambda. The failure is recorded, but the
    // close check below still runs.
    r.Change(*w);
    QVERIFY(ExitAsks(*w));
  }

private:
  struct TRow {
    const char* Label;
    TPageId Page;
    std::function<void(TMain&)> Setup;  // before the save
    // Must leave the character different from its saved state, using the page that was opened for
    // the row.
    std::function<void(TMain&)> Change;
  };
  // Built once on first use. The data function and the test both index this list, so its order
  // must stay fixed during a run.
  static const std::vector<TRow>& Rows() {
    static const std::vector<TRow> rows = {
        {"base: name typed", TPageId::Base, nullptr,
         [](TMain& w) {
           w.BasePage->Name->setFocus();
           QTest::keyClicks(w.BasePage->Name, QStringLiteral("a"));
         }},
        {"base: gender", TPageId::Base, nullptr, [](TMain& w) { Choose(w.BasePage->GenderSelector, 1); }},
        {"base: alignment", TPageId::Base, nullptr, [](TMain& w) { Choose(w.BasePage->Alignment, 1); }},
        {"base: race", TPageId::Base, nullptr, [](TMain& w) { Choose(w.BasePage->RaceSelector, 1); }},
        {"base: class added", TPageId::Base, nullptr,
         [](TMain& w) { QVERIFY(ClickRow(w.BasePage->AvailableClasses, QStringLiteral("Fighter"))); }},
        {"abilities: roll method", TPageId::Abilities, nullptr,
         [](TMain& w) { Choose(w.AbilitiesPage->RollSelector, 1); }},
        {"skills: rank bought", TPageId::Skills, [](TMain& w) { AddLevels(w, "Wizard", 1); },
         [](TMain& w) { QVERIFY(ClickRow(w.SkillsPage->AvailableSkills, QStringLiteral("Concentration"))); }},
        {"feats: feat learned", TPageId::Feats, [](TMain& w) { AddLevels(w, "Fighter", 1); },
         [](TMain& w) { QVERIFY(ClickRow(w.FeatsPage->FeatSelector, QStringLiteral("Alertness"))); }},
        {"speech: language learned", TPageId::Speech, nullptr,
         [](TMain& w) {
           // First() needs a non-empty list. Taking the name from the character avoids relying on
           // a particular language being offered.
           QVERIFY(!w.Character->BonusLanguages.Empty());
           QVERIFY(ClickRow(w.SpeechPage->LanguageSelector, ToQt(w.Character->BonusLanguages.First()->GetName())));
         }},
        {"shop: purchase", TPageId::Shop, nullptr,
         [](TMain& w) { QVERIFY(shoptest::ClickRow(w.ShopPage->AvailableItems, QStringLiteral("Dagger"))); }},
        {"shop: sale", TPageId::Shop, [](TMain& w) { QVERIFY(w.Character->Buy(World().FindItem("Dagger"), false)); },
         [](TMain& w) { QVERIFY(shoptest::ClickRow(w.ShopPage->CharInventory, QStringLiteral("Dagger"))); }},
        {"shop: free item", TPageId::Shop, nullptr,
         [](TMain& w) {
           // The box has to be ticked before the row is clicked, because the click makes the
           // purchase.
           shoptest::ClickBox(w.ShopPage->BuyForFree);
           QVERIFY(shoptest::ClickRow(w.ShopPage->AvailableItems, QStringLiteral("Club")));
         }},
        {"laboratory: item assembled", TPageId::Shop, nullptr,
         [](TMain& w) {
           QTest::mouseClick(w.ShopPage->BtnLabratory, Qt::LeftButton);
           // The answer is set up before the row click that brings up the laboratory; the lambda
           // then presses its assemble button.
           shoptest::AnswerLaboratory([](TLabratory& lab) { QTest::mouseClick(lab.AssembleBtn, Qt::LeftButton); });
           QVERIFY(shoptest::ClickRow(w.ShopPage->AvailableItems, QStringLiteral("Dagger")));
           QCOMPARE(w.Character->Inventory.Count(), 1);
         }},
        {"equipment: item worn", TPageId::Equip,
         [](TMain& w) { QVERIFY(w.Character->Buy(World().FindItem("Dagger"), true)); },
         [](TMain& w) { QVERIFY(ClickRow(w.EquipPage->CharInventory2, QStringLiteral("Dagger"))); }},
        {"magic: specialisation", TPageId::Magic, [](TMain& w) { AddLevels(w, "Wizard", 1); },
         [](TMain& w) { Choose(w.MagicPage->SpecializeSelect, 1); }},
        {"spells: spell known", TPageId::Spells, [](TMain& w) { AddLevels(w, "Wizard", 1); },
         [](TMain& w) {
           // The spell comes from the list the view is bound to, and the check below guards
           // Items(0) against a null or empty list.
           const TPrimalDNDList* offered = w.SpellsPage->AvailableSpells->BoundList();
           QVERIFY(offered && offered->Count() > 0);
           QVERIFY(ClickRow(w.SpellsPage->AvailableSpells, ToQt(offered->Items(0)->GetName())));
         }},
        {"appearance: trait generated", TPageId::Appearance, nullptr,
         [](TMain& w) { QTest::mouseClick(w.AppearancePage->DiceBtn, Qt::LeftButton); }},
        {"appearance: text typed", TPageId::Appearance, nullptr,
         [](TMain& w) {
           // A text edit receives mouse clicks through its viewport, while the typed keys go to
           // the widget itself.
           QTest::mouseClick(w.AppearancePage->PersonalityTraits->viewport(), Qt::LeftButton);
           QTest::keyClicks(w.AppearancePage->PersonalityTraits, QStringLiteral("Tall"));
         }},
        {"history: history generated", TPageId::History, nullptr,
         [](TMain& w) { QTest::mouseClick(w.HistoryPage->DiceBtn, Qt::LeftButton); }},
        {"goals: text typed", TPageId::Goals, nullptr,
         [](TMain& w) {
           QTest::mouseClick(w.GoalsPage->Goals->viewport(), Qt::LeftButton);
           QTest::keyClicks(w.GoalsPage->Goals, QStringLiteral("Riches"));
         }},
    };
    return rows;
  }
};

// The moc include after this line is needed because a Q_OBJECT class is defined in a source file.
int main(int argc, char** argv) { return RunGuiTest<ModifiedTest>(argc, argv); }
#include "test_modified.moc"
