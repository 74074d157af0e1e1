#pragma once
// "Random Character": the choices of the character builder (race, up to
// four classes with their levels in the order taken, alignment, gender,
// ability method, hit points, name and seed). OK builds nothing itself: the
// main window asks for the request and fills the wizard with it.
#include <QDialog>
#include <array>
#include <cstdint>

#include "character/DNDCharacterBuilder.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TRandomCharacter : public QDialog {
  Q_OBJECT

public:
  static constexpr int ClassRows = 4;
  static constexpr int ClientWidth = 420;
  static constexpr int ClientHeight = 372;

  // Filled from the loaded world; centred on `main`.
  explicit TRandomCharacter(QWidget* main);

  // Shows the choices of an earlier request (all but its seed: the box is
  // left empty, so the next character differs).
  void SetRequest(const TBuildRequest& request);
  // What the player chose. An empty seed box draws a seed and shows it in
  // the box, so the same character can be made again.
  TBuildRequest Request();
  // The seed of the box: false when it holds no whole number.
  bool SeedFromBox(std::uint64_t& seed) const;

  QComboBox* RaceSelect = nullptr;
  // Row 0 always names a class; the other rows start with "(none)".
  std::array<QComboBox*, ClassRows> ClassSelect{};
  std::array<QSpinBox*, ClassRows> LevelEdit{};
  QComboBox* AlignmentSelect = nullptr;  // "Any", then the nine alignments
  QComboBox* GenderSelect = nullptr;     // "Any", "Male", "Female", "Neuter"
  QComboBox* MethodSelect = nullptr;     // the ability methods
  QComboBox* HitPointsSelect = nullptr;  // "Rolled", "Average"
  QLineEdit* NameEdit = nullptr;         // empty: a random name
  QLineEdit* SeedEdit = nullptr;         // empty: a random seed
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

private:
  void FormCreate();
  void OkBtnClick();
};
