// The Skills page, clicked as a player clicks it, on the core rules world.
#include <QMouseEvent>

#include "PointsPageSupport.h"
#include "support/GuiTestMain.h"
#include "ui/PageSkills.h"

using namespace pagetest;

// Drives the Skills page with synthetic mouse and key events, then checks the widgets' texts and
// the character data behind them together. Init makes the window, and page, hero() and bought()
// all reach through it, so none of them works without w. Tests that need skill points start with
// EnterAsWizard, which also picks the class that bought() and the class counter refer to. From
// there a click on an available row buys a rank, the arrows change it, and the combined list and
// counter have to follow.
class SkillsPageTest : public TGuiTest {
  Q_OBJECT

public:
  SkillsPageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    w = NewWindow();
    // A failed QVERIFY returns from Init here, before the next line would dereference a null
    // window.
    QVERIFY(w);
    page = w->SkillsPage;
  }

  void Cleanup() override { Dispose(w); }

  std::unique_ptr<TMain> w;
  TSkillsPage* page = nullptr;

  TCharacter& hero() { return *w->Character; }
  // Looks up ConfiguredClass on each call, so after ConfigureClass it gives the new class's list.
  // A class must be configured first, as the pointer is dereferenced unchecked.
  TSkillList& bought() { return w->ConfiguredClass->BoughtSkills; }
  // The counter is read back from its label. A text that is no number, such as the "-" shown
  // without a class, also gives 0.
  int ClassLeft() { return page->ClassSP->text().toInt(); }
  int CombinedLeft() { return page->CombinedSP->text().toInt(); }
  // Uses the widget's row number as an index into bought(), which holds only while the trained
  // list shows that same list in the same order. Gives null when no row has the name.
  TTrainedSkill* Bought(const QString& name) {
    const int i = IndexOf(page->TrainedSkills, name);
    return i < 0 ? nullptr : bought().Items(i);
  }

  // A cleric/wizard on the Skills page, configuring the wizard.
  void EnterAsWizard() {
    // The classes must exist before one can be configured. A failed check below leaves only this
    // helper, and the calling test runs on.
    MakeClericWizard(*w);
    QVERIFY(ConfigureClass(*w, "Wizard"));
    OpenPage(*w, TPageId::Skills);
    QCOMPARE(w->CurrentPage(), TPageId::Skills);
  }

