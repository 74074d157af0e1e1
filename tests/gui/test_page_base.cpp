// The Base page, clicked as a player clicks it: race, alignment, the class
// lists with their refusals, the base class window, and the dice.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <set>

#include "PointsPageSupport.h"
#include "support/EditorTestSupport.h"
#include "support/GuiTestMain.h"
#include "character/DNDClassRules.h"
#include "ui/FrmBaseClassSelect.h"
#include "ui/PageBase.h"

using namespace pagetest;
using editortest::ChooseEntry;

namespace {
// Answers the next base class window: picks `entry` and clicks "&Ok", or
// clicks "&Cancel" when `entry` is empty. Records what it offered.
void AnswerBaseClassWindow(const QString& entry, QStringList* offered) {
  // The window is modal, so the click that opens it does not return until it is closed. The answer
  // is therefore queued before that click and runs inside the window's own event loop. The list
  // behind the pointer must still exist by then.
  QTimer::singleShot(0, [entry, offered] {
    auto* window = qobject_cast<TBaseClassSelect*>(QApplication::activeModalWidget());
    // When no window came up, the queued answer ends here and leaves the list untouched.
    if (!window) return;
    // Entries are appended, so a list passed in twice holds the offers of both windows.
    for (int i = 0; i < window->ParameterList->count(); ++i) *offered << window->ParameterList->item(i)->text();
    if (entry.isEmpty()) {
      QTest::mouseClick(window->CancelBtn, Qt::LeftButton);
      return;
    }
    const auto found = window->ParameterList->findItems(entry, Qt::MatchExactly);
    // An entry that is not offered is not clicked, but Ok still is, so that the test does not hang
    // on an open window.
    if (!found.isEmpty()) {
      const QRect r = window->ParameterList->visualItemRect(found.first());
      QTest::mouseClick(window->ParameterList->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    QTest::mouseClick(window->OkBtn, Qt::LeftButton);
  });
}

QStringList AlignmentEntries(const QComboBox* box) {
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  return entries;
}

// Dark blue ink (anti-aliased on the grey row): far more blue than red.
bool HasDarkBlue(const QImage& image, const QRect& area) {
  // The area is cut to the picture, so a rectangle that reaches over its edge reads no pixel
  // outside it.
  for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
    for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x) {
      const QColor c(image.pixel(x, y));
      // A dark blue of (0, 0, 128) passes with a difference of 128. Grey (136, 136, 136) fails
      // with a difference of 0, and a pale blue (200, 200, 255) fails for its high red.
      if (c.blue() - c.red() > 40 && c.red() < 120) return true;
    }
  return false;
}
}  // namespace

class BasePageTest : public TGuiTest {
  Q_OBJECT

public:
  BasePageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    w = NewWindow();
    QVERIFY(w);
    page = w->BasePage;
    // A prestige class that advances another class's spells, open to all.
    theurge = World().FindOrCreateClass("Test Theurge");
    theurge->MaxLevels = 10;
    theurge->HitDie = 4;
    // This one value makes the class depend on another: the page asks for a base class, or refuses
    // when there is none to offer.
    theurge->LevelAt(1).Points.ExtraCasterLevel = 1;
    // The class joined the world after the window was made, so the list has to be drawn again to
    // show it.
    page->AvailableClasses->Repaint();
    OpenPage(*w, TPageId::Base);
  }

  void Cleanup() override { Dispose(w); }

  std::unique_ptr<TMain> w;
  // Borrowed from the window and, like it, of use only until Cleanup.
  TBasePage* page = nullptr;
  TBaseClass* theurge = nullptr;
  // A member and not a local, because the queued answer writes to it through a pointer and may run
  // after the line that queued it.
  QStringList ignored;  // choices of windows a test does not look at

