#pragma once
// "Random Name": 48 candidate names in a grid of 4 columns by 12 rows, drawn
// for the chosen kind of name; a click on one selects it and closes the
// window with OK.
#include <QDialog>
#include <QString>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;

class TRandomName : public QDialog {
  Q_OBJECT

public:
  static constexpr int Columns = 4;
  static constexpr int Rows = 12;
  static constexpr int ClientWidth = 487;
  static constexpr int ClientHeight = 343;

  // Centred on `main`; "Male names" chosen and a first set of candidates.
  explicit TRandomName(QWidget* main);

  // The name dice of the base page: the window for the kind of name at
  // `choice` (the gender selector's index), shown modally. true with the
  // chosen name when the player clicked one; the window is gone either way.
  static bool Choose(QWidget* main, int choice, QString& name);

  // Fills every label, column by column, top to bottom, with a new
  // candidate. Also runs when the user picks another kind of name.
  void Button1Click();
  // One candidate for the current choice of the drop-down.
  QString DrawName() const;
  // The label of column `column` and row `row`.
  QLabel* NameLabel(int column, int row) const { return Labels[column * Rows + row]; }

  QComboBox* ComboBox1 = nullptr;
  QPushButton* RerollBtn = nullptr;
  QLabel* HelpText = nullptr;
  QString SelectedName;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FormCreate();
  void LabelClick(QLabel* label);

  std::array<QLabel*, Columns * Rows> Labels{};
};
