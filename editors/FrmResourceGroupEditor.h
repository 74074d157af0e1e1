#pragma once
// The name of one resource group; the customizer takes the text however
// the window closes.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TResourceGroupEditor : public QDialog {
  Q_OBJECT

public:
  TResourceGroupEditor(QWidget* parent, const QString& name);
  QString Name() const;

  QLineEdit* NameEdit = nullptr;
  QPushButton* OkBtn = nullptr;
};
