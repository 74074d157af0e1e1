#pragma once
// Page 5: the optional class abilities of the configured class: those on
// offer, those chosen (up to the class's allowance) and those received free.
// A free ability that is a choice among named options (a favoured enemy)
// opens the options when clicked; the choices made join the chosen list.
#include "ui/WizardPage.h"

class TDNDListBox;
class TPrimalDNDObject;

class TClassPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TClassPage(TPageHost& host, QWidget* parent = nullptr);

  void EnterPage() override;
  void ShowCharacter() override;
  void ConfiguredClassChanged() override;
  void ClassListChanged() override;

  void SelectableClassAbilitiesSelect(TPrimalDNDObject* item);
  void ChosenClassAbilitiesSelect(TPrimalDNDObject* item);
  void FreeClassAbilitiesSelect(TPrimalDNDObject* item);
  // The status text of an ability under the mouse: its hint, and for a
  // choice how many are left.
  QString AbilityStatus(TPrimalDNDObject* item) const;
  // Recounts the points left and shows them.
  void CountPoints();
  // Binds the three lists to the configured class (empty without one).
  void BindLists();

  int ClassAbilityPointsLeft = 0;

  TDNDListBox* SelectableClassAbilities = nullptr;
  TDNDListBox* ChosenClassAbilities = nullptr;
  TDNDListBox* FreeClassAbilityList = nullptr;
  QLabel* ClassAbilitiesSP = nullptr;
};
