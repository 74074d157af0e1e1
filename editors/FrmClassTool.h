#pragma once
// "Quick Class Editor": the per-level numbers of all 20 levels of a class
// as running totals, the way a rules book prints them. Loaded when opened,
// stored on every close.
#include <QDialog>
#include <array>
#include <vector>

#include "character/DNDClassTool.h"

class QComboBox;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TBaseClass;

class TClassToolWindow : public QDialog {
  Q_OBJECT
public:
  explicit TClassToolWindow(QWidget* parent = nullptr);
  void SetClass(TBaseClass* cls);

  QTabWidget* Pages() const { return pages; }
  QTableWidget* Grid(TToolGrid grid) const { return grids[static_cast<int>(grid)]; }
  // None for "Skills", which has no "Wipe".
  QPushButton* WipeButton(TToolGrid grid) const { return wipes[static_cast<int>(grid)]; }
  QPushButton* SpellcasterFeatsButton() const { return spellcasterFeats; }
  QPushButton* OkButton() const { return ok; }
  // The column presets by accessible name ("Base attack half", "Will good"...).
  QPushButton* PresetButton(const QString& accessibleName) const;
  QComboBox* CasterTables() const { return casterTables; }
  QPushButton* FillSpellsButton() const { return fillSpells; }

  void done(int result) override;

private:
  void CellSet(TToolGrid grid, int row, int column, const QString& text);
  void WipeBtnClick(TToolGrid grid);
  void AddSpellcasterFeatsBtnClick();
  void FillSpellsBtnClick();
  QWidget* AttackPresets(QWidget* parent);
  // Totals going down are shown and stored only when the user says so.
  bool DecreasesAccepted();
  // The tables show the model's cells.
  void ShowGrid(TToolGrid grid);
  QWidget* GridPanel(TToolGrid grid, const QString& caption, QWidget* parent);

  TBaseClass* cls = nullptr;
  bool loaded = false;
  TClassToolGrids model;
  QTabWidget* pages;
  std::array<QTableWidget*, TClassToolGrids::GridCount> grids{};
  std::array<QPushButton*, TClassToolGrids::GridCount> wipes{};
  QPushButton* spellcasterFeats;
  QPushButton* ok;
  QComboBox* casterTables;
  QPushButton* fillSpells;
  std::vector<QPushButton*> presetButtons;
};
