#pragma once
// Page 3: general feats and the configured class's bonus feats, with their
// parameters.
#include <string>

#include "ui/WizardPage.h"

class TBaseFeat;
class TDNDListBox;
class TPrimalDNDObject;
class TTrainedClass;
class TTrainedFeat;

class TFeatsPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TFeatsPage(TPageHost& host, QWidget* parent = nullptr);

  void ShowCharacter() override;
  void EnterPage() override;
  void ConfiguredClassChanged() override;
  void GroupChanged(int group) override;

  void FeatSelectorSelect(TPrimalDNDObject* item);
  void LearnedFeatsSelect(TPrimalDNDObject* item);
  void BonusFeatSelectorSelect(TPrimalDNDObject* item);
  void BonusFeatsLearnedSelect(TPrimalDNDObject* item);
  // The parameter to learn `feat` with, or "-" when it is not to be learned.
  std::string ChooseFeatParameter(TBaseFeat* feat);
  void Recount();
  // Binds the class-dependent lists and recounts the bonus feats.
  void RebindClassPart();
  // The bonus controls show only while bonus feats are on offer.
  void ArrangeLayout();

  TDNDListBox* FeatSelector = nullptr;
  TDNDListBox* LearnedFeats = nullptr;
  TDNDListBox* BonusFeatSelector = nullptr;
  TDNDListBox* BonusFeatsLearned = nullptr;
  TDNDListBox* FreeFeats = nullptr;
  QLabel* FPFeats = nullptr;
  QLabel* FPBonusFeats = nullptr;
  QLabel* BonusTitle = nullptr;
  QLabel* BonusLearnedTitle = nullptr;

  int FeatPointsLeft = 0;
  int BonusFeatPointsLeft = 0;

private:
  TTrainedClass* Configured();
  // Posts what the parameter still needs (the same parameter in a
  // prerequisite, proficiency) and answers whether nothing is missing.
  bool ParameterRequirementsMet(TBaseFeat* feat, const std::string& parameter);
  // Unlearns a learned entry; when other learned feats need it, asks whether
  // they go too, and keeps it all on No.
  bool Unlearn(TTrainedFeat* entry);
};
