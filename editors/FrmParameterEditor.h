#pragma once
// One parameter string of a skill or feat. The opener reads the text back
// however the window was closed.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class TParameterEditor : public QDialog {
  Q_OBJECT
public:
  explicit TParameterEditor(QWidget* parent = nullptr);

  void SetParameter(const QString& text);
  QString Parameter() const;

  QLineEdit* ParameterBox() const { return parameter; }
  QPushButton* OkButton() const { return ok; }

private:
  QLineEdit* parameter;
  QPushButton* ok;
};

// Opens the editor modally on `text` and answers the text it was closed with.
QString EditParameter(QWidget* parent, const QString& text);
