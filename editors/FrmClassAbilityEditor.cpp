/*
 * Edits one class ability in a small modal window and writes the result back into that same
 * object. SetAbility loads the boxes and SetAbilityOwner gives the class and level used for the
 * reference list; both belong before the window is shown, because the list is filled on showing.
 * Every way of closing goes through done(), which checks the group number, stores the three values
 * and only then lets the window close.
 */
#include "editors/FrmClassAbilityEditor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "character/DNDEditorRules.h"
#include "editors/EditorParts.h"
#include "model/DNDClasses.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"
#include "ui/kit/WindowMemory.h"

TClassAbilityEditor::TClassAbilityEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Class Ability Editor - Tamsholt 3e"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  name = new QLineEdit(this);
  name->setMinimumWidth(300);
  form->addRow(QStringLiteral("Class Ability"), name);
  group = new QLineEdit(this);
  group->setMaximumWidth(80);
  form->addRow(QStringLiteral("Ability Group"), group);
  // One mark per group is kept: 0 (none) to 255.
  MakeNumberField(group, QStringLiteral("Ability Group"), {0, MaxAbilityGroup, true});
  optional = new QCheckBox(QStringLiteral("Optional"), this);
  optional->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  form->addRow(QString(), optional);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("Lower groups:"), this));
  lowerGroups = new QListWidget(this);
  lowerGroups->setSelectionMode(QAbstractItemView::NoSelection);
  lowerGroups->setAccessibleName(QStringLiteral("Lower groups"));
  lowerGroups->setFocusPolicy(Qt::NoFocus);
  // Read-only reference: grey like a disabled list, but still scrollable.
  KeepOwnColours(lowerGroups, [](const QPalette& inherited, QPalette& grey) {
    grey.setColor(QPalette::Base, inherited.color(QPalette::Window));
    grey.setColor(QPalette::Text, inherited.color(QPalette::Disabled, QPalette::Text));
  });
  layout->addWidget(lowerGroups, 1);
  ok = AddOkButton(this, layout);
}

// Keeps the pointer as well as loading the boxes: done() writes through it, so the ability has to
// outlive the window.
void TClassAbilityEditor::SetAbility(TClassAbility* a) {
  ability = a;
  name->setText(ToQt(a->GetName()));
  SetBoxNumber(group, a->AbilityGroup);
  optional->setChecked(a->Optional);
  name->setFocus();
}

void TClassAbilityEditor::SetAbilityOwner(TBaseClass* cls, int level) {
  ownerClass = cls;
  ownerLevel = level;
}

// Filling here rather than in the setters lets SetAbility and SetAbilityOwner come in either
// order, and reads the lower levels afresh at each showing.
void TClassAbilityEditor::showEvent(QShowEvent* event) {
  FillLowerGroups();
  QDialog::showEvent(event);
}

void TClassAbilityEditor::FillLowerGroups() {
  lowerGroups->clear();
  if (!ownerClass) return;
  // Declared outside the try so that lines gathered before an exception are still listed below.
  std::vector<std::string> lines;
  try {
    LowerGroupLines(*ownerClass, ownerLevel, lines);
  } catch (const DNDException&) {
    // A group from a file outside 0 to 255: list what came before it.
    Dialogs::Warning(this, QStringLiteral("A lower level holds an ability group outside 0 to 255; "
                                          "the list below stops there."));
  }
  for (const std::string& line : lines) lowerGroups->addItem(ToQt(line));
}

void TClassAbilityEditor::done(int result) {
  // The result code is not looked at, so Escape stores just as OK does. Returning before
  // QDialog::done is what keeps the window open on a refused number.
  if (ability) {
    if (!NumberFieldsAccepted(this)) return;
    std::int32_t value = 0;
    const bool number = ParseWholeNumber(FromQt(group->text()), value);  // empty: none
    ability->SetName(FromQt(name->text()));
    // An empty box gives no number and stores group 0, which means none; "12" stores 12.
    ability->AbilityGroup = number ? value : 0;
    ability->Optional = optional->isChecked();
  }
  QDialog::done(result);
}

void EditClassAbility(QWidget* parent, TClassAbility* ability, TBaseClass* cls, int level) {
  TClassAbilityEditor editor(parent);
  editor.SetAbility(ability);
  editor.SetAbilityOwner(cls, level);
  CentreOnOwner(&editor);
  RememberGeometry(&editor);
  editor.exec();
}