  TCharacter& hero() { return *w->Character; }
  // One text for each class, such as "Fighter 2", in the order of the character's list, so one
  // comparison covers names, levels and order.
  QStringList Classes() {
    QStringList names;
    for (TTrainedClass* c : hero().Classes) names << QStringLiteral("%1 %2").arg(ToQt(c->GetName())).arg(c->Level);
    return names;
  }

private slots:
  void aClickAddsAClassAndTheNextRaisesIt() {
    QVERIFY(ClickRow(page->AvailableClasses, "Fighter"));
    QCOMPARE(Classes(), QStringList({"Fighter 1"}));
    QVERIFY(ClickRow(page->AvailableClasses, "Fighter"));
    QVERIFY(ClickRow(page->AvailableClasses, "Rogue"));
    QCOMPARE(Classes(), QStringList({"Fighter 2", "Rogue 1"}));
    QCOMPARE(page->ShowLevel->text(), QStringLiteral("3"));
    // The selector has one entry for each class, not for each level: three levels, two entries.
    QCOMPARE(w->ClassSelector->count(), 2);
    QVERIFY(w->ClassSelector->isEnabled());
    // The arrows of the class list.
    QVERIFY(ClickArrow(page->Classes, "Rogue", true));
    QVERIFY(ClickArrow(page->Classes, "Fighter", false));
    QCOMPARE(Classes(), QStringList({"Fighter 1", "Rogue 2"}));
    // One level up and one down leave the total at 3.
    QCOMPARE(w->windowTitle().contains("(Level 3)"), true);
    KeepPicture(w.get(), QStringLiteral("base-page"));
  }

  void levelTwentyIsTheOnlyNotice() {
    AddLevels(*w, "Fighter", 20);
    // Assassin has prerequisites the fighter lacks; they are not looked at.
    QVERIFY(ClickRow(page->AvailableClasses, "Assassin"));
    QCOMPARE(Notice(), QStringLiteral("Your total levels cannot exceed 20."));
    QVERIFY(ClickArrow(page->Classes, "Fighter", true));
    // Both limits are reached here, 20 for the class and 20 in all, and the arrow names that of
    // the class.
    QCOMPARE(Notice(), QStringLiteral("This class cannot raise above level 20"));
    QCOMPARE(Classes(), QStringList({"Fighter 20"}));
  }

  void aClassStopsAtItsMaximumLevel() {
    // The Test Theurge cannot be taken without a spellcasting class, so the wizard comes first.
    AddLevels(*w, "Wizard", 2);
    AnswerBaseClassWindow("Wizard", &ignored);
    QVERIFY(ClickRow(page->AvailableClasses, "Test Theurge"));
    // Set directly, past the checks of the page. The total is 2 + 10 = 12, so the limit of 20
    // cannot be the cause of the notices below.
    hero().FindClass(theurge)->SetLevel(10);
    w->RefreshCharacter();
    QVERIFY(ClickRow(page->AvailableClasses, "Test Theurge"));
    QCOMPARE(Notice(), QStringLiteral("This class cannot raise above level 10"));
    QVERIFY(ClickArrow(page->Classes, "Test Theurge", true));
    QCOMPARE(Notice(), QStringLiteral("This class cannot raise above level 10"));
    QCOMPARE(hero().FindClass(theurge)->Level, 10);
    // Below its maximum, the twenty levels of the character are the limit.
    hero().FindClass(World().FindClass("Wizard"))->SetLevel(11);
    hero().FindClass(theurge)->SetLevel(9);
    w->RefreshCharacter();
    QVERIFY(ClickArrow(page->Classes, "Test Theurge", true));
    QCOMPARE(Notice(), QStringLiteral("Your total levels cannot exceed 20."));
  }

  void aPrestigeCasterNeedsASpellcastingClass() {
    AddLevels(*w, "Fighter", 3);
    // No answer is queued, since the refusal must come without the base class window.
    QVERIFY(ClickRow(page->AvailableClasses, "Test Theurge"));
    QCOMPARE(Dialogs::Shown().last(),
             QStringLiteral("There are no spellcasting classes available. You need at least one "
                            "spellcasting class to select this class."));
    QCOMPARE(Classes(), QStringList({"Fighter 3"}));
  }

