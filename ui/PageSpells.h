#pragma once
// Page 9: the spells known by the configured class, picked from the world's
// spells by school, domain and level, with the class's spells per day.
#include <memory>

#include "ui/WizardPage.h"

class QComboBox;
class QRect;
class QTableWidget;
class TDNDListBox;
class TPrimalDNDObject;
class TSpellList;

class TSpellsPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TSpellsPage(TPageHost& host, QWidget* parent = nullptr);
  ~TSpellsPage() override;

  void ShowCharacter() override;
  void EnterPage() override;
  void NewCharacter() override;
  void CharacterOpened() override;
  void ConfiguredClassChanged() override;
  void GroupChanged(int group) override;

  // School and domain filters back to "All", from the character's
  // prohibited schools and excluded domains; then the lists.
  void RebuildFilters();
  // The choice list, the known spells and the overview for the configured class.
  void RebuildSpellLists();
  void FillInfoGrid();

  void SpellSchoolSelectorChange();
  void SpellLevelSelectorChange();
  void AvailableSpellsSelect(TPrimalDNDObject* item);
  void TrainedSpellsSelect(TPrimalDNDObject* item);
  void AvailableSpellsPaint(TDNDListBox* sender, const QRect& r, TPrimalDNDObject* item);

  QComboBox* SpellSchoolSelector = nullptr;
  QComboBox* DomainSelector = nullptr;
  QComboBox* SpellLevelSelector = nullptr;
  TDNDListBox* AvailableSpells = nullptr;
  TDNDListBox* TrainedSpells = nullptr;
  QTableWidget* SpellInfoGrid = nullptr;
  // The choice entries; they never reach the character.
  std::unique_ptr<TSpellList> SpellChoices;

private:
  TTrainedClass* Configured();
  // A class newly configured starts the level filter at its lowest castable
  // level; the same class keeps the player's level unless it cannot cast it.
  void StartLevelFilter();
  const TTrainedClass* LevelFilterClass = nullptr;
};
