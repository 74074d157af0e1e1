/*
 * Offers an arcane school with its prohibited counterpart and two divine domains, and writes each
 * choice into the character as text. The handlers hang on the activated signal, which Qt sends for
 * a user's choice and not for a selection made by code, so showing a character does not write back
 * to it. The prohibited list depends on the school, so FillProhibited must run after a school is
 * selected and before the pair is stored. Storing a school also has the spells page rebuild its
 * filters; storing a domain does not.
 */
#include "ui/PageMagic.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterChoices.h"
#include "ui/PageCommon.h"
#include "ui/PageSpells.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/QtText.h"
#include "world/DNDWorld.h"

namespace {

QComboBox* MakeSelector(QWidget* parent, int y, const QString& hint) {
  auto* box = new QComboBox(parent);
  box->setGeometry(120, y, 240, 22);
  box->setToolTip(hint);
  return box;
}

// Text that is not in the list leaves the selection as it was, so callers need not check for it
// first.
void SelectText(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  if (index >= 0 && index != box->currentIndex()) box->setCurrentIndex(index);
}
}  // namespace

TMagicPage::TMagicPage(TPageHost& host, QWidget* parent) : TWizardPage(host, QString(), parent) {
  SpecializationPanel = new QFrame(this);
  SpecializationPanel->setGeometry(4, 0, 505, 100);
  MakePageLabel(SpecializationPanel, QStringLiteral("Arcane Specialization"), 4, 4, 300, 18, true);
  MakePageLabel(SpecializationPanel, QStringLiteral("Specialized in:"), 8, 32, 110, 18);
  SpecializeSelect = MakeSelector(SpecializationPanel, 30,
                                  QStringLiteral("School(s) your character is specialized in"));
  // "None" has to stay at index 0: the page reads an index of 0 or below as no specialisation. The
  // other entries are stored and looked up by their text, so a renamed school would no longer be
  // found for a character that holds the old name.
  SpecializeSelect->addItems({"None", "Abjuration", "Conjuration", "Enchantment", "Divination",
                              "Evocation", "Illusion", "Necromancy", "Transmutation"});
  MakePageLabel(SpecializationPanel, QStringLiteral("Prohibited in:"), 8, 62, 110, 18);
  ProhibitedSelect = MakeSelector(SpecializationPanel, 60,
                                  QStringLiteral("Schools your character is prohibited from"));
  ProhibitedSelect->setEnabled(false);
  SpecializeSelect->setAccessibleName(QStringLiteral("Specialized in"));
  ProhibitedSelect->setAccessibleName(QStringLiteral("Prohibited in"));
  connect(SpecializeSelect, &QComboBox::activated, this,
          [this] { Host.RunGuarded([this] { SpecializeSelectChange(); }); });
  connect(ProhibitedSelect, &QComboBox::activated, this,
          [this] { Host.RunGuarded([this] { ProhibitedSelectChange(); }); });

  DomainPanel = new QFrame(this);
  DomainPanel->setGeometry(4, 110, 505, 100);
  MakePageLabel(DomainPanel, QStringLiteral("Divine Domains"), 4, 4, 300, 18, true);
  const QString domainHint = QStringLiteral("Domain your character's deity upholds.");
  MakePageLabel(DomainPanel, QStringLiteral("Domain:"), 8, 32, 110, 18);
  SelDomain1 = MakeSelector(DomainPanel, 30, domainHint);
  MakePageLabel(DomainPanel, QStringLiteral("Domain:"), 8, 62, 110, 18);
  SelDomain2 = MakeSelector(DomainPanel, 60, domainHint);
  SelDomain1->setAccessibleName(QStringLiteral("First domain"));
  SelDomain2->setAccessibleName(QStringLiteral("Second domain"));
  connect(SelDomain1, &QComboBox::activated, this, [this] { SelDomain1Change(); });
  connect(SelDomain2, &QComboBox::activated, this, [this] { SelDomain2Change(); });
  NoChoiceText = MakePageLabel(this, QString(), 8, 4, 495, 36);
  NoChoiceText->setObjectName(QStringLiteral("NoChoiceText"));
  NoChoiceText->setWordWrap(true);
  NoChoiceText->hide();
  // The panels and the note take the width; the selectors keep theirs.
  PageAnchors(this).Set(SpecializationPanel, AnchorWidth).Set(DomainPanel, AnchorWidth).Set(NoChoiceText, AnchorWidth);
  SpecializationPanel->hide();
  DomainPanel->hide();
  // The character does not exist yet: its domains are selected by NewCharacter.
  const QStringList names = ToQtList(DomainChoices(World()));
  SelDomain1->addItems(names);
  SelDomain2->addItems(names);
}