  void theBaseClassWindowAnsweredBothWays() {
    AddLevels(*w, "Cleric", 2);
    AddLevels(*w, "Fighter", 1);
    AddLevels(*w, "Wizard", 2);
    QStringList offered;
    // The empty entry stands for Cancel, which must leave the class list without the new class.
    AnswerBaseClassWindow(QString(), &offered);
    QVERIFY(ClickRow(page->AvailableClasses, "Test Theurge"));
    // The Fighter is missing from the offer: only the classes that cast spells are listed.
    QCOMPARE(offered, QStringList({"Cleric", "Wizard"}));
    QCOMPARE(hero().FindClass(theurge), nullptr);

    AnswerBaseClassWindow("Wizard", &offered);
    QVERIFY(ClickRow(page->AvailableClasses, "Test Theurge"));
    QVERIFY(hero().FindClass(theurge));
    QCOMPARE(ToQt(hero().FindClass(theurge)->CasterClassName), QStringLiteral("Wizard"));
    // The class list names the base class in small dark blue letters.
    const QImage shot = page->Classes->grab().toImage();
    const int row = RowTop(page->Classes, "Test Theurge");
    // The strip starts 100 pixels in, ends 40 short of the right edge of the text area and is 14
    // high, so it covers only a part of the row.
    QVERIFY(HasDarkBlue(shot, QRect(100, row + 1, page->Classes->TextAreaWidth() - 140, 14)));
    // The counter-check: a row without a base class shows no such ink over its whole width, so the
    // find above is not the ordinary lettering.
    QVERIFY(!HasDarkBlue(shot, QRect(0, RowTop(page->Classes, "Wizard"), page->Classes->TextAreaWidth(), 32)));
    KeepPicture(page, QStringLiteral("base-page-caster"));
  }

  void removalRefusedWhileAnotherClassNeedsIt() {
    AddLevels(*w, "Wizard", 1);
    AnswerBaseClassWindow("Wizard", &ignored);
    QVERIFY(ClickRow(page->AvailableClasses, "Test Theurge"));
    // At level 1 the down arrow would remove the class, and the Test Theurge was taken with the
    // wizard as its base.
    QVERIFY(ClickArrow(page->Classes, "Wizard", false));
    QCOMPARE(Dialogs::Shown().last(),
             QStringLiteral("The Test Theurge requires this class. Please remote Test Theurge first."));
    QCOMPARE(Classes(), QStringList({"Wizard 1", "Test Theurge 1"}));
    // At level 2 the wizard may go down.
    QVERIFY(ClickArrow(page->Classes, "Wizard", true));
    QVERIFY(ClickArrow(page->Classes, "Wizard", false));
    QCOMPARE(Classes(), QStringList({"Wizard 1", "Test Theurge 1"}));
    // The prestige class goes first, then the wizard.
    QVERIFY(ConfigureClass(*w, "Test Theurge"));
    QVERIFY(ClickArrow(page->Classes, "Test Theurge", false));
    QCOMPARE(Classes(), QStringList({"Wizard 1"}));
    QCOMPARE(w->ClassSelector->count(), 1);
    QCOMPARE(ToQt(w->ConfiguredClass->GetName()), QStringLiteral("Wizard"));
    QVERIFY(ClickArrow(page->Classes, "Wizard", false));
    QVERIFY(Classes().isEmpty());
    QCOMPARE(w->ClassSelector->count(), 0);
    QVERIFY(!w->ClassSelector->isEnabled());
    // With the last class gone there is nothing left to configure, and the pointer must be null
    // instead of pointing to a removed class.
    QCOMPARE(w->ConfiguredClass, nullptr);
  }

  void aForbiddenAlignmentLeavesTheSelector() {
    ChooseEntry(page->Alignment, "Chaotic Evil");
    QCOMPARE(hero().Alignment, AlignmentCode(8));
    // A bit mask in which bit n bars alignment code n: 1 << 8 bars code 8, Chaotic Evil, which the
    // character has at this moment.
    World().FindClass("Fighter")->ForbiddenAlignments = 1 << 8;
    QVERIFY(ClickRow(page->AvailableClasses, "Fighter"));
    QVERIFY(!AlignmentEntries(page->Alignment).contains("Chaotic Evil"));
    // Nine alignments less the barred one. The selection falls back to the first entry, and the
    // character follows it.
    QCOMPARE(page->Alignment->count(), 8);
    QCOMPARE(page->Alignment->currentText(), QStringLiteral("Lawful Good"));
    QCOMPARE(hero().Alignment, AlignmentCode(0));
    // Another allowed alignment is kept when the class list changes again.
    ChooseEntry(page->Alignment, "Neutral Evil");
    QVERIFY(ClickRow(page->AvailableClasses, "Rogue"));
    QCOMPARE(page->Alignment->currentText(), QStringLiteral("Neutral Evil"));
    // The class belongs to the world and not to this window, so the change is taken back here.
    World().FindClass("Fighter")->ForbiddenAlignments = 0;
  }

