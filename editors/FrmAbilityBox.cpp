/*
 * Edits one class ability in a box of fixed size: the constructor copies its name, group and
 * optional flag into the controls, and done writes them back. The ability is held by plain
 * pointer, so it must be there until the dialog has closed.
 */
#include "editors/FrmAbilityBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/DNDClasses.h"
#include "ui/FrmMain.h"
#include "ui/QtText.h"
#include "world/DNDEditing.h"

TAbilityBox::TAbilityBox(QWidget* parent, TClassAbility* ability, TBaseClass*, int)
    : QDialog(parent, Qt::Tool), Ability(ability) {
  setWindowTitle(QStringLiteral("Class Ability Editor - Tamsholt 3e"));
  setFont(VerdanaFont(11));
  setFixedSize(300, 134);
  auto* nameLabel = new QLabel(QStringLiteral("Class Ability"), this);
  nameLabel->setGeometry(8, 12, 96, 20);
  NameEdit = new QLineEdit(ToQt(ability->GetName()), this);
  NameEdit->setGeometry(108, 10, 184, 22);
  auto* groupLabel = new QLabel(QStringLiteral("Ability Group"), this);
  groupLabel->setGeometry(8, 42, 96, 20);
  GroupEdit = new QLineEdit(QString::number(ability->AbilityGroup), this);
  GroupEdit->setGeometry(108, 40, 60, 22);
  OptionalCheck = new QCheckBox(QStringLiteral("Optional"), this);
  OptionalCheck->setGeometry(108, 70, 120, 20);
  OptionalCheck->setChecked(ability->Optional);
  OkBtn = new QPushButton(QStringLiteral("&Ok"), this);
  OkBtn->setGeometry(212, 100, 80, 26);
  OkBtn->setDefault(true);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TAbilityBox::done(int result) {
  // Storing does not look at the result, so Escape, which reaches done through reject(), keeps the
  // changes just as "&Ok" does.
  Ability->SetName(FromQt(NameEdit->text()));
  Ability->AbilityGroup = WholeNumberOrZero(FromQt(GroupEdit->text()));
  Ability->Optional = OptionalCheck->isChecked();
  QDialog::done(result);
}
