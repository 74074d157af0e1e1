/*
 * Edits one spell level entry: a number from 0 to 9 and the class or domain it belongs to.
 * SetSpellLevel fills the widgets, Refusal checks them, and done writes them back only when
 * Refusal has no objection. The class is kept as a pointer and the domain as a name, and done
 * clears whichever was not chosen. Positions in the two lists serve as indexes into
 * World().Classes and World().Domains, so those must not change while the dialog is open.
 */
#include "editors/FrmSpellLevelEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "character/DNDEditorRules.h"
#include "editors/EditorParts.h"
#include "model/DNDSpells.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/QtText.h"
#include "world/DNDWorld.h"

TSpellLevelEditor::TSpellLevelEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Spell Level Editor - Tamsholt 3e"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  classButton = new QRadioButton(QStringLiteral("Class"), this);
  domainButton = new QRadioButton(QStringLiteral("Domain"), this);
  classes = new QComboBox(this);
  domains = new QComboBox(this);
  // The list holds the world's objects in world order; the position is the index.
  for (const TBaseClass* cls : World().Classes) classes->addItem(ToQt(cls->GetName()));
  for (const TDomain* domain : World().Domains) domains->addItem(ToQt(domain->GetName()));
  classes->setMinimumWidth(220);
  classes->setAccessibleName(QStringLiteral("Class"));
  domains->setAccessibleName(QStringLiteral("Domain"));
  grid->addWidget(classButton, 0, 0);
  grid->addWidget(classes, 0, 1);
  grid->addWidget(domainButton, 1, 0);
  grid->addWidget(domains, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Spell Level"), this), 2, 0);
  level = new QComboBox(this);
  level->setEditable(true);
  level->setAccessibleName(QStringLiteral("Spell Level"));
  for (int i = 0; i <= 9; ++i) level->addItem(QString::number(i));
  // Marked as typed; the refusal on closing says the rest.
  MakeNumberField(level->lineEdit(), QStringLiteral("Level"), {0, 9, false});
  grid->addWidget(level, 2, 1);
  layout->addLayout(grid);
  classButton->setChecked(true);
  // activated fires when the user picks an entry, not on setCurrentIndex, so loading an entry
  // cannot flip the radio buttons.
  connect(classes, &QComboBox::activated, this, [this] { classButton->setChecked(true); });
  connect(domains, &QComboBox::activated, this, [this] { domainButton->setChecked(true); });
  ok = AddOkButton(this, layout);
}

void TSpellLevelEditor::SetSpellLevel(TSpellLevel* e) {
  entry = e;
  level->setCurrentIndex(e->Level >= 0 && e->Level <= 9 ? e->Level : -1);
  // A level such as 12 has no list entry, so it is shown as typed text; the user sees the real
  // value, and Refusal turns it down until it is corrected.
  if (e->Level < 0 || e->Level > 9) level->setEditText(QString::number(e->Level));
  // An entry with neither class nor domain opens as a class entry, and the class list keeps the
  // selection it had.
  if (e->Class || e->Domain.empty()) {
    classButton->setChecked(true);
    if (e->Class) {
      // An entry whose class left the world's list shows no class rather
      // than silently taking the first one.
      const int index = World().Classes.IndexOf(e->Class);
      classes->setCurrentIndex(index);
    }
  } else {
    domainButton->setChecked(true);
    // The domain is stored by name, so its position has to be searched for; the first match ends
    // the loop. A name the world does not have leaves -1, which Refusal rejects.
    int index = -1;
    for (int i = 0; i < World().Domains.Count() && index < 0; ++i)
      if (World().Domains.Items(i)->GetName() == e->Domain) index = i;
    domains->setCurrentIndex(index);
  }
}

// An empty answer means the input can be stored. The level is checked first, so with several
// problems only that one is reported.
QString TSpellLevelEditor::Refusal() const {
  std::int32_t value = -1;
  if (!ParseWholeNumber(FromQt(level->currentText()), value) || value < 0 || value > 9)
    return QStringLiteral("The spell level must be a number from 0 to 9.");
  // Both ends are tested because done uses this position to index the world's list.
  if (classButton->isChecked() && (classes->currentIndex() < 0 || classes->currentIndex() >= World().Classes.Count()))
    return QStringLiteral("Choose the class this spell level belongs to.");
  if (domainButton->isChecked() && (domains->currentIndex() < 0 || domains->currentIndex() >= World().Domains.Count()))
    return QStringLiteral("Choose the domain this spell level belongs to.");
  return QString();
}

void TSpellLevelEditor::done(int result) {
  if (entry) {
    // In a world with neither classes nor domains nothing can be chosen:
    // the entry stays as it was.
    if (World().Classes.Empty() && World().Domains.Empty()) return QDialog::done(result);
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) {
      Dialogs::Warning(this, refusal);
      // Leaving without calling QDialog::done keeps the window open with the entry unchanged.
      // Escape and the close box also pass through here, so they are held back by a bad value too.
      return;
    }
    entry->Level = TextToInt(FromQt(level->currentText()), 0);
    if (classButton->isChecked()) {
      entry->Class = World().Classes.Items(classes->currentIndex());
      entry->Domain.clear();
    } else {
      entry->Class = nullptr;
      entry->Domain = World().Domains.Items(domains->currentIndex())->GetName();
    }
  }
  QDialog::done(result);
}