// The panels' visibility is decided here and not in ShowCharacter, so a class change made while
// this page is open shows at the next entry.
void TMagicPage::EnterPage() {
  const bool school = Char().CanSpecialise();
  const bool domains = Char().CanSelectDomains();
  SpecializationPanel->setVisible(school);
  DomainPanel->setVisible(domains);
  // A blank page would look broken: say why nothing is offered.
  QString text;
  const TClassList& classes = Char().Classes;
  if (classes.Empty()) {
    text = QStringLiteral("Characters without a class choose no school or domain");
  } else {
    // Builds a plural list without duplicates. Fighter, Rogue, Fighter gives "Fighters" and
    // "Rogues"; takeLast removes "Rogues", and the rest joined with it reads "Fighters and Rogues
    // choose no school or domain". A single name stands alone. takeLast needs a non-empty list,
    // which the branch for no classes ensures.
    QStringList names;
    for (int i = 0; i < classes.Count(); ++i) {
      QString name = ToQt(classes.Items(i)->GetName());
      if (!name.endsWith('s')) name += 's';
      if (!names.contains(name)) names << name;
    }
    const QString last = names.takeLast();
    text = (names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last) +
           QStringLiteral(" choose no school or domain");
  }
  NoChoiceText->setText(text);
  NoChoiceText->setVisible(!school && !domains);
}

void TMagicPage::NewCharacter() { FillDomainSelectors(); }
void TMagicPage::CharacterOpened() { ShowDomains(); }
void TMagicPage::WorldLoaded() { FillDomainSelectors(); }

// clear() drops both selections along with the old names, so the character's domains have to be
// selected again once the new names are in.
void TMagicPage::FillDomainSelectors() {
  const QStringList names = ToQtList(DomainChoices(World()));
  for (QComboBox* box : {SelDomain1, SelDomain2}) {
    box->clear();
    box->addItems(names);
  }
  ShowDomains();
}

void TMagicPage::ShowDomains() {
  SelectText(SelDomain1, ToQt(Char().Domain1));
  SelectText(SelDomain2, ToQt(Char().Domain2));
}

void TMagicPage::ShowCharacter() {
  const TCharacter& ch = Char();
  if (ch.Specialisation.empty()) {
    if (SpecializeSelect->currentIndex() != 0) SpecializeSelect->setCurrentIndex(0);
    if (ProhibitedSelect->count() > 0) ProhibitedSelect->clear();
    ProhibitedSelect->setEnabled(false);
  } else {
    // The prohibited list is refilled when the school differs from the one shown or the list is
    // still empty. With the box at "None" and "Evocation" stored, the index goes from 0 to 5, the
    // list is filled and the stored prohibited school is then selected. A second call finds 5
    // already current and leaves the filled list alone. A school that is not in the box gives -1
    // and skips both branches.
    const int school = SpecializeSelect->findText(ToQt(ch.Specialisation));
    if (school >= 0 && school != SpecializeSelect->currentIndex()) {
      SpecializeSelect->setCurrentIndex(school);
      FillProhibited();
    } else if (school > 0 && ProhibitedSelect->count() == 0) {
      FillProhibited();
    }
    if (!ch.ProhibitedSchools.empty()) SelectText(ProhibitedSelect, ToQt(ch.ProhibitedSchools));
  }
  ShowDomains();
}

// Changes the controls and not the character. The first choice is preselected, so a
// StoreSpecialisation that follows has a prohibited school to store.
void TMagicPage::FillProhibited() {
  ProhibitedSelect->clear();
  if (SpecializeSelect->currentIndex() <= 0) {
    ProhibitedSelect->setEnabled(false);
    return;
  }
  std::vector<std::string> choices;
  ProhibitedChoices(FromQt(SpecializeSelect->currentText()), choices);
  ProhibitedSelect->addItems(ToQtList(choices));
  if (ProhibitedSelect->count() > 0) ProhibitedSelect->setCurrentIndex(0);
  ProhibitedSelect->setEnabled(true);
}

void TMagicPage::SpecializeSelectChange() {
  if (SpecializeSelect->currentIndex() < 0) SpecializeSelect->setCurrentIndex(0);
  // The order matters: StoreSpecialisation reads the prohibited box, which would still hold the
  // previous school's choices before the refill.
  FillProhibited();
  StoreSpecialisation();
}

void TMagicPage::ProhibitedSelectChange() { StoreSpecialisation(); }

// The school and its prohibited counterpart change together: "None" clears both, and a school is
// written only when a prohibited choice is selected with it.
void TMagicPage::StoreSpecialisation() {
  TCharacter& ch = Char();
  if (SpecializeSelect->currentIndex() <= 0) {
    ch.Specialisation.clear();
    ch.ProhibitedSchools.clear();
  } else if (ProhibitedSelect->currentIndex() >= 0) {
    ch.Specialisation = FromQt(SpecializeSelect->currentText());
    ch.ProhibitedSchools = FromQt(ProhibitedSelect->currentText());
  }
  RebuildSpellFilters();
}

void TMagicPage::RebuildSpellFilters() {
  // The cast gives null when the host has no such page or one of another type, and the rebuild is
  // then skipped.
  if (auto* spells = qobject_cast<TSpellsPage*>(Host.Page(TPageId::Spells))) spells->RebuildFilters();
}

void TMagicPage::SelDomain1Change() {
  // The index is -1 while the box is empty; the character's domain is then left as it is.
  if (SelDomain1->currentIndex() >= 0) Char().Domain1 = FromQt(SelDomain1->currentText());
}

void TMagicPage::SelDomain2Change() {
  if (SelDomain2->currentIndex() >= 0) Char().Domain2 = FromQt(SelDomain2->currentText());
}
