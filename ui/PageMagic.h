#pragma once
// Page 8: arcane specialisation with the schools given up, and divine domains.
#include "ui/WizardPage.h"

class QComboBox;
class QFrame;
class QLabel;

class TMagicPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TMagicPage(TPageHost& host, QWidget* parent = nullptr);

  void ShowCharacter() override;
  void EnterPage() override;
  void NewCharacter() override;
  void CharacterOpened() override;
  void WorldLoaded() override;

  void SpecializeSelectChange();
  void ProhibitedSelectChange();
  void SelDomain1Change();
  void SelDomain2Change();
  // The world's domains, then the character's two selected.
  void FillDomainSelectors();
  void ShowDomains();

  QFrame* SpecializationPanel = nullptr;
  QFrame* DomainPanel = nullptr;
  // Shown instead of both panels: which classes have nothing to choose here.
  QLabel* NoChoiceText = nullptr;
  QComboBox* SpecializeSelect = nullptr;
  QComboBox* ProhibitedSelect = nullptr;
  QComboBox* SelDomain1 = nullptr;
  QComboBox* SelDomain2 = nullptr;

private:
  // Fills the prohibited choices of the selected school (none for "None").
  void FillProhibited();
  void StoreSpecialisation();
  void RebuildSpellFilters();
};
