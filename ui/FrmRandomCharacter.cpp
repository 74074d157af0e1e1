/*
 * Collects the choices for a random character and turns them into a TBuildRequest. FormCreate
 * fills the boxes from the loaded world, SetRequest puts an earlier request into them, and Request
 * reads them back. Races and classes travel by name, while alignment, gender and method travel by
 * list position, so the order of those items is part of the contract between SetRequest and
 * Request. OK only checks the seed text; the caller fetches the request afterwards.
 */
#include "ui/FrmRandomCharacter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <random>

#include "character/DNDAbilityScores.h"
#include "character/DNDCharacter.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDWorld.h"

namespace {
// Serves both as the item text and as the mark Request compares with to skip a row, so the two
// uses must share this one constant.
const QString NoClass = QStringLiteral("(none)");

QLabel* Caption(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, 110, 20);
  return label;
}
}  // namespace

// CustomizeWindowHint limits the title bar to the hints named here, a title and a close button.
// Centring can use the client constants because the size is fixed; without a main window the
// position is left to the platform.
TRandomCharacter::TRandomCharacter(QWidget* main)
    : QDialog(main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Random Character"));
  setFont(VerdanaFont(11));
  setFixedSize(ClientWidth, ClientHeight);
  FormCreate();
  if (main) move(main->frameGeometry().center() - QPoint(ClientWidth / 2, ClientHeight / 2));
}