private slots:
  void withoutAClassTheCountersShowADashAndTheListsAreEmpty() {
    OpenPage(*w, TPageId::Skills);
    QCOMPARE(page->ClassSP->text(), QStringLiteral("-"));
    QCOMPARE(page->CombinedSP->text(), QStringLiteral("-"));
    // Without a class the lists are bound to nothing at all, which is not the same as being bound
    // to an empty list.
    QVERIFY(!page->AvailableSkills->BoundList());
    QVERIFY(!page->TrainedSkills->BoundList());
    QCOMPARE(page->CrossClass->currentText(), QStringLiteral("Class"));
  }

  void buyingRaisingAndLoweringRanks() {
    EnterAsWizard();
    TTrainedClass* wizard = w->ConfiguredClass;
    const int classPoints = hero().ClassSkillPoints(wizard);
    QCOMPARE(ClassLeft(), classPoints);
    const int combined = CombinedLeft();
    // Nothing is bought yet, so the combined counter must equal the full total; both baselines are
    // reused after the last rank is taken off.
    QCOMPARE(combined, hero().TotalSkillPoints());

    QVERIFY(ClickRow(page->AvailableSkills, "Concentration"));
    QCOMPARE(Names(&bought()), QStringList({"Concentration"}));
    QCOMPARE(ClassLeft(), classPoints - 1);
    QCOMPARE(CombinedLeft(), combined - 1);
    QCOMPARE(Names(page->CombinedTrainedSkills->BoundList()), QStringList({"Concentration"}));

    QVERIFY(ClickArrow(page->TrainedSkills, "Concentration", true));
    QCOMPARE(Bought("Concentration")->Ranks, 2.0);
    QCOMPARE(ClassLeft(), classPoints - 2);
    QCOMPARE(hero().RanksHeld(World().FindSkill("Concentration")), 2.0);

    // At 2 ranks the down arrow takes one off; at 1 it takes the row away.
    QVERIFY(ClickArrow(page->TrainedSkills, "Concentration", false));
    QCOMPARE(Bought("Concentration")->Ranks, 1.0);
    QVERIFY(ClickArrow(page->TrainedSkills, "Concentration", false));
    QVERIFY(bought().Empty());
    QCOMPARE(ClassLeft(), classPoints);
    QCOMPARE(CombinedLeft(), combined);
    // The character's combined list must drop its entry too, not keep one with no ranks.
    QVERIFY(hero().Skills.Empty());
  }

  void theUpArrowStopsAtTheMaximumRanks() {
    EnterAsWizard();
    QVERIFY(ClickRow(page->AvailableSkills, "Spellcraft"));
    const TBaseSkill* spellcraft = World().FindSkill("Spellcraft");
    const double max = hero().MaxRanks(spellcraft);
    // More points than the maximum must remain, or the arrow could stop for want of points and the
    // test would not prove the rank limit.
    QVERIFY(max > 1 && max < ClassLeft());
    // ClickArrow must succeed even once the ranks no longer rise, so its result tells of the click
    // and not of a raise.
    for (int i = 0; i < 30; ++i) QVERIFY(ClickArrow(page->TrainedSkills, "Spellcraft", true));
    QCOMPARE(Bought("Spellcraft")->Ranks, max);
    QCOMPARE(ClassLeft(), hero().ClassSkillPoints(w->ConfiguredClass) - int(max));
  }

  void noPointsLeftRefusesWithANoticeAndSilencesTheArrows() {
    EnterAsWizard();
    QVERIFY(ClickRow(page->AvailableSkills, "Concentration"));
    QVERIFY(ClickRow(page->AvailableSkills, "Spellcraft"));
    // Spend the rest on Concentration.
    Bought("Concentration")->Ranks = hero().ClassSkillPoints(w->ConfiguredClass) - 1;
    // The ranks were written directly into the list, so the counters need a refresh. Spellcraft
    // holds 1 rank and Concentration the rest: of 20 points, 19 + 1 leaves 0.
    w->RefreshCharacter();
    QCOMPARE(ClassLeft(), 0);
    QVERIFY(ClickRow(page->AvailableSkills, "Scry"));
    QCOMPARE(Notice(), QStringLiteral("No skillpoints left"));
    QVERIFY(w->Hint->isVisible());
    QCOMPARE(Names(&bought()), QStringList({"Concentration", "Spellcraft"}));
    QVERIFY(ClickArrow(page->TrainedSkills, "Spellcraft", true));
    QCOMPARE(Bought("Spellcraft")->Ranks, 1.0);
    QCOMPARE(ClassLeft(), 0);
  }

  void theSameSkillAndParameterAddNothing() {
    EnterAsWizard();
    const TBaseSkill* craft = World().FindSkill("Craft");
    // The answer has to be set before the click, because the click itself asks for the parameter.
    Dialogs::SetNextParameter(0);
    QVERIFY(ClickRow(page->AvailableSkills, "Craft"));
    QCOMPARE(Dialogs::OfferedParameters().size(), 1);
    QCOMPARE(Dialogs::OfferedParameters().first().size(), int(craft->Parameters.size()));
    const QString first = ToQt(craft->Parameters[0]);
    QCOMPARE(Names(&bought()), QStringList({"Craft (" + first + ")"}));
    const int left = ClassLeft();

    Dialogs::SetNextParameter(0);
    QVERIFY(ClickRow(page->AvailableSkills, "Craft"));
    QCOMPARE(Names(&bought()), QStringList({"Craft (" + first + ")"}));
    // Picking the same parameter again must not raise the existing row either; only a different
    // one, as below, makes a second row and costs a point.
    QCOMPARE(bought().First()->Ranks, 1.0);
    QCOMPARE(ClassLeft(), left);

    Dialogs::SetNextParameter(1);
    QVERIFY(ClickRow(page->AvailableSkills, "Craft"));
    QCOMPARE(bought().Count(), 2);
    QCOMPARE(ClassLeft(), left - 1);
  }

  void aCancelledParameterWindowAddsNothing() {
    EnterAsWizard();
    const int left = ClassLeft();
    Dialogs::SetNextParameter(-1);
    QVERIFY(ClickRow(page->AvailableSkills, "Knowledge"));
    // One recorded offer shows that the window was really asked, so the empty list comes from the
    // cancelled answer (-1) and not from a click that missed.
    QCOMPARE(Dialogs::OfferedParameters().size(), 1);
    QVERIFY(bought().Empty());
    QCOMPARE(ClassLeft(), left);
  }

  void theFilterAndTheClassSelectorRebind() {
    EnterAsWizard();
    TTrainedClass* wizard = w->ConfiguredClass;
    // These compare addresses: the page must show the class's own list, not an equal copy.
    QCOMPARE(page->AvailableSkills->BoundList(), &wizard->BaseClass->MainSkills);
    QCOMPARE(page->TrainedSkills->BoundList(), &wizard->BoughtSkills);
    page->CrossClass->setFocus();
    QTest::keyClick(page->CrossClass, Qt::Key_Down);
    QCOMPARE(page->CrossClass->currentText(), QStringLiteral("Cross-Class"));
    QCOMPARE(page->AvailableSkills->BoundList(), &wizard->BaseClass->CrossClassSkills);
    // A cross-class skill of both classes counts half.
    QVERIFY(ClickRow(page->AvailableSkills, "Climb"));
    QVERIFY(Bought("Climb")->CrossClass);

    QVERIFY(ConfigureClass(*w, "Cleric"));
    TTrainedClass* cleric = w->ConfiguredClass;
    // The filter stays on "Cross-Class" when the class changes, so the cleric's cross-class list
    // is expected, not the main one.
    QCOMPARE(page->AvailableSkills->BoundList(), &cleric->BaseClass->CrossClassSkills);
    QCOMPARE(page->TrainedSkills->BoundList(), &cleric->BoughtSkills);
    // Climb was charged to the wizard, so the cleric still has all its points, while the combined
    // list goes on showing the skill.
    QCOMPARE(ClassLeft(), hero().ClassSkillPoints(cleric));
    QCOMPARE(Names(page->CombinedTrainedSkills->BoundList()), QStringList({"Climb"}));
  }

  // Each row carries its key ability in dark blue at the right, clear of the
  // number column in the trained lists.
  void keyAbilityTextsAreDrawnInTheRows() {
    EnterAsWizard();
    QVERIFY(ClickRow(page->AvailableSkills, "Spellcraft"));
    // Blue must exceed both red and green by more than 40, so black, white and grey pixels never
    // count. The loops include bottom() and right(), which are the last pixels inside a QRect.
    auto bluish = [](const QImage& image, const QRect& area) {
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
          const QColor c = image.pixelColor(x, y);
          if (c.blue() > c.red() + 40 && c.blue() > c.green() + 40) return true;
        }
      return false;
    };
    const QImage available = page->AvailableSkills->grab().toImage();
    const int aw = page->AvailableSkills->TextAreaWidth();
    const int strip = page->AvailableSkills->TopStrip();  // the filter field above the rows
    QVERIFY(bluish(available, QRect(aw - 50, strip + 1, 46, 12)));
    // The left end of the same row must hold no such pixel, which shows that the match above is
    // not just the row's background.
    QVERIFY(!bluish(available, QRect(2, strip + 1, 30, 12)));
    const QImage trained = page->TrainedSkills->grab().toImage();
    const int tw = page->TrainedSkills->TextAreaWidth();
    // The text ends left of the number column: with a width of 200 this area covers x 117 to 162,
    // and the column checked next starts at 168.
    QVERIFY(bluish(trained, QRect(tw - 33 - 50, 1, 46, 12)));
    QVERIFY(!bluish(trained, QRect(tw - 32, 1, 30, 30)));
  }

  // The trained rows show the skill's total (key ability, ranks of every class, misc) beside the ranks.
  void trainedRowsShowTheSkillTotal() {
    EnterAsWizard();
    hero().BaseEffects.Abilities.Intelligence = 16;  // +3
    w->RefreshCharacter();
    QVERIFY(ClickRow(page->AvailableSkills, "Spellcraft"));
    QVERIFY(ClickArrow(page->TrainedSkills, "Spellcraft", true));
    TTrainedSkill* row = hero().Skills.FindBySkill(World().FindSkill("Spellcraft"));
    QVERIFY(row);
    QCOMPARE(row->Ranks, 2.0);
    // The +3 from Intelligence 16 and the 2 ranks make +5. The class's row and the combined row
    // are looked up separately and must agree.
    QCOMPARE(page->RowNote(page->TrainedSkills, w->ConfiguredClass->BoughtSkills.Items(0)),
             QStringLiteral("+3 INT  total +5"));
    QCOMPARE(page->RowNote(page->CombinedTrainedSkills, row), QStringLiteral("+3 INT  total +5"));
    // The catalogue rows keep the key ability alone.
    QCOMPARE(page->RowNote(page->AvailableSkills, World().FindSkill("Spellcraft")), QStringLiteral("+3 INT"));
  }

  void mouseOverATrainedSkillShowsItsCatalogueDescription() {
    EnterAsWizard();
    World().FindSkill("Spellcraft")->SetDescription("Identify spells as they are cast");
    QVERIFY(ClickRow(page->AvailableSkills, "Spellcraft"));
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 16), page->TrainedSkills->mapToGlobal(QPointF(20, 16)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move before it returns, so the panel can be read at once without
    // waiting for the event loop.
    QApplication::sendEvent(page->TrainedSkills, &move);
    QCOMPARE(w->Panel7->text(), QStringLiteral("Identify spells as they are cast"));
  }

  void screenshot() {
    EnterAsWizard();
    // Set ahead of the loop for Craft, the name in it that takes a parameter.
    Dialogs::SetNextParameter(2);
    for (const char* name : {"Concentration", "Spellcraft", "Craft"}) QVERIFY(ClickRow(page->AvailableSkills, name));
    QVERIFY(ClickArrow(page->TrainedSkills, "Spellcraft", true));
    KeepPicture(w.get(), QStringLiteral("page-skills"));
  }
};

int main(int argc, char** argv) { return RunGuiTest<SkillsPageTest>(argc, argv); }
#include "test_page_skills.moc"
