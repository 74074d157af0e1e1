#pragma once
// Page 1: the six base ability scores, rolled and handed out, rolled in
// order, bought with points or taken from the fixed array; copy and paste of
// a set of scores; and the abilities that receive the level-up points.
#include <array>

#include "character/DNDAbilityScores.h"
#include "ui/WizardPage.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

class TAbilitiesPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TAbilitiesPage(TPageHost& host, QWidget* parent = nullptr);

  void ShowCharacter() override;
  void NewCharacter() override;
  void CharacterOpened() override;

  // Rolls with the selected method (the start of every new character).
  void RollAbilities();

  // ---- handlers -------------------------------------------------------------
  void RollSelectorChange();
  void RollDiceBtnClick();
  void AssignBtnClick(int ability);
  void Button4Click();  // "X" of the hand-out
  void Button3Click();  // "X" of the point buy
  void Button2Click();  // "&Reset"
  void UDClick(int ability);
  void CopyBtnClick();
  void PasteBtnClick();
  void BonusSet(int tag);

  // ---- state ----------------------------------------------------------------
  TRollAssignment Assignment;
  // Six copied base scores; Paste stays disabled until the first copy.
  std::array<int, 6> ScoreClipboard{};
  bool ScoreClipboardFilled = false;

  // ---- controls -------------------------------------------------------------
  std::array<QSpinBox*, 6> Base{};      // BaseSTR ... BaseCha with UDStr ... UDCha
  std::array<QLabel*, 6> Modified{};    // STR ... CHA
  QLabel* BaseModified = nullptr;
  QLabel* TotalModified = nullptr;
  QPushButton* CopyBtn = nullptr;
  QPushButton* PasteBtn = nullptr;
  QComboBox* RollSelector = nullptr;
  QPushButton* Button1 = nullptr;  // "Roll"

  QFrame* BonusPanel = nullptr;
  std::array<QComboBox*, 5> Bonus{};  // Bonus4 ... Bonus20
  std::array<QLabel*, 5> BonusLabel{};

  QFrame* AssignPanel = nullptr;
  std::array<QLabel*, 6> RollHolder{};
  std::array<QPushButton*, 6> AssignBtn{};
  std::array<QLabel*, 6> AssignShow{};
  QPushButton* Button4 = nullptr;

  QFrame* PointAssignPanel = nullptr;
  std::array<QLabel*, 6> Points{};  // StrPoints ... ChaPoints
  QLabel* TotBuyPoints = nullptr;
  QLabel* MaxBuyPoints = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;

private:
  void ApplyMethod(int method);
  void StartHandOut(const std::array<int, 6>& values);
  void ShowHandOut();
  void ShowPanels();
  // Writes six base scores with one refresh.
  void WriteScores(const std::array<int, 6>& scores);

  // The method last applied to the controls; -1 before the first.
  int AppliedMethod = -1;
};