void TRandomCharacter::FormCreate() {
  Caption(this, QStringLiteral("Race:"), 12, 12);
  RaceSelect = new QComboBox(this);
  RaceSelect->setGeometry(130, 10, 200, 22);
  RaceSelect->setAccessibleName(QStringLiteral("Race"));
  for (TBaseRace* race : World().Races) RaceSelect->addItem(ToQt(race->GetName()));

  QStringList classes;
  for (TBaseClass* cls : World().Classes) classes << ToQt(cls->GetName());
  for (int row = 0; row < ClassRows; ++row) {
    Caption(this, row == 0 ? QStringLiteral("Classes:") : QString(), 12, 42 + 28 * row);
    ClassSelect[row] = new QComboBox(this);
    ClassSelect[row]->setGeometry(130, 40 + 28 * row, 200, 22);
    // Row 0 lacks this entry, so a request normally has at least one class. It also shifts the
    // list: the first class is index 0 in row 0 but index 1 in the rows below.
    if (row > 0) ClassSelect[row]->addItem(NoClass);
    ClassSelect[row]->addItems(classes);
    LevelEdit[row] = new QSpinBox(this);
    LevelEdit[row]->setGeometry(340, 40 + 28 * row, 60, 22);
    LevelEdit[row]->setRange(1, 20);
    LevelEdit[row]->setToolTip(QStringLiteral("Levels of this class"));
    ClassSelect[row]->setAccessibleName(QStringLiteral("Class %1").arg(row + 1));
    LevelEdit[row]->setAccessibleName(QStringLiteral("Levels of class %1").arg(row + 1));
  }

  // With four rows this is 40 + 112 + 6 = 158, and each further line adds 28, which puts the seed
  // box at 298. The buttons sit at 372 - 34 = 338, so another line needs a larger ClientHeight.
  int y = 40 + 28 * ClassRows + 6;
  Caption(this, QStringLiteral("Alignment:"), 12, y + 2);
  AlignmentSelect = new QComboBox(this);
  AlignmentSelect->setGeometry(130, y, 200, 22);
  AlignmentSelect->setAccessibleName(QStringLiteral("Alignment"));
  AlignmentSelect->addItem(QStringLiteral("Any"));
  // "Any" takes index 0, so alignment n stands at index n + 1. Request subtracts the 1 again,
  // which makes "Any" -1; gender works the same way.
  for (int n = 0; n < 9; ++n) AlignmentSelect->addItem(ToQt(AlignmentName(AlignmentCode(n))));
  y += 28;
  Caption(this, QStringLiteral("Gender:"), 12, y + 2);
  GenderSelect = new QComboBox(this);
  GenderSelect->setGeometry(130, y, 200, 22);
  GenderSelect->setAccessibleName(QStringLiteral("Gender"));
  GenderSelect->addItems({QStringLiteral("Any"), QStringLiteral("Male"), QStringLiteral("Female"),
                          QStringLiteral("Neuter")});
  y += 28;
  Caption(this, QStringLiteral("Abilities:"), 12, y + 2);
  MethodSelect = new QComboBox(this);
  MethodSelect->setGeometry(130, y, 270, 22);
  MethodSelect->setAccessibleName(QStringLiteral("Abilities"));
  for (const char* method : RollMethodNames) MethodSelect->addItem(ToQt(method));
  y += 28;
  Caption(this, QStringLiteral("Hit points:"), 12, y + 2);
  HitPointsSelect = new QComboBox(this);
  HitPointsSelect->setGeometry(130, y, 200, 22);
  HitPointsSelect->setAccessibleName(QStringLiteral("Hit points"));
  HitPointsSelect->addItems({QStringLiteral("Rolled"), QStringLiteral("Average")});
  y += 28;
  Caption(this, QStringLiteral("Name:"), 12, y + 2);
  NameEdit = new QLineEdit(this);
  NameEdit->setGeometry(130, y, 200, 22);
  NameEdit->setAccessibleName(QStringLiteral("Name"));
  NameEdit->setPlaceholderText(QStringLiteral("random"));
  y += 28;
  Caption(this, QStringLiteral("Seed:"), 12, y + 2);
  SeedEdit = new QLineEdit(this);
  SeedEdit->setGeometry(130, y, 200, 22);
  SeedEdit->setAccessibleName(QStringLiteral("Seed"));
  SeedEdit->setPlaceholderText(QStringLiteral("random"));
  SeedEdit->setToolTip(QStringLiteral("The same seed and choices make the same character"));

  OkBtn = new QPushButton(QStringLiteral("&Ok"), this);
  OkBtn->setGeometry(ClientWidth - 180, ClientHeight - 34, 80, 25);
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
  CancelBtn->setGeometry(ClientWidth - 92, ClientHeight - 34, 80, 25);
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Fails on an empty box, on letters and on numbers too large for 64 bits, and seed is then 0. The
// result alone tells a failure from a typed 0, which is a valid seed.
bool TRandomCharacter::SeedFromBox(std::uint64_t& seed) const {
  const QString text = SeedEdit->text().trimmed();
  bool ok = false;
  seed = text.toULongLong(&ok);
  return ok;
}

// An empty box passes, and other text must parse. A bad seed keeps the dialog open, so after an
// accepted dialog Request draws a seed only for an empty box.
void TRandomCharacter::OkBtnClick() {
  std::uint64_t seed = 0;
  if (!SeedEdit->text().trimmed().isEmpty() && !SeedFromBox(seed)) {
    Dialogs::Warning(this, QStringLiteral("The seed must be a whole number, or empty for a random one."));
    SeedEdit->setFocus();
    return;
  }
  accept();
}

// A name the lists do not hold leaves that box at its present choice. Classes beyond the fourth
// have no row and are not shown.
void TRandomCharacter::SetRequest(const TBuildRequest& request) {
  auto select = [](QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    if (index >= 0) box->setCurrentIndex(index);
  };
  select(RaceSelect, ToQt(request.RaceName));
  for (int row = 0; row < ClassRows; ++row) {
    const bool given = row < static_cast<int>(request.Classes.size());
    if (given) {
      select(ClassSelect[row], ToQt(request.Classes[row].ClassName));
      LevelEdit[row]->setValue(request.Classes[row].Levels);
    } else if (row > 0) {
      // Index 0 is "(none)" only below row 0. In row 0 it would pick a real class, so a request
      // without classes leaves that row as it was.
      ClassSelect[row]->setCurrentIndex(0);
      LevelEdit[row]->setValue(1);
    }
  }
  // The + 1 makes room for "Any": -1 becomes index 0 and 8 becomes 9. Values outside the list go
  // to its nearest end, so 12 also lands on 9.
  AlignmentSelect->setCurrentIndex(std::clamp(request.Alignment + 1, 0, AlignmentSelect->count() - 1));
  GenderSelect->setCurrentIndex(std::clamp(request.Gender + 1, 0, GenderSelect->count() - 1));
  MethodSelect->setCurrentIndex(std::clamp(request.RollMethod, 0, MethodSelect->count() - 1));
  HitPointsSelect->setCurrentIndex(request.AverageHitPoints ? 1 : 0);
  NameEdit->setText(ToQt(request.Name));
  SeedEdit->clear();
}

// Not const, because it may write a drawn seed into the box; a second call then reads that seed
// and returns the same request.
TBuildRequest TRandomCharacter::Request() {
  TBuildRequest request;
  request.RaceName = FromQt(RaceSelect->currentText());
  for (int row = 0; row < ClassRows; ++row) {
    // Skipped rows leave no gap: with classes in rows 0 and 2 only, the request holds two entries,
    // in row order. The index test covers a box without a selection.
    if (ClassSelect[row]->currentText() == NoClass || ClassSelect[row]->currentIndex() < 0) continue;
    request.Classes.push_back({FromQt(ClassSelect[row]->currentText()), LevelEdit[row]->value()});
  }
  request.Alignment = AlignmentSelect->currentIndex() - 1;
  request.Gender = GenderSelect->currentIndex() - 1;
  request.RollMethod = std::max(0, MethodSelect->currentIndex());
  request.AverageHitPoints = HitPointsSelect->currentIndex() == 1;
  request.Name = FromQt(NameEdit->text().trimmed());
  if (!SeedFromBox(request.Seed)) {
    std::random_device device;
    // Two draws fill the 64 bits, the first in the upper half and the second in the lower. The
    // cast must come before the shift, as a 32-bit value cannot be shifted by 32.
    request.Seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    SeedEdit->setText(QString::number(request.Seed));
  }
  return request;
}
