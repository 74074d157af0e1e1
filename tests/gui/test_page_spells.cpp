// The Spells page, clicked as a player clicks it, on the core rules world.
#include <QFileInfo>
#include <QTableWidget>

#include "PointsPageSupport.h"
#include "character/DNDCharacterChoices.h"
#include "support/GuiTestMain.h"
#include "ui/PageFeats.h"
#include "ui/PageMagic.h"
#include "ui/PageSkills.h"
#include "ui/PageSpeech.h"
#include "ui/PageSpells.h"

using namespace pagetest;

namespace {
// Compared whole with what Dialogs::Shown() recorded, so any change to the wording of the page's
// question must be made here too.
const QString LimitQuestion =
    QStringLiteral("That would cross your 'known spells' limit for that level. Add it anyway?");
}

// Init makes a window and Cleanup disposes of it. Tests act through clicks and key presses, then
// compare what the page shows with the character's own data. Questions and file dialogs are
// answered from queues in Dialogs, so an answer has to be queued before the click that asks for
// it.
class SpellsPageTest : public TGuiTest {
  Q_OBJECT

public:
  SpellsPageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    w = NewWindow();
    QVERIFY(w);
    page = w->SpellsPage;
  }

  void Cleanup() override { Dispose(w); }

  std::unique_ptr<TMain> w;
  // Borrowed from the window that w owns, so it is good only between Init and Cleanup.
  TSpellsPage* page = nullptr;

  TCharacter& hero() { return *w->Character; }
  // Reads the class's own list rather than the list box, so a pick is checked in the character's
  // data and not just on screen.
  QStringList Known() { return Names(&w->ConfiguredClass->KnownSpells); }

  // Walks the box with arrow keys because setCurrentIndex would not emit the activated signal a
  // player's key press does. Every entry on the way is selected in turn: going from "0" to "3"
  // passes through "1" and "2".
  static void Choose(QComboBox* box, const QString& text) {
    const int target = box->findText(text);
    // Leaves the helper when the text is missing. With a target of -1 the loop going up could
    // never finish.
    QVERIFY2(target >= 0, qPrintable(text));
    box->setFocus();
    while (box->currentIndex() < target) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > target) QTest::keyClick(box, Qt::Key_Up);
  }

  // Rows are spells per day (0), known spells (1) and save DC (2); the column is the spell level.
  // item() returns null for a cell that was never filled, so blank cells must still hold an item
  // with empty text.
  QString Cell(int row, int column) { return page->SpellInfoGrid->item(row, column)->text(); }

