/*
 * Shared parts of the editor windows: boxes read and filled as numbers, the closing button row,
 * and placing a window over its owner.
 */
#include "editors/EditorParts.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "character/DNDEditorRules.h"
#include "ui/kit/QtText.h"

std::int32_t BoxNumber(const QLineEdit* box, std::int32_t fallback) {
  return TextToInt(FromQt(box->text()), fallback);
}

void SetBoxNumber(QLineEdit* box, std::int32_t value) { box->setText(QString::number(value)); }

void SetHintText(QLineEdit* box, const QString& text) {
  // The limit is raised before the text is set, because QLineEdit cuts text to its maxLength: an
  // 80-character hint gets a limit of 80, a 10-character one gets 66.
  box->setMaxLength(std::max<int>(66, text.size()));
  box->setText(text);
}

QPushButton* AddOkButton(QDialog* dialog, QBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("&Ok"), dialog);
  ok->setDefault(true);
  ok->setAutoDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  row->addWidget(ok);
  layout->addLayout(row);
  return ok;
}

QPushButton* AddOkCancelButtons(QDialog* dialog, QBoxLayout* layout, QPushButton** okButton) {
  QPushButton* ok = AddOkButton(dialog, layout);
  // AddOkButton has just added its row as the layout's last item, which is how it is found here;
  // the cast relies on that row being a QHBoxLayout.
  auto* row = static_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout());
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
  cancel->setAutoDefault(false);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  row->addWidget(cancel);
  if (okButton) *okButton = ok;
  return cancel;
}

void CentreOnOwner(QWidget* window) {
  // Sizing comes first, as the centre is worked out from the frame's size.
  window->adjustSize();
  const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  const QRect area = owner ? owner->frameGeometry() : window->screen()->availableGeometry();
  QRect frame = window->frameGeometry();
  frame.moveCenter(area.center());
  window->move(frame.topLeft());
}
