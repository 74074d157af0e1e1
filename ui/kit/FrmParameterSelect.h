#pragma once
// "ParameterSelect": asks the player to pick one option (a skill's or feat's
// parameter) before the thing is added. Callers read SelectedText after OK;
// a cancel adds nothing. Run it through Dialogs::SelectParameter so tests
// can answer it.
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class TPrimalDNDList;

class TParameterSelect : public QDialog {
  Q_OBJECT

public:
  static constexpr int ClientWidth = 300;
  static constexpr int ClientHeight = 260;

  explicit TParameterSelect(QWidget* parent = nullptr);

  // Plain option texts; the first is selected.
  void SetOptions(const QStringList& options);
  // The names of the entries of a skill list (catalogue or trained skills),
  // in list order; the first is selected.
  void SetSkillNames(const TPrimalDNDList& skills);

  // The selected option, or empty when nothing is selected.
  QString SelectedText() const;
  QStringList Options() const;

  QLabel* Prompt = nullptr;
  QListWidget* ParameterList = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

private:
  void SelectFirst();
};
