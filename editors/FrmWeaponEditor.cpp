/*
 * Shows one weapon's name, category and kind for editing and writes them back when OK is pressed.
 * SetWeapon keeps the caller's pointer and fills the fields; nothing reaches the weapon until
 * OkBtnClick copies them and closes the dialog.
 */
#include "editors/FrmWeaponEditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/EditorParts.h"
#include "model/DNDWeapons.h"
#include "ui/kit/QtText.h"

namespace {
// A list position for a stored number; out-of-range numbers show no entry.
void SelectIndex(QComboBox* list, std::int32_t index) {
  // A selection of -1 means no entry, and OkBtnClick relies on it to recognise a number it must
  // not overwrite. In a list of three, 3 gives -1.
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}
}  // namespace

TWeaponEditor::TWeaponEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Weapon Editor"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  name = new QLineEdit(this);
  name->setMinimumWidth(260);
  form->addRow(QStringLiteral("Weapon"), name);
  layout->addLayout(form);
  auto* groupBox = new QGroupBox(QStringLiteral("Group"), this);
  auto* groupRow = new QHBoxLayout(groupBox);
  category = new QComboBox(groupBox);
  category->addItems({QStringLiteral("Simple"), QStringLiteral("Martial"), QStringLiteral("Exotic")});
  kind = new QComboBox(groupBox);
  kind->addItems({QStringLiteral("Melee"), QStringLiteral("Ranged")});
  category->setAccessibleName(QStringLiteral("Group"));
  kind->setAccessibleName(QStringLiteral("Melee or ranged"));
  groupRow->addWidget(category);
  groupRow->addWidget(kind);
  layout->addWidget(groupBox);
  sizeClass = new QComboBox(this);
  sizeClass->addItems({QStringLiteral("Unarmed Attacks"), QStringLiteral("Tiny"), QStringLiteral("Small"),
                       QStringLiteral("Medium-size"), QStringLiteral("Large")});
  sizeClass->hide();
  cancel = AddOkCancelButtons(this, layout, &ok);
  // Drops any link from the button to this dialog, so that a click closes it only through
  // OkBtnClick, after the values are stored.
  disconnect(ok, nullptr, this, nullptr);
  connect(ok, &QPushButton::clicked, this, &TWeaponEditor::OkBtnClick);
}

// The weapon must not be null and must stay alive until the dialog has closed.
void TWeaponEditor::SetWeapon(TWeapon* w) {
  weapon = w;
  name->setText(ToQt(w->GetName()));
  SelectIndex(category, w->Category);
  SelectIndex(kind, w->Kind);
  SelectIndex(sizeClass, w->SizeClass);
  name->setFocus();
}

// Without a weapon this just closes as accepted. The size class is not written back.
void TWeaponEditor::OkBtnClick() {
  if (weapon) {
    weapon->SetName(FromQt(name->text()));
    // A value the lists cannot show is kept as it was.
    if (category->currentIndex() >= 0) weapon->Category = category->currentIndex();
    if (kind->currentIndex() >= 0) weapon->Kind = kind->currentIndex();
  }
  accept();
}
