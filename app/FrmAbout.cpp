/*
 * Shows a modal about dialog whose author, distribution, web and mail texts come from the settings
 * or from built-in defaults. The constructor reads them once into `texts` and lays the widgets out
 * at fixed pixel positions. Both addresses are labels holding a dummy "#" link: a click runs a
 * handler that builds the real URL from `texts` and hands it to the desktop. When the palette
 * changes, the two link labels are rendered again.
 */
#include "app/FrmAbout.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include "app/FrmSplashg.h"
#include "ui/kit/WindowHelpers.h"

namespace {
const char* const DefaultAuthor = "Written by the Tamsholt 3e developers";
const char* const DefaultDistribution =
    "Tamsholt 3e is free to use, copy and give away, as long as it is passed on whole "
    "and unchanged and nobody is asked to pay for it. New versions are published at";
const char* const DefaultWeb = "https://tamsholt3e.example.org";
const char* const DefaultMail = "tamsholt3e@example.org";

QFont AboutFont(int pixelSize, bool bold = false) {
  QFont font(QStringLiteral("Verdana"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// A link takes its colour when its text is read, so on a dark palette a
// default that would not read is given in the text itself.
QString LinkText(const QString& text, const QPalette& palette) {
  const QColor colour = ReadableColour(palette, QPalette::Link, QPalette::Window);
  if (colour == palette.color(QPalette::Link)) return QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped());
  // Both values go in with one arg() call, which replaces in a single pass: an address that itself
  // contains "%2" is left as it is. It is escaped because the label reads the string as rich text.
  return QStringLiteral("<a href=\"#\" style=\"color:%2\">%1</a>").arg(text.toHtmlEscaped(), colour.name());
}
}  // namespace

TAboutTexts ReadAboutTexts() {
  QSettings settings(QStringLiteral("Tamsholt3e"));
  settings.beginGroup(QStringLiteral("About"));
  auto read = [&](const char* key, const char* fallback) {
    QString value = settings.value(QLatin1String(key)).toString();
    // An empty value counts as not set, so clearing a setting brings the default back.
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
  };
  // The order must follow the fields of TAboutTexts, since the braces fill them by position.
  return {read("Author", DefaultAuthor), read("Distribution", DefaultDistribution),
          read("Web", DefaultWeb), read("Mail", DefaultMail)};
}

TAbout::TAbout(QWidget* parent) : QDialog(parent), texts(ReadAboutTexts()) {
  setWindowTitle(QStringLiteral("About"));
  setFont(AboutFont(11));
  const int width = 360;

  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon(56));
  icon->setGeometry(16, 16, 56, 56);

  title = new QLabel(QStringLiteral("Tamsholt 3E - Character Generator"), this);
  title->setFont(AboutFont(13, true));
  title->setGeometry(84, 18, width - 96, 20);

  version = new QLabel(QStringLiteral("Version ") + QLatin1String(ProgramVersion), this);
  version->setGeometry(84, 40, width - 96, 16);

  author = new QLabel(texts.Author, this);
  author->setWordWrap(true);
  author->setGeometry(84, 58, width - 96, 30);
  author->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  distribution = new QLabel(texts.Distribution, this);
  distribution->setWordWrap(true);
  distribution->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  distribution->setGeometry(16, 98, width - 32, 60);

  web = new QLabel(LinkText(texts.Web, palette()), this);
  web->setAlignment(Qt::AlignHCenter);
  web->setGeometry(16, 160, width - 32, 18);
  web->setCursor(Qt::PointingHandCursor);
  connect(web, &QLabel::linkActivated, this, [this] { WebLinkClick(); });

  auto* emailMe = new QLabel(QStringLiteral("or email me at"), this);
  emailMe->setAlignment(Qt::AlignHCenter);
  emailMe->setGeometry(16, 184, width - 32, 16);

  mail = new QLabel(LinkText(texts.Mail, palette()), this);
  mail->setAlignment(Qt::AlignHCenter);
  mail->setGeometry(16, 202, width - 32, 18);
  mail->setCursor(Qt::PointingHandCursor);
  connect(mail, &QLabel::linkActivated, this, [this] { MailLinkClick(); });

  ok = new QPushButton(QStringLiteral("&Ok"), this);
  ok->setDefault(true);
  ok->setGeometry(width / 2 - 40, 234, 80, 26);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  setFixedSize(width, 274);
  // Comes after setFixedSize(), since rect() must already have the final size. The top-level
  // window is used because its frame is in screen coordinates, as move() expects for a dialog.
  if (parent) move(parent->window()->frameGeometry().center() - rect().center());
}

void TAbout::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Both pointers are null until the constructor has made the labels, and a change event can
  // arrive before that.
  if (event->type() != QEvent::PaletteChange || !web || !mail) return;
  web->setText(LinkText(texts.Web, palette()));
  mail->setText(LinkText(texts.Mail, palette()));
}

// fromUserInput() adds a scheme when the setting has none, so a bare host name opens too.
QUrl TAbout::WebUrl() const { return QUrl::fromUserInput(texts.Web); }

QUrl TAbout::MailUrl() const {
  return QUrl(QStringLiteral("mailto:") + texts.Mail + QStringLiteral("?subject=Tamsholt"));
}

void TAbout::WebLinkClick() { QDesktopServices::openUrl(WebUrl()); }
void TAbout::MailLinkClick() { QDesktopServices::openUrl(MailUrl()); }

void ShowAboutBox(QWidget* parent) {
  TAbout about(parent);
  about.exec();
}
