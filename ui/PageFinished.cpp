#include "ui/PageFinished.h"

#include <QLabel>

TFinishedPage::TFinishedPage(TPageHost& host, QWidget* parent) : TWizardPage(host, QString(), parent) {
  FinishedText = new QLabel(
      QStringLiteral("Finished rolling your character! You can now save and generate a character "
                     "sheet using the options in the 'File' and 'Character Sheet' menu. Use the back "
                     "button below or the menu buttons to the left to change/add settings."),
      this);
  FinishedText->setGeometry(40, 120, 430, 120);
  FinishedText->setWordWrap(true);
  FinishedText->setAlignment(Qt::AlignCenter);
}
