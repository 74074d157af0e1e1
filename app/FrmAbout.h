#pragma once
// The about box. Its author line, distribution text and the two addresses are
// settings (group "About"), so a distributor can change them without a build.
#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QPushButton;

#include "TamsholtVersion.h"

// The one version (cmake/Version.cmake), as tamsholt3e --version prints it.
inline constexpr const char* ProgramVersion = TAMSHOLT_VERSION;

struct TAboutTexts {
  QString Author;
  QString Distribution;
  QString Web;
  QString Mail;
};
// The texts from the settings, each falling back to the built-in default.
TAboutTexts ReadAboutTexts();

class TAbout : public QDialog {
  Q_OBJECT
public:
  explicit TAbout(QWidget* parent = nullptr);

  QLabel* TitleLabel() const { return title; }
  QLabel* VersionLabel() const { return version; }
  QLabel* AuthorLabel() const { return author; }
  QLabel* DistributionLabel() const { return distribution; }
  QLabel* WebLabel() const { return web; }
  QLabel* MailLabel() const { return mail; }
  QPushButton* OkButton() const { return ok; }

  QUrl WebUrl() const;
  QUrl MailUrl() const;  // "mailto:" + address + "?subject=Tamsholt"

  void WebLinkClick();
  void MailLinkClick();

protected:
  void changeEvent(QEvent* event) override;

private:
  TAboutTexts texts;
  QLabel* title;
  QLabel* version;
  QLabel* author;
  QLabel* distribution;
  QLabel* web = nullptr;
  QLabel* mail = nullptr;
  QPushButton* ok;
};

// Opens the about box modally, centred on `parent`, and frees it afterwards.
void ShowAboutBox(QWidget* parent);