  void aRaceThatCostsTooManyLevels() {
    TBaseRace* costly = World().FindOrCreateRace("Test Giant");
    costly->LevelCost = 2;
    // The race is made after the selector was filled, so the selector is filled again to offer it.
    page->FillRaces();
    w->RefreshCharacter();
    const QString before = page->RaceSelector->currentText();
    // 19 levels and a cost of 2 make 21, one too many, which is the 1 in the message. With 18 the
    // sum is exactly 20 and the race is accepted.
    AddLevels(*w, "Fighter", 19);
    ChooseEntry(page->RaceSelector, "Test Giant");
    QCOMPARE(Dialogs::Shown().last(),
             QStringLiteral("This race costs several levels to have, which would take you over the 20 "
                            "maximum. Please remove 1 character level(s) before selecting this race."));
    // A refusal puts the selector back, so that it does not show a race the character does not
    // have.
    QCOMPARE(page->RaceSelector->currentText(), before);
    QCOMPARE(ToQt(hero().Race->GetName()), before);
    hero().FindClass(World().FindClass("Fighter"))->SetLevel(18);
    w->RefreshCharacter();
    ChooseEntry(page->RaceSelector, "Test Giant");
    QCOMPARE(hero().Race, costly);
    QCOMPARE(page->ShowLevel->text(), QStringLiteral("20"));
  }

  void mouseOverTextsGoToTheStatusPanel() {
    AddLevels(*w, "Rogue", 1);
    const int row = RowTop(page->AvailableClasses, "Fighter");
    QTest::mouseMove(page->AvailableClasses, QPoint(30, row + 10));
    QCOMPARE(w->Panel7->text(), ToQt(World().FindClass("Fighter")->GetDescription()));
    QTest::mouseMove(page->Classes, QPoint(30, 10));
    QCOMPARE(w->Panel7->text(), ToQt(hero().Classes.First()->GetDescription()));
  }

  // A prestige class whose requirements do not hold is greyed and names
  // what is missing, as the Finished page does; a click still tells.
  void aPrestigeClassWhoseRequirementsFailIsGreyedAndSaysWhy() {
    AddLevels(*w, "Fighter", 1);
    TDNDListBox* list = page->AvailableClasses;
    const int defender = RowTop(list, "Dwarven Defender");
    QVERIFY(defender >= 0);
    // Reads a point close to the corner of the row to get its background colour.
    QCOMPARE(QColor(list->grab().toImage().pixel(4, defender + 4)), QColor(0x88, 0x88, 0x88));
    const QPoint at(30, defender + 16);
    // The tooltip event is sent by hand, which spares the test the delay of a real hover.
    QHelpEvent help(QEvent::ToolTip, at, list->mapToGlobal(at));
    QApplication::sendEvent(list, &help);
    // Read only while the tip shows, and then hidden, so that a text from elsewhere is not taken
    // for this one.
    const QString why = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    // The reason must be the very text of the class rules, so that the list and the rules cannot
    // drift apart.
    QCOMPARE(why, ToQt(ClassUnavailable(hero(), *World().FindClass("Dwarven Defender"))));
    QVERIFY2(why.startsWith("Unmet Requirements: ") && why.contains("Dodge"), qPrintable(why));
    QTest::mouseMove(list, at);
    // The panel need only begin with the reason; more text may follow it.
    QVERIFY2(w->Panel7->text().startsWith(why), qPrintable(w->Panel7->text()));
    KeepPicture(w.get(), QStringLiteral("page-base-greyed"));
    // The class the character has, and a base class, are not greyed.
    for (const char* name : {"Fighter", "Wizard"}) {
      const int top = RowTop(list, name);
      QVERIFY2(QColor(list->grab().toImage().pixel(4, top + 4)) != QColor(0x88, 0x88, 0x88), name);
    }
    QVERIFY(ClickRow(list, "Dwarven Defender"));
    QCOMPARE(Classes(), QStringList({"Fighter 1"}));
    QVERIFY(Notice().contains("Dodge"));
  }

