// The Magic page, driven through its selectors on the core rules world.
#include "PointsPageSupport.h"
#include "support/GuiTestMain.h"
#include "ui/PageMagic.h"
#include "ui/PageSpells.h"

using namespace pagetest;

// The tests pick entries in the selectors and check three places: the selectors themselves, the
// fields of the character, and the school list on the Spells page, which depends on the prohibited
// schools chosen here.
class MagicPageTest : public TGuiTest {
  Q_OBJECT

public:
  MagicPageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    w = NewWindow();
    QVERIFY(w);
    page = w->MagicPage;
  }

  void Cleanup() override { Dispose(w); }

  std::unique_ptr<TMain> w;
  TMagicPage* page = nullptr;

  // Looks the character up again at each call, so a test does not hold on to one that a new
  // character may have replaced.
  TCharacter& hero() { return *w->Character; }

  // Picks an entry of a closed selector with the keyboard, as a user can.
  static void Choose(QComboBox* box, const QString& text) {
    // findText gives -1 for a missing entry. The check must leave before the loops, since the Up
    // loop could never get below index 0. On the way to the target each key press selects the
    // entry it passes, so the page also handles those in between.
    const int target = box->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    box->setFocus();
    while (box->currentIndex() < target) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > target) QTest::keyClick(box, Qt::Key_Up);
  }

  static QStringList Entries(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
  }

