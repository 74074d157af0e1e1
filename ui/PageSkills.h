#pragma once
// Page 2: skill ranks bought for the configured class, and all of them merged.
#include "ui/WizardPage.h"

class QComboBox;
class QRect;
class TDNDListBox;
class TPrimalDNDObject;

class TSkillsPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TSkillsPage(TPageHost& host, QWidget* parent = nullptr);

  void ShowCharacter() override;
  void EnterPage() override;
  void ConfiguredClassChanged() override;
  void GroupChanged(int group) override;

  void CrossClassChange();
  void AvailableSkillsSelect(TPrimalDNDObject* item);
  void TrainedSkillsMax(TPrimalDNDObject* item, bool& atMax);
  void TrainedSkillsDecrease(TPrimalDNDObject* item);
  void UpdateCombined();
  void AvailableSkillsPaint(TDNDListBox* sender, const QRect& r, TPrimalDNDObject* item);
  // What a row shows at its right: the key ability, and in the trained lists
  // the skill's total over all classes beside its ranks.
  QString RowNote(const TDNDListBox* sender, TPrimalDNDObject* item);
  void Recount();

  QComboBox* CrossClass = nullptr;
  TDNDListBox* AvailableSkills = nullptr;
  TDNDListBox* TrainedSkills = nullptr;
  TDNDListBox* CombinedTrainedSkills = nullptr;
  QLabel* ClassSP = nullptr;
  QLabel* CombinedSP = nullptr;

  // Taken when the page is entered and when the class selector is applied.
  int TotalSkillPoints = 0;
  int ClassSkillPoints = 0;

private:
  // The configured class, or none; never a class the character no longer has.
  TTrainedClass* Configured();
  void Rebind();
};
