#pragma once
// Page 0: name, gender, race, alignment and the class levels.
#include "ui/WizardPage.h"

class QComboBox;
class QLineEdit;

class TBasePage : public TWizardPage {
  Q_OBJECT

public:
  explicit TBasePage(TPageHost& host, QWidget* parent = nullptr);

  void ShowCharacter() override;
  void NewCharacter() override;
  void WorldLoaded() override;
  void ClassListChanged() override;

  // Fills the race selector with the world's races in list order.
  void FillRaces();
  // Fills the alignment selector with the alignments the classes allow.
  void FillAlignments();
  void RaceSelectorChange();
  void AlignmentChange();
  void GenderSelectorChange();
  void NameChange();
  void ShowCharacterLevel();

  QLineEdit* Name = nullptr;
  QComboBox* GenderSelector = nullptr;
  QComboBox* RaceSelector = nullptr;
  QComboBox* Alignment = nullptr;
  QLabel* ShowLevel = nullptr;
};