private slots:
  void theLevelFilterAlwaysApplies() {
    AddLevels(*w, "Wizard", 5);
    OpenPage(*w, TPageId::Spells);
    QCOMPARE(page->SpellLevelSelector->currentText(), QStringLiteral("0"));
    QCOMPARE(page->SpellSchoolSelector->currentText(), QStringLiteral("All"));
    QCOMPARE(page->DomainSelector->currentText(), QStringLiteral("All"));
    Choose(page->SpellLevelSelector, "3");
    const TPrimalDNDList* offered = page->AvailableSpells->BoundList();
    QVERIFY(offered && offered->Count() > 0);
    QVERIFY(Names(offered).contains("Fireball"));
    // Web is absent at level 3 and present at level 2 below, which shows the filter both hides and
    // restores entries.
    QVERIFY(!Names(offered).contains("Web"));  // a level-2 spell
    for (const TTrainedSpell* s : *page->SpellChoices) QCOMPARE(s->SpellLevel, 3.0);
    Choose(page->SpellLevelSelector, "2");
    QVERIFY(Names(page->AvailableSpells->BoundList()).contains("Web"));

    Choose(page->SpellSchoolSelector, "Evocation");
    QVERIFY(page->SpellChoices->Count() > 0);
    for (const TTrainedSpell* s : *page->SpellChoices) QCOMPARE(s->Spell->School, std::string("Evocation"));
    // The Evocation filter is still set here. It had matches at level 2, so the empty list comes
    // from the change of level.
    Choose(page->SpellLevelSelector, "9");  // beyond a 5th-level wizard
    QCOMPARE(page->SpellChoices->Count(), 0);
  }

  void pickingAndRemovingKnownSpells() {
    AddLevels(*w, "Wizard", 1);
    // The first argument is the spell level, the second the limit. The levels are already added,
    // so RefreshCharacter has to follow for the character to take up the new limit. With five
    // allowed, the picks below stay under it and no question may appear.
    World().FindClass("Wizard")->LevelAt(1).Points.SetKnownArcane(1, 5);
    w->RefreshCharacter();
    OpenPage(*w, TPageId::Spells);
    Choose(page->SpellLevelSelector, "1");
    QVERIFY(ClickRow(page->AvailableSpells, "Magic Missile"));
    // The row must still be there to be clicked again: a known spell stays on offer, and the
    // repeated pick adds nothing.
    QVERIFY(ClickRow(page->AvailableSpells, "Magic Missile"));  // known once
    QVERIFY(ClickRow(page->AvailableSpells, "Shield"));
    QCOMPARE(Known(), QStringList({"Magic Missile", "Shield"}));
    QCOMPARE(w->ConfiguredClass->KnownSpells.First()->SpellLevel, 1.0);
    QVERIFY(Dialogs::Shown().isEmpty());
    // The choices stay on offer: picking makes a separate entry.
    QCOMPARE(page->SpellChoices->IndexOf(w->ConfiguredClass->KnownSpells.First()), -1);
    QVERIFY(ClickRow(page->TrainedSpells, "Magic Missile"));
    QCOMPARE(Known(), QStringList({"Shield"}));
    QVERIFY(Names(page->AvailableSpells->BoundList()).contains("Magic Missile"));
  }

  void theKnownSpellLimitAsksBothWays() {
    AddLevels(*w, "Sorcerer", 1);  // knows two 1st-level spells
    OpenPage(*w, TPageId::Spells);
    Choose(page->SpellLevelSelector, "1");
    // Row 1, column 1 is the limit for 1st-level spells. Two picks fill it exactly, and the third
    // is the first to cross it.
    QCOMPARE(Cell(1, 1), QStringLiteral("2"));
    QVERIFY(ClickRow(page->AvailableSpells, "Magic Missile"));
    QVERIFY(ClickRow(page->AvailableSpells, "Shield"));
    QVERIFY(Dialogs::Shown().isEmpty());
    Dialogs::SetNextAnswer(TAnswer::No);
    QVERIFY(ClickRow(page->AvailableSpells, "Sleep"));
    QCOMPARE(Dialogs::Shown(), QStringList({LimitQuestion}));
    QCOMPARE(Known(), QStringList({"Magic Missile", "Shield"}));
    Dialogs::SetNextAnswer(TAnswer::Yes);
    QVERIFY(ClickRow(page->AvailableSpells, "Sleep"));
    // Shown() keeps earlier questions, so the second asking brings the count to two.
    QCOMPARE(Dialogs::Shown().size(), 2);
    QCOMPARE(Known(), QStringList({"Magic Missile", "Shield", "Sleep"}));
  }

  void aNegativeLimitNeverAsks() {
    TLevel& first = World().FindClass("Wizard")->LevelAt(1);
    // Covers all ten spell levels, 0 to 9, and comes before AddLevels so that the wizard is built
    // with these values.
    for (int level = 0; level < 10; ++level) first.Points.SetKnownArcane(level, -1);
    AddLevels(*w, "Wizard", 1);
    OpenPage(*w, TPageId::Spells);
    Choose(page->SpellLevelSelector, "1");
    // The names are copied out first, so the loop does not depend on the bound list while the
    // clicks change the page.
    const QStringList offered = Names(page->AvailableSpells->BoundList());
    QVERIFY(offered.size() >= 4);
    for (int i = 0; i < 4; ++i) QVERIFY(ClickRow(page->AvailableSpells, offered[i]));
    QVERIFY(Dialogs::Shown().isEmpty());
    QCOMPARE(w->ConfiguredClass->KnownSpells.Count(), 4);
    QCOMPARE(Cell(1, 1), QStringLiteral("4"));  // no limit: the row counts what is known
  }

  // A 5th-level ranger casts from 1st level: the filter starts there, and the
  // known row counts the spells the ranger knows without a limit.
  void aRangerStartsAtItsFirstCastableLevel() {
    hero().BaseEffects.Abilities.Wisdom = 14;
    AddLevels(*w, "Ranger", 5);
    OpenPage(*w, TPageId::Spells);
    TTrainedClass* ranger = w->ConfiguredClass;
    QCOMPARE(LowestCastableLevel(*ranger), 1);
    QCOMPARE(page->SpellLevelSelector->currentText(), QStringLiteral("1"));
    QVERIFY(page->SpellChoices->Count() > 0);
    QVERIFY(ranger->KnownSpells.Count() > 0);
    QCOMPARE(Cell(1, 1), QString::number(KnownSpellsAtLevel(*ranger, 1)));
    // Without this, the comparison above would also pass if both sides were 0.
    QVERIFY(Cell(1, 1) != QStringLiteral("0"));
    QCOMPARE(Cell(1, 0), QString());
    // The player's level stays while the class does.
    Choose(page->SpellLevelSelector, "2");
    // A page that reset its filter on opening would show "1" again here.
    OpenPage(*w, TPageId::Spells);
    QCOMPARE(page->SpellLevelSelector->currentText(), QStringLiteral("2"));
    KeepPicture(w.get(), QStringLiteral("page-spells-ranger"));
  }

  void theOverviewShowsOnlyWhatTheClassHas() {
    hero().BaseEffects.Abilities.Charisma = 16;  // a bonus spell at 1st level
    AddLevels(*w, "Sorcerer", 1);
    OpenPage(*w, TPageId::Spells);
    const TTrainedClass* c = w->ConfiguredClass;
    for (int level = 0; level < 10; ++level) {
      // Zero spells a day still counts as castable; only a negative value leaves the cell blank.
      // The known row has its own test below, because a class can have one value without the
      // other.
      const bool castable = c->Points.GetArcane(level) >= 0;
      QCOMPARE(Cell(0, level), castable ? ToQt(hero().SpellsPerDayText(c, level)) : QString());
      QCOMPARE(Cell(2, level), castable ? QString::number(hero().SpellDC(c, level)) : QString());
      const bool known = c->Points.GetKnownArcane(level) >= 0;
      QCOMPARE(Cell(1, level), known ? QString::number(hero().KnownSpellLimit(c, level)) : QString());
    }
    // The loop takes its expected values from the character's own methods, so a mistake there
    // could pass unseen. These fixed texts do not depend on them: three spells a day plus one for
    // high Charisma.
    QCOMPARE(Cell(0, 1), QStringLiteral("3+1"));
    // 11 is the base 10 plus spell level 1; with an ability modifier of 3 the cell reads 14.
    QCOMPARE(Cell(2, 1), QString::number(11 + hero().AbilityModifier(5)));
    QCOMPARE(Cell(0, 4), QString());
    QCOMPARE(Cell(2, 4), QString());
  }

  void theClassSelectorRebindsTheLists() {
    MakeClericWizard(*w);
    OpenPage(*w, TPageId::Spells);
    QVERIFY(ConfigureClass(*w, "Cleric"));
    TTrainedClass* cleric = w->ConfiguredClass;
    // The cleric knows every spell of its list, filled on entry.
    OpenPage(*w, TPageId::Spells);
    QVERIFY(!cleric->KnownSpells.Empty());
    // Compares addresses: the box must show the class's own list, not a copy with the same spells.
    QCOMPARE(page->TrainedSpells->BoundList(), &cleric->KnownSpells);
    QVERIFY(Names(page->AvailableSpells->BoundList()).contains("Light"));
    QVERIFY(!Names(page->AvailableSpells->BoundList()).contains("Ray of Frost"));
    QVERIFY(ConfigureClass(*w, "Wizard"));
    QCOMPARE(page->TrainedSpells->BoundList(), &w->ConfiguredClass->KnownSpells);
    QVERIFY(Names(page->AvailableSpells->BoundList()).contains("Ray of Frost"));

    // The domain filter offers the world's domains.
    QCOMPARE(page->DomainSelector->count(), World().Domains.Count());
    Choose(page->SpellLevelSelector, "1");
    // One answer for each of the two picks, in case the limit is asked about. Nothing here checks
    // whether it is.
    Dialogs::SetNextAnswer(TAnswer::Yes);
    Dialogs::SetNextAnswer(TAnswer::Yes);
    for (const char* name : {"Magic Missile", "Shield"}) QVERIFY(ClickRow(page->AvailableSpells, name));
    KeepPicture(w.get(), QStringLiteral("page-spells"));
  }

  // A cleric/wizard built on the pages reaches the sheet and survives saving
  // and opening.
  void aCasterBuiltOnThePagesReachesTheSheetAndTheFile() {
    MakeClericWizard(*w);
    QVERIFY(ConfigureClass(*w, "Wizard"));
    OpenPage(*w, TPageId::Skills);
    QVERIFY(ClickRow(w->SkillsPage->AvailableSkills, "Spellcraft"));
    OpenPage(*w, TPageId::Feats);
    QVERIFY(ClickRow(w->FeatsPage->FeatSelector, "Alertness"));
    QVERIFY(ClickRow(w->FeatsPage->BonusFeatSelector, "Empower Spell"));
    OpenPage(*w, TPageId::Speech);
    // Taken from the character, since the languages on offer depend on how it was built.
    const QString language = ToQt(hero().BonusLanguages.First()->GetName());
    QVERIFY(ClickRow(w->SpeechPage->LanguageSelector, language));
    OpenPage(*w, TPageId::Magic);
    w->MagicPage->SpecializeSelect->setFocus();
    // Only moves down, so Evocation must lie below the entry selected at the start.
    while (w->MagicPage->SpecializeSelect->currentText() != "Evocation")
      QTest::keyClick(w->MagicPage->SpecializeSelect, Qt::Key_Down);
    OpenPage(*w, TPageId::Spells);
    Choose(page->SpellLevelSelector, "3");
    QVERIFY(ClickRow(page->AvailableSpells, "Fireball"));

    const QString sheet = QDir(ProgramFolder()).filePath("charactersheets/caster.txt");
    Dialogs::SetNextFileName(sheet);
    w->Export1Click();
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // QFile::copy does not overwrite, so a sheet already in that folder stays as it is.
    if (!qEnvironmentVariableIsEmpty("TAMSHOLT_SHOT_DIR"))
      QFile::copy(sheet, QDir(qEnvironmentVariable("TAMSHOLT_SHOT_DIR")).filePath("caster.txt"));
    for (const QString& expected : {QStringLiteral("Spellcraft"), QStringLiteral("Alertness"),
                                    QStringLiteral("Empower Spell"), language, QStringLiteral("Fireball")})
      QVERIFY2(text.contains(expected), qPrintable(expected));

    const QString saved = QDir(ProgramFolder()).filePath("characters/caster.tc3");
    Dialogs::SetNextFileName(saved);
    w->SaveAs1Click();
    QVERIFY(QFileInfo::exists(saved));
    w->Character->MarkSaved();
    // Replaces the character before loading, so the checks below can only be met by what the file
    // held.
    w->StartNewCharacter();
    Dialogs::SetNextAnswer(TAnswer::No);  // the fresh character need not be saved
    Dialogs::SetNextFileName(saved);
    w->LoadCharacter1Click();
    QCOMPARE(hero().Specialisation, std::string("Evocation"));
    QCOMPARE(w->MagicPage->SpecializeSelect->currentText(), QStringLiteral("Evocation"));
    // The test never picked a prohibited school; Conjuration came with the choice of Evocation and
    // has to survive the file as well.
    QCOMPARE(w->MagicPage->ProhibitedSelect->currentText(), QStringLiteral("Conjuration"));
    QVERIFY(ConfigureClass(*w, "Wizard"));
    OpenPage(*w, TPageId::Spells);
    QCOMPARE(Names(page->TrainedSpells->BoundList()), QStringList({"Fireball"}));
    // findText gives -1 because the prohibited school is left out of the filter.
    QCOMPARE(page->SpellSchoolSelector->findText("Conjuration"), -1);
    OpenPage(*w, TPageId::Skills);
    QCOMPARE(Names(w->SkillsPage->TrainedSkills->BoundList()), QStringList({"Spellcraft"}));
    OpenPage(*w, TPageId::Feats);
    QCOMPARE(Names(w->FeatsPage->LearnedFeats->BoundList()), QStringList({"Alertness"}));
    QCOMPARE(Names(w->FeatsPage->BonusFeatsLearned->BoundList()), QStringList({"Empower Spell"}));
  }

  // A class that goes (a new character, or its last level removed) leaves
  // no page bound to its lists, even before the class selector is rebuilt.
  void aClassThatGoesLeavesNoListBehind() {
    MakeClericWizard(*w);
    QVERIFY(ConfigureClass(*w, "Wizard"));
    // Each page is opened once so that it binds to the wizard's lists before they go.
    for (TPageId shown : {TPageId::Skills, TPageId::Feats, TPageId::Spells}) OpenPage(*w, shown);
    QVERIFY(page->TrainedSpells->BoundList());
    // From here until RefreshClassSelector, ConfiguredClass points at freed memory, so neither
    // this test nor the pages may read through it.
    delete w->ConfiguredClass;  // still named by the frame until the selector is rebuilt
    w->RefreshCharacter();
    QVERIFY(!page->TrainedSpells->BoundList());
    QVERIFY(!page->AvailableSpells->BoundList());
    QVERIFY(!w->SkillsPage->TrainedSkills->BoundList());
    QVERIFY(!w->SkillsPage->AvailableSkills->BoundList());
    QVERIFY(!w->FeatsPage->BonusFeatsLearned->BoundList());
    for (TPageId shown : {TPageId::Skills, TPageId::Feats, TPageId::Spells}) {
      OpenPage(*w, shown);
      // grab() paints the window at once, so drawing code that still used the deleted lists would
      // run here.
      w->grab();
    }
    w->RefreshClassSelector();
    QVERIFY(ConfigureClass(*w, "Cleric"));
    QCOMPARE(page->TrainedSpells->BoundList(), &w->ConfiguredClass->KnownSpells);

    w->StartNewCharacter();
    OpenPage(*w, TPageId::Spells);
    QVERIFY(!page->TrainedSpells->BoundList());
    QCOMPARE(page->SpellInfoGrid->item(0, 0)->text(), QString());
  }

  // Each row carries "Level n" at the top right and the school at the bottom.
  void rowTextsAreDrawn() {
    AddLevels(*w, "Wizard", 1);
    OpenPage(*w, TPageId::Spells);
    QVERIFY(page->SpellChoices->Count() > 0);
    const QImage image = page->AvailableSpells->grab().toImage();
    const int right = page->AvailableSpells->TextAreaWidth();
    // True if a single pixel has blue more than 40 above both red and green. (200, 200, 255)
    // passes, while (220, 220, 255) and any grey do not.
    auto bluish = [&](const QRect& area) {
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
          // Widget coordinates are used as image pixels, which holds at a device pixel ratio of 1.
          const QColor c = image.pixelColor(x, y);
          if (c.blue() > c.red() + 40 && c.blue() > c.green() + 40) return true;
        }
      return false;
    };
    const int strip = page->AvailableSpells->TopStrip();  // the filter field above the rows
    // Covers strip + 1 to strip + 11, the top of the first row, where the level is drawn; the next
    // area starts 20 pixels lower, at the school.
    QVERIFY(bluish(QRect(right - 50, strip + 1, 46, 11)));
    QVERIFY(bluish(QRect(right - 40, strip + 21, 36, 10)));
    QVERIFY(!bluish(QRect(right - 50, 13, 46, 6)));
    // The level is stored as a floating-point number but must be shown without decimals.
    QCOMPARE(SpellRowLevelText(*page->SpellChoices->First()), std::string("Level 0"));
  }
};

int main(int argc, char** argv) { return RunGuiTest<SpellsPageTest>(argc, argv); }
#include "test_page_spells.moc"