  void theDiceChooseAmongEveryEntry() {
    SeedRandom(99);  // the window seeds from the clock when it is made
    std::set<QString> races, alignments, genders, classes;
    // With nine even chances, an alignment is missed by all 150 draws with a probability of about
    // (8/9)^150, or two in a hundred million. The fixed seed makes the run repeatable.
    for (int i = 0; i < 150; ++i) {
      QTest::mouseClick(page->SpeedButton8, Qt::LeftButton);
      races.insert(page->RaceSelector->currentText());
      QTest::mouseClick(page->SpeedButton9, Qt::LeftButton);
      alignments.insert(page->Alignment->currentText());
      QTest::mouseClick(page->SpeedButton1, Qt::LeftButton);
      genders.insert(page->GenderSelector->currentText());
    }
    QCOMPARE(int(races.size()), World().Races.Count());  // the last race included
    QVERIFY(races.count(page->RaceSelector->itemText(page->RaceSelector->count() - 1)));
    QCOMPARE(int(alignments.size()), 9);
    QVERIFY(genders.count("Male") && genders.count("Female"));
    QCOMPARE(ToQt(hero().Race->GetName()), page->RaceSelector->currentText());
    QCOMPARE(hero().Alignment, page->Alignment->currentData().toInt());

    // Class levels: every class of the world may come up, the last one (our
    // Test Theurge, answered with the wizard) included.
    AddLevels(*w, "Wizard", 1);
    // Stays valid through the loop, because classes are removed from the end and the first one is
    // kept.
    TTrainedClass* wizard = hero().Classes.First();
    for (int i = 0; i < 100; ++i) {
      // Queued in each round, since it is not known beforehand whether the draw will be the class
      // that opens the window.
      AnswerBaseClassWindow("Wizard", &ignored);
      QTest::mouseClick(page->SpeedButton10, Qt::LeftButton);
      // Lets an answer that was not needed run out while no window is open, so that it is not left
      // over for the next round.
      QApplication::processEvents();
      for (TTrainedClass* c : hero().Classes) classes.insert(ToQt(c->GetName()));
      // Back to the lone first-level wizard for the next draw.
      while (hero().Classes.Count() > 1) QVERIFY(hero().RemoveClass(hero().Classes.Last()));
      // The draw may have raised the wizard instead of adding a class. The level is set behind the
      // page's back, so the selector and the page are refreshed after it.
      wizard->SetLevel(1);
      w->RefreshClassSelector();
      w->RefreshCharacter();
    }
    QVERIFY(classes.count("Test Theurge"));
    QVERIFY(classes.count("Barbarian"));
  }

  void theListsSpeakToAssistiveTechnology() {
    QAccessibleInterface* available = QAccessible::queryAccessibleInterface(page->AvailableClasses);
    QCOMPARE(available->text(QAccessible::Name), QStringLiteral("Available Classes"));
    QAccessibleInterface* fighter = nullptr;
    // The entry is looked up by its accessible name, as a screen reader would find it, and not by
    // its place in the list.
    for (int i = 0; i < available->childCount(); ++i)
      if (available->child(i)->text(QAccessible::Name) == "Fighter") fighter = available->child(i);
    QVERIFY(fighter);
    // A press does the work of a click: the first adds the class and the second raises it to 2,
    // the value read below.
    fighter->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    fighter->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface* classes = QAccessible::queryAccessibleInterface(page->Classes);
    QCOMPARE(classes->text(QAccessible::Name), QStringLiteral("Classes"));
    QCOMPARE(classes->childCount(), 1);
    QCOMPARE(classes->child(0)->text(QAccessible::Name), QStringLiteral("Fighter"));
    QCOMPARE(classes->child(0)->text(QAccessible::Value), QStringLiteral("2"));
    // The increase action stands for the up arrow of the row and takes the class from 2 to 3.
    classes->child(0)->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(Classes(), QStringList({"Fighter 3"}));
  }
};

int main(int argc, char** argv) { return RunGuiTest<BasePageTest>(argc, argv); }
#include "test_page_base.moc"
