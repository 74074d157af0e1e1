#pragma once
// The name of one language; stored only on "&Ok".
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

private:
  void OkBtnClick();
  TLanguage* language = nullptr;
  QLineEdit* name;
  QPushButton* ok;
};
