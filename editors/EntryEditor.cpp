/*
 * Runs the edit cycle of one entry: SetEntry takes a snapshot and shows the name, the effects
 * editor changes the entry directly, and done either stores the boxes or restores the snapshot.
 * The constructor makes the tabs and the General form, to which the row helpers append, so the
 * order of their calls is the order on screen.
 */
#include "editors/EntryEditor.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/EditorLauncher.h"
#include "editors/EditorParts.h"
#include "model/DNDObjects.h"
#include "world/DNDEditing.h"
#include "world/DNDWorld.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/QtText.h"

TEntryEditor::TEntryEditor(QWidget* parent, const QString& title, int nameWidth,
                           const QString& effectsCaption)
    : QDialog(parent), effectsCaption(effectsCaption) {
  setWindowTitle(title);
  layout = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  layout->addWidget(pages, 1);
  general = new QWidget(pages);
  form = new QFormLayout(general);
  name = new QLineEdit(general);
  name->setMinimumWidth(nameWidth);
  form->addRow(QStringLiteral("Name"), name);
  pages->addTab(general, QStringLiteral("General"));
}

QLineEdit* TEntryEditor::AddTextRow(const QString& label) {
  auto* box = new QLineEdit(general);
  form->addRow(label, box);
  return box;
}

void TEntryEditor::AddBaseEffectsRow() {
  baseEffects = new QPushButton(QStringLiteral("Edit Base Effects"), general);
  connect(baseEffects, &QPushButton::clicked, this, &TEntryEditor::BaseEffectsBtnClick);
  form->addRow(QString(), baseEffects);
}

void TEntryEditor::AddButtonRow() { cancel = AddOkCancelButtons(this, layout, &ok); }

void TEntryEditor::SetEntry(TAffected* shown) {
  entry = shown;
  // Taken before the user can change anything, so done can also undo what the effects editor did;
  // `shown` must not be null.
  snapshot = EntrySnapshot(*shown);
  name->setText(ToQt(shown->GetName()));
}

void TEntryEditor::ShowFirstPage() {
  pages->setCurrentIndex(0);
  name->setFocus();
}

void TEntryEditor::BaseEffectsBtnClick() {
  if (entry) OpenEffectsEditor(this, entry, effectsCaption);
}

void TEntryEditor::done(int result) {
  // Refused numbers keep the window open with no box stored yet; a cancel skips this check, so a
  // bad number cannot block it.
  if (entry && result == QDialog::Accepted && !NumberFieldsAccepted(this)) return;
  if (entry && result == QDialog::Accepted) {
    entry->SetName(FromQt(name->text()));
    StoreFields();
  } else if (entry) {
    RestoreEntry(World(), *entry, snapshot);
  }
  QDialog::done(result);
}
