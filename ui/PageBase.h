#pragma once
// Page 0: who the character is: name, gender, race, alignment, and the
// class levels taken from the world's classes.
#include <QString>

#include "ui/WizardPage.h"

class QComboBox;
class QLineEdit;
class QRect;
class QToolButton;
class TBaseClass;
class TDNDListBox;
class TPrimalDNDObject;

class TBasePage : public TWizardPage {
  Q_OBJECT

public:
  explicit TBasePage(TPageHost& host, QWidget* parent = nullptr);

  void ShowCharacter() override;
  void NewCharacter() override;
  void CharacterOpened() override;
  void WorldLoaded() override;
  void ClassListChanged() override;
  void GroupChanged(int group) override;

  // Fills the race selector with the world's races in list order.
  void FillRaces();
  // Fills the alignment selector with the alignments the classes allow.
  void FillAlignments();

  // ---- handlers -------------------------------------------------------------
  void NameChange();
  void GenderSelectorChange();
  void RaceSelectorChange();
  void AlignmentChange();
  // One click on a catalogue class (also the class dice, and the
  // generators): one more level, or the class added, with every check.
  void AvailableClassesSelect(TBaseClass* cls);
  void ClassesMax(TPrimalDNDObject* item, bool& atMax);
  void ClassesAfterIncrease(TPrimalDNDObject* item);
  void ClassesDecrease(TPrimalDNDObject* item);
  void ClassesAfterDecrease(TPrimalDNDObject* item);
  void ClassesPaint(const QRect& r, TPrimalDNDObject* item);
  void ShowCharacterLevel();

  // The dice buttons; the name dice belongs to the name generator.
  void SpeedButton7Click();   // name
  void SpeedButton1Click();   // gender
  void SpeedButton8Click();   // race
  void SpeedButton9Click();   // alignment
  void SpeedButton10Click();  // class level

  QLineEdit* Name = nullptr;
  QComboBox* GenderSelector = nullptr;
  QComboBox* RaceSelector = nullptr;
  QComboBox* Alignment = nullptr;
  TDNDListBox* AvailableClasses = nullptr;
  TDNDListBox* Classes = nullptr;
  QLabel* ShowLevel = nullptr;
  QToolButton* SpeedButton7 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton8 = nullptr;
  QToolButton* SpeedButton9 = nullptr;
  QToolButton* SpeedButton10 = nullptr;

private:
  // Runs a change of the class list with one refresh afterwards.
  void ClassesChanged();
  // Level-up points before an up arrow, so the point a level brings is left to choose.
  int PointsBeforeIncrease = 0;
};
