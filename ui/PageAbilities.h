#pragma once
// Page 1: the six base ability scores, rolled, handed out, bought or typed,
// and the abilities that take the level-up points.
#include <array>

#include "character/DNDAbilityScores.h"
#include "ui/WizardPage.h"

class QComboBox;
class QFrame;
class QPushButton;
class QSpinBox;

class TAbilitiesPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TAbilitiesPage(TPageHost& host, QWidget* parent = nullptr);

  void ShowCharacter() override;
  void NewCharacter() override;
  void CharacterOpened() override;

  void RollSelectorChange(int index);
  void RollDiceBtnClick();
  void AssignBtnClick(int ability);
  void Button4Click();  // stop assigning rolls
  void Button3Click();  // stop assigning points
  void Button2Click();  // every score 8
  void UDClick(int ability);
  void CopyBtnClick();
  void PasteBtnClick();
  void BonusSet(int tag);

  // ---- left panel ---------------------------------------------------------
  std::array<QSpinBox*, 6> UD{};            // base score boxes with their adjusters
  std::array<QLabel*, 6> Modified{};        // STR ... CHA after every effect
  QLabel* BaseModified = nullptr;           // sum of the base scores
  QLabel* TotalModified = nullptr;          // sum of the modified scores
  QPushButton* CopyBtn = nullptr;
  QPushButton* PasteBtn = nullptr;
  QComboBox* RollSelector = nullptr;
  QPushButton* Button1 = nullptr;           // "Roll"
  // ---- right area: three panels in one place -----------------------------
  QFrame* BonusPanel = nullptr;
  QFrame* AssignPanel = nullptr;
  QFrame* PointAssignPanel = nullptr;
  std::array<QLabel*, 6> RollHolder{};
  std::array<QPushButton*, 6> AssignBtn{};  // "Str" ... "Cha"
  std::array<QLabel*, 6> AssignShow{};
  QPushButton* Button4 = nullptr;
  std::array<QLabel*, 6> BuyPoints{};       // StrPoints ... ChaPoints
  QLabel* TotBuyPoints = nullptr;
  QLabel* MaxBuyPoints = nullptr;
  QPushButton* Button2 = nullptr;           // "&Reset"
  QPushButton* Button3 = nullptr;
  std::array<QComboBox*, 5> Bonus{};        // Bonus4 ... Bonus20
  std::array<QLabel*, 5> BonusLabel{};

  // Six copied base scores; "Paste" is enabled once something was copied.
  std::array<int, 6> ScoreClipboard{};
  bool ScoresCopied = false;
  TRollAssignment Assignment;

private:
  // Shows the panels of `method`; the fixed array is set out for method 10.
  void ApplyMethod(int method);
  void WriteScores(const std::array<int, 6>& scores);
  void ShowAssignment();
  void UpdateBonusPanel();

  // The method whose panels are showing: a refresh re-applies the stored
  // method only when it differs, so a dismissed or finished panel stays away.
  int AppliedMethod = -1;
};
