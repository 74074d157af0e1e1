#pragma once
// The name of one language; stored only on "&Ok"; "&Cancel",
// Escape and the close box leave it as it was.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TLanguage;

class TLanguageEditor : public QDialog {
  Q_OBJECT
public:
  explicit TLanguageEditor(QWidget* parent = nullptr);
  void SetLanguage(TLanguage* language);
  TLanguage* Language() const { return language; }

  QLineEdit* NameBox() const { return name; }
  QPushButton* OkButton() const { return ok; }
  QPushButton* CancelButton() const { return cancel; }

private:
  void OkBtnClick();
  TLanguage* language = nullptr;
  QLineEdit* name;
  QPushButton* ok;
  QPushButton* cancel;
};
