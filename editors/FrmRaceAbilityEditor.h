#pragma once
// The name of one race ability; stored however the window closes.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TRaceAbility;

class TRaceabilityEditor : public QDialog {
  Q_OBJECT
public:
  explicit TRaceabilityEditor(QWidget* parent = nullptr);
  void SetAbility(TRaceAbility* ability);

  QLineEdit* NameBox() const { return name; }
  QPushButton* OkButton() const { return ok; }

  void done(int result) override;

private:
  TRaceAbility* ability = nullptr;
  QLineEdit* name;
  QPushButton* ok;
};
