/*
 * Shows the user guide in a single window that is created on first use and used again afterwards.
 * ShowHelpFile() checks the file, makes the window if there is none, and lets Open() remember the
 * path and load it; ShowStart() goes back to that page later. Back and Forward act on the
 * browser's own history, and its signals enable or disable the two buttons.
 */
#include "app/FrmHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "model/DNDUserFolders.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"

namespace {
// A QPointer turns null when the window is destroyed along with its parent, so the next call makes
// a new one instead of using a dangling pointer.
QPointer<THelp> helpWindow;
}

QString HelpFilePath() {
  // Beside the program in the build tree, under share/tamsholt3e/ installed.
  return PathFromCore(FindUserFolders(PathToCore(QCoreApplication::applicationDirPath())).Help);
}

THelp::THelp(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Tamsholt 3e Help"));
  QFont font(QStringLiteral("Verdana"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  setFont(font);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 6, 6, 0);
  contents = new QToolButton(this);
  contents->setText(QStringLiteral("&Contents"));
  back = new QToolButton(this);
  back->setText(QStringLiteral("< &Back"));
  back->setEnabled(false);
  forward = new QToolButton(this);
  forward->setText(QStringLiteral("F&orward >"));
  forward->setEnabled(false);
  bar->addWidget(contents);
  bar->addWidget(back);
  bar->addWidget(forward);
  bar->addStretch();

  browser = new QTextBrowser(this);
  browser->setOpenExternalLinks(true);
  // The guide brings its own dark text and headings: on a dark palette it
  // keeps a light page, as in a web browser.
  KeepOwnColours(browser, [](const QPalette& inherited, QPalette& paper) {
    // Lightness runs from 0 to 255: a base of 128 or more counts as light and leaves the palette
    // as inherited.
    if (inherited.color(QPalette::Base).lightness() >= 128) return;
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, QColor(0x20, 0x20, 0x20));
    paper.setColor(QPalette::Link, QColor(0x00, 0x00, 0xEE));
    paper.setColor(QPalette::LinkVisited, QColor(0x55, 0x1A, 0x8B));
  });
  connect(contents, &QToolButton::clicked, this, &THelp::ShowStart);
  connect(back, &QToolButton::clicked, browser, &QTextBrowser::backward);
  connect(forward, &QToolButton::clicked, browser, &QTextBrowser::forward);
  connect(browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
  connect(browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addLayout(bar);
  layout->addWidget(browser);
  resize(760, 600);
}

bool THelp::Open(const QString& file) {
  QFileInfo info(file);
  if (!info.isFile() || !info.isReadable()) return false;
  // Absolute, so that Contents still finds the page if the current directory changes.
  start = info.absoluteFilePath();
  browser->clearHistory();
  ShowStart();
  return true;
}

void THelp::ShowStart() {
  // Nothing to show until Open() has accepted a file.
  if (start.isEmpty()) return;
  browser->setSource(QUrl::fromLocalFile(start));
  browser->moveCursor(QTextCursor::Start);
}

THelp* ShowHelpFile(QWidget* parent, const QString& file) {
  // Tested before the window is made, so a missing file does not create one.
  if (!QFileInfo(file).isFile()) {
    Dialogs::Warning(parent, QStringLiteral("The help file %1 could not be found.")
                                 .arg(QDir::toNativeSeparators(file)));
    return nullptr;
  }
  if (!helpWindow) helpWindow = new THelp(parent ? parent->window() : nullptr);
  // Still fails for a file that exists but cannot be read; the page loaded before, if any, stays.
  if (!helpWindow->Open(file)) {
    Dialogs::Warning(parent, QStringLiteral("The help file %1 could not be read.")
                                 .arg(QDir::toNativeSeparators(file)));
    return nullptr;
  }
  helpWindow->show();
  helpWindow->raise();
  helpWindow->activateWindow();
  return helpWindow;
}

void ShowHelp(QWidget* parent) { ShowHelpFile(parent, HelpFilePath()); }