private slots:
  // The levels add up on one character, and the page is opened again after each addition to bring
  // the panels up to date.
  void thePanelsFollowTheClasses() {
    OpenPage(*w, TPageId::Magic);
    QVERIFY(page->SpecializationPanel->isHidden());
    QVERIFY(page->DomainPanel->isHidden());
    QVERIFY(page->NoChoiceText->isVisible());
    // A class with nothing to choose here is named, not left as a blank page.
    AddLevels(*w, "Ranger", 5);
    OpenPage(*w, TPageId::Magic);
    QVERIFY(page->NoChoiceText->isVisible());
    QCOMPARE(page->NoChoiceText->text(), QStringLiteral("Rangers choose no school or domain"));
    KeepPicture(w.get(), QStringLiteral("page-magic-ranger"));
    AddLevels(*w, "Fighter", 1);
    OpenPage(*w, TPageId::Magic);
    QCOMPARE(page->NoChoiceText->text(), QStringLiteral("Rangers and Fighters choose no school or domain"));
    AddLevels(*w, "Wizard", 5);
    OpenPage(*w, TPageId::Magic);
    // One class with a choice is enough to hide the text, though the Ranger and Fighter levels are
    // still there.
    QVERIFY(page->NoChoiceText->isHidden());
    QVERIFY(page->SpecializationPanel->isVisible());
    QVERIFY(page->DomainPanel->isHidden());
    AddLevels(*w, "Cleric", 5);
    OpenPage(*w, TPageId::Magic);
    QVERIFY(page->DomainPanel->isVisible());
    Choose(page->SpecializeSelect, "Evocation");
    KeepPicture(w.get(), QStringLiteral("page-magic"));
  }

  void evocationGivesUpOneOfEightChoices() {
    AddLevels(*w, "Wizard", 1);
    OpenPage(*w, TPageId::Magic);
    QCOMPARE(Entries(page->SpecializeSelect),
             QStringList({"None", "Abjuration", "Conjuration", "Enchantment", "Divination", "Evocation",
                          "Illusion", "Necromancy", "Transmutation"}));
    QVERIFY(!page->ProhibitedSelect->isEnabled());
    Choose(page->SpecializeSelect, "Evocation");
    // An entry is one complete way to pay for the specialization, either a single school or a
    // group such as "Abjuration, Divination, Necromancy".
    QCOMPARE(page->ProhibitedSelect->count(), 8);
    QVERIFY(page->ProhibitedSelect->isEnabled());
    QCOMPARE(page->ProhibitedSelect->currentText(), QStringLiteral("Conjuration"));
    QCOMPARE(hero().Specialisation, std::string("Evocation"));
    // Nothing was picked in the second selector yet: choosing Evocation preselects its first entry
    // and stores that at once.
    QCOMPARE(hero().ProhibitedSchools, std::string("Conjuration"));
    // The spells page offers every school but the one given up.
    const QStringList schools = Entries(w->SpellsPage->SpellSchoolSelector);
    // Ten entries without a specialization, counting All and Universal, less the one school given
    // up.
    QCOMPARE(schools.size(), 9);
    QVERIFY(!schools.contains("Conjuration"));
    QCOMPARE(schools.first(), QStringLiteral("All"));

    Choose(page->ProhibitedSelect, "Abjuration, Divination, Necromancy");
    QCOMPARE(hero().ProhibitedSchools, std::string("Abjuration, Divination, Necromancy"));
    // The new choice replaces the old one, so Conjuration is back and three others are gone: 10 -
    // 3 = 7 entries.
    QCOMPARE(Entries(w->SpellsPage->SpellSchoolSelector),
             QStringList({"All", "Conjuration", "Enchantment", "Evocation", "Illusion", "Transmutation",
                          "Universal"}));
    // A refresh keeps what is shown.
    w->RefreshCharacter();
    QCOMPARE(page->SpecializeSelect->currentText(), QStringLiteral("Evocation"));
    QCOMPARE(page->ProhibitedSelect->currentText(), QStringLiteral("Abjuration, Divination, Necromancy"));

    // Choosing None by hand empties both fields of the character and gives the Spells page its
    // full list back.
    Choose(page->SpecializeSelect, "None");
    QVERIFY(!page->ProhibitedSelect->isEnabled());
    QCOMPARE(page->ProhibitedSelect->count(), 0);
    QVERIFY(hero().Specialisation.empty());
    QVERIFY(hero().ProhibitedSchools.empty());
    QCOMPARE(Entries(w->SpellsPage->SpellSchoolSelector).size(), 10);
  }

  // What a file brings is shown by the next refresh.
  void storedValuesAreShown() {
    AddLevels(*w, "Wizard", 1);
    // The fields are set directly, past the selectors, so only the refresh can bring them onto the
    // page.
    hero().Specialisation = "Illusion";
    hero().ProhibitedSchools = "Divination, Necromancy";
    w->RefreshCharacter();
    QCOMPARE(page->SpecializeSelect->currentText(), QStringLiteral("Illusion"));
    QCOMPARE(page->ProhibitedSelect->currentText(), QStringLiteral("Divination, Necromancy"));
    // The number of entries depends on the school: six for Illusion, against eight for Evocation.
    QCOMPARE(page->ProhibitedSelect->count(), 6);
    // Only this field is cleared. The selector for prohibited schools becomes empty, yet the
    // stored value stays, unlike when None is picked by hand.
    hero().Specialisation.clear();
    w->RefreshCharacter();
    QCOMPARE(page->SpecializeSelect->currentText(), QStringLiteral("None"));
    QCOMPARE(page->ProhibitedSelect->count(), 0);
    // Refreshing shows, it does not store.
    QCOMPARE(hero().ProhibitedSchools, std::string("Divination, Necromancy"));
  }

  void domainsAreChosenFromTheWorld() {
    AddLevels(*w, "Cleric", 1);
    OpenPage(*w, TPageId::Magic);
    QStringList domains;
    // Starts at 1 because the selectors leave out the first domain of the world, so domains[0] is
    // Items(1). The test needs at least five names in this list.
    for (int i = 1; i < World().Domains.Count(); ++i) domains << ToQt(World().Domains.Items(i)->GetName());
    QCOMPARE(Entries(page->SelDomain1), domains);
    QCOMPARE(Entries(page->SelDomain2), domains);
    // A new character holds the first two domains.
    QCOMPARE(page->SelDomain1->currentText(), domains[0]);
    QCOMPARE(page->SelDomain2->currentText(), domains[1]);
    // Entries 3 and 4 differ from the defaults 0 and 1, so the stored names can only come from
    // these choices.
    Choose(page->SelDomain1, domains[3]);
    Choose(page->SelDomain2, domains[4]);
    QCOMPARE(ToQt(hero().Domain1), domains[3]);
    QCOMPARE(ToQt(hero().Domain2), domains[4]);
    // The page is not opened again here: starting a new character must itself put both selectors
    // back to the defaults.
    w->StartNewCharacter();
    QCOMPARE(page->SelDomain1->currentText(), domains[0]);
    QCOMPARE(page->SelDomain2->currentText(), domains[1]);
  }
};

int main(int argc, char** argv) { return RunGuiTest<MagicPageTest>(argc, argv); }
#include "test_page_magic.moc"
