#include "ui/PageAbilities.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <functional>

#include "character/DNDCharacter.h"
#include "ui/FrmMain.h"

namespace {
const char* const AbilityLabels[6] = {"Strength", "Dexterity", "Constitution",
                                      "Intelligence", "Wisdom", "Charisma"};
const char* const AssignNames[6] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};

QLabel* Sunken(QWidget* parent, int x, int y, int w, int h) {
  auto* l = new QLabel(parent);
  l->setGeometry(x, y, w, h);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

QLabel* Wrapped(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  QLabel* l = MakePageLabel(parent, text, x, y, w, h);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return l;
}

QPushButton* CloseButton(QWidget* parent, const QString& hint) {
  auto* b = new QPushButton(QStringLiteral("X"), parent);
  b->setGeometry(262, 2, 22, 20);
  b->setToolTip(hint);
  return b;
}

QFrame* Panel(QWidget* parent) {
  auto* p = new QFrame(parent);
  p->setGeometry(220, 30, 289, 345);
  p->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return p;
}
}  // namespace

TAbilitiesPage::TAbilitiesPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Ability Scores"), parent) {
  Wrapped(this,
          QStringLiteral("These are your character's ability scores. Altough you can let the "
                         "computer roll the dice for you, its better to use real dice and use the "
                         "adjusters below to configure your scores."),
          4, 24, 205, 82);
  MakePageLabel(this, QStringLiteral("Base"), 104, 106, 50, 16, true);
  MakePageLabel(this, QStringLiteral("Modified"), 152, 106, 60, 16, true);
  for (int i = 0; i < 6; ++i) {
    const int y = 124 + 25 * i;
    MakePageLabel(this, QString::fromLatin1(AbilityLabels[i]), 8, y + 3, 90, 16);
    UD[i] = new QSpinBox(this);
    UD[i]->setGeometry(96, y, 50, 22);
    UD[i]->setRange(1, 100);
    UD[i]->setAccessibleName(QString::fromLatin1(AbilityLabels[i]));
    connect(UD[i], &QSpinBox::valueChanged, this, [this, i] { UDClick(i); });
    Modified[i] = Sunken(this, 160, y, 40, 22);
  }
  MakePageLabel(this, QStringLiteral("Total"), 8, 277, 90, 16, true);
  BaseModified = Sunken(this, 96, 274, 50, 22);
  TotalModified = Sunken(this, 160, 274, 40, 22);
  CopyBtn = new QPushButton(QStringLiteral("Copy"), this);
  CopyBtn->setGeometry(8, 310, 96, 25);
  CopyBtn->setToolTip(QStringLiteral("Store these rolls for later use"));
  connect(CopyBtn, &QPushButton::clicked, this, [this] { CopyBtnClick(); });
  PasteBtn = new QPushButton(QStringLiteral("Paste"), this);
  PasteBtn->setGeometry(108, 310, 96, 25);
  PasteBtn->setToolTip(QStringLiteral("Replace the scores with the copied scores"));
  PasteBtn->setEnabled(false);
  connect(PasteBtn, &QPushButton::clicked, this, [this] { PasteBtnClick(); });

  RollSelector = new QComboBox(this);
  RollSelector->setGeometry(220, 2, 224, 22);
  RollSelector->setToolTip(
      QStringLiteral("Rolling method used. Be sure to ask your DM what roll method is required."));
  for (const char* name : RollMethodNames) RollSelector->addItem(QString::fromLatin1(name));
  connect(RollSelector, &QComboBox::activated, this, [this](int i) { RollSelectorChange(i); });
  Button1 = new QPushButton(QStringLiteral("Roll"), this);
  Button1->setGeometry(449, 1, 60, 24);
  Button1->setToolTip(QStringLiteral("Click to roll or activate the selected roll method"));
  connect(Button1, &QPushButton::clicked, this, [this] { RollDiceBtnClick(); });

  // Bottom of the stack: the level-up points.
  BonusPanel = Panel(this);
  MakePageLabel(BonusPanel, QStringLiteral("Bonus Points"), 8, 6, 200, 18, true);
  Wrapped(BonusPanel,
          QStringLiteral("You can assign your bonus points by selecting ability scores in the "
                         "dropdownboxes below. If no boxes are visible, you have no points to "
                         "assign."),
          8, 28, 273, 60);
  for (int k = 0; k < 5; ++k) {
    const int y = 100 + 30 * k;
    BonusLabel[k] = MakePageLabel(
        BonusPanel, QStringLiteral("Assign Level %1 point to:").arg(4 * (k + 1)), 8, y + 3, 180, 16);
    Bonus[k] = new QComboBox(BonusPanel);
    Bonus[k]->setGeometry(196, y, 80, 22);
    Bonus[k]->setProperty("tag", k + 1);
    Bonus[k]->setToolTip(QStringLiteral("Select the ability to assign this extra bonus point to"));
    for (const char* a : AbilityAbbreviations) Bonus[k]->addItem(QString::fromLatin1(a));
    connect(Bonus[k], &QComboBox::activated, this, [this, k] { BonusSet(k + 1); });
  }

  AssignPanel = Panel(this);
  MakePageLabel(AssignPanel, QStringLiteral("Assign Rolls"), 8, 6, 200, 18, true);
  Button4 = CloseButton(AssignPanel, QStringLiteral("Stop assigning rolls"));
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  Wrapped(AssignPanel,
          QStringLiteral("You can assign the values of the top row to your stats by clicking the "
                         "buttons. The values are sorted, highest value first."),
          8, 28, 273, 48);
  for (int i = 0; i < 6; ++i) {
    RollHolder[i] = Sunken(AssignPanel, 12 + 45 * i, 84, 38, 24);
    AssignBtn[i] = new QPushButton(QString::fromLatin1(AssignNames[i]), AssignPanel);
    AssignBtn[i]->setGeometry(60, 124 + 30 * i, 70, 25);
    AssignBtn[i]->setProperty("tag", i);
    connect(AssignBtn[i], &QPushButton::clicked, this, [this, i] { AssignBtnClick(i); });
    AssignShow[i] = Sunken(AssignPanel, 140, 125 + 30 * i, 40, 23);
  }

  PointAssignPanel = Panel(this);
  MakePageLabel(PointAssignPanel, QStringLiteral("Point Assign"), 8, 6, 200, 18, true);
  Button3 = CloseButton(PointAssignPanel, QStringLiteral("Stop assigning points"));
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  Wrapped(PointAssignPanel,
          QStringLiteral("Use the adjusters at the left of this page to configure the ability "
                         "scores. See the DMG for more information."),
          8, 28, 273, 48);
  MakePageLabel(PointAssignPanel, QStringLiteral("Point Cost"), 8, 84, 200, 18, true);
  for (int i = 0; i < 6; ++i) {
    MakePageLabel(PointAssignPanel, QString::fromLatin1(AbilityLabels[i]), 20, 111 + 26 * i, 100, 16);
    BuyPoints[i] = Sunken(PointAssignPanel, 130, 108 + 26 * i, 40, 22);
  }
  MakePageLabel(PointAssignPanel, QStringLiteral("Total"), 20, 271, 100, 16, true);
  TotBuyPoints = Sunken(PointAssignPanel, 130, 268, 40, 22);
  TotBuyPoints->setAutoFillBackground(true);
  MakePageLabel(PointAssignPanel, QStringLiteral("Max"), 20, 297, 100, 16, true);
  MaxBuyPoints = Sunken(PointAssignPanel, 130, 294, 40, 22);
  Button2 = new QPushButton(QStringLiteral("&Reset"), PointAssignPanel);
  Button2->setGeometry(190, 294, 80, 24);
  Button2->setToolTip(QStringLiteral("Set all your ability scores to 8"));
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

  AssignPanel->hide();
  PointAssignPanel->hide();
}

// ---- methods and rolls ---------------------------------------------------------

void TAbilitiesPage::RollSelectorChange(int index) {
  Char().RollMethod = index;
  AppliedMethod = -1;  // a choice re-applies even the same method
  Host.RefreshCharacter();
  if (AppliedMethod != index) ApplyMethod(index);
}

void TAbilitiesPage::ApplyMethod(int method) {
  AppliedMethod = method;
  const bool pointBuy = IsPointBuyMethod(method);
  PointAssignPanel->setVisible(pointBuy);
  if (pointBuy) {
    AssignPanel->hide();
    Assignment.Stop();
    MaxBuyPoints->setText(QString::number(PointBuyBudget(method)));
  }
  Button1->setEnabled(!pointBuy);
  if (method == 10) RollDiceBtnClick();
  UpdateBonusPanel();
}

void TAbilitiesPage::RollDiceBtnClick() {
  PointAssignPanel->hide();
  const int method = Char().RollMethod;
  const auto values = GenerateScores(method);
  if (!values) {
    UpdateBonusPanel();
    return;
  }
  if (RollMethodHandOut(method) == THandOut::InOrder) {
    AssignPanel->hide();
    Assignment.Stop();
    for (int i = 0; i < 6; ++i) AssignShow[i]->setText(QString::number((*values)[i]));
    WriteScores(*values);
  } else {
    Assignment.Start(*values);
    ShowAssignment();
    AssignPanel->show();
  }
  UpdateBonusPanel();
}

void TAbilitiesPage::ShowAssignment() {
  const std::array<int, 6>& held = Assignment.Values();
  for (int i = 0; i < 6; ++i) {
    RollHolder[i]->setText(QString::number(held[i]));
    RollHolder[i]->setEnabled(i == Assignment.Counter());
    AssignBtn[i]->setEnabled(!Assignment.Assigned(i));
    AssignShow[i]->setText(Assignment.Assigned(i) ? QString::number(Assignment.AssignedValue(i))
                                                  : QString());
  }
}

void TAbilitiesPage::AssignBtnClick(int ability) {
  if (!Assignment.Assign(ability)) return;
  ShowAssignment();
  if (!Assignment.Complete()) return;
  // All six are read before the first write: the refreshes it causes change nothing here.
  const std::array<int, 6> scores = Assignment.Scores();
  Assignment.Stop();
  AssignPanel->hide();
  UpdateBonusPanel();
  WriteScores(scores);
}

void TAbilitiesPage::Button4Click() {
  Assignment.Stop();
  AssignPanel->hide();
  UpdateBonusPanel();
}

void TAbilitiesPage::Button3Click() {
  PointAssignPanel->hide();
  UpdateBonusPanel();
}

void TAbilitiesPage::Button2Click() { WriteScores({8, 8, 8, 8, 8, 8}); }

void TAbilitiesPage::WriteScores(const std::array<int, 6>& scores) {
  {
    bool& updating = Host.UpdatingFlag();
    const bool old = updating;
    updating = true;
    for (int i = 0; i < 6; ++i) Char().BaseEffects.Abilities.Set(i, scores[i]);
    updating = old;
  }
  Host.RefreshCharacter();
}

// ---- adjusters, copy and paste, level-up points ------------------------------------

void TAbilitiesPage::UDClick(int ability) {
  if (Char().BaseEffects.Abilities.Get(ability) == UD[ability]->value()) return;
  Host.RunGuarded([&] { Char().BaseEffects.Abilities.Set(ability, UD[ability]->value()); });
  Host.RefreshCharacter();
}

void TAbilitiesPage::CopyBtnClick() {
  for (int i = 0; i < 6; ++i) ScoreClipboard[i] = UD[i]->value();
  ScoresCopied = true;
  PasteBtn->setEnabled(true);
}

void TAbilitiesPage::PasteBtnClick() {
  if (ScoresCopied) WriteScores(ScoreClipboard);
}

void TAbilitiesPage::BonusSet(int tag) {
  if (tag < 1 || tag > 5) return;
  Char().AbilityIncreases[static_cast<std::size_t>(tag - 1)] = Bonus[tag - 1]->currentIndex();
  Host.RefreshCharacter();
}

void TAbilitiesPage::UpdateBonusPanel() {
  BonusPanel->setVisible(AssignPanel->isHidden() && PointAssignPanel->isHidden());
}

// ---- the character ------------------------------------------------------------------

void TAbilitiesPage::ShowCharacter() {
  TCharacter& c = Char();
  const int method = std::clamp<int>(c.RollMethod, 0, RollMethodCount - 1);
  if (RollSelector->currentIndex() != method) RollSelector->setCurrentIndex(method);
  if (AppliedMethod != method) ApplyMethod(method);
  int baseSum = 0, modifiedSum = 0;
  for (int i = 0; i < 6; ++i) {
    const int base = c.BaseEffects.Abilities.Get(i);
    {
      const QSignalBlocker quiet(UD[i]);
      UD[i]->setValue(base);
    }
    const int total = c.Abilities.Get(i);
    Modified[i]->setText(QString::number(total));
    baseSum += base;
    modifiedSum += total;
    BuyPoints[i]->setText(QString::number(PointBuyCost(base)));
  }
  BaseModified->setText(QString::number(baseSum));
  TotalModified->setText(QString::number(modifiedSum));
  const int total = PointBuyTotal(c.BaseEffects.Abilities);
  TotBuyPoints->setText(QString::number(total));
  QPalette pal = TotBuyPoints->palette();
  const int budget = PointBuyBudget(method);
  pal.setColor(QPalette::Window, IsPointBuyMethod(method) && total > budget
                                     ? QColor(0xFF, 0, 0)
                                     : palette().color(QPalette::Button));
  TotBuyPoints->setPalette(pal);
  const int points = c.AbilityBonusPoints();
  for (int k = 0; k < 5; ++k) {
    const bool shown = points >= k + 1;
    Bonus[k]->setVisible(shown);
    BonusLabel[k]->setVisible(shown);
    const int chosen = c.AbilityIncreases[static_cast<std::size_t>(k)];
    if (chosen >= 0 && chosen < 6 && Bonus[k]->currentIndex() != chosen) Bonus[k]->setCurrentIndex(chosen);
  }
}

void TAbilitiesPage::NewCharacter() {
  // Method 0 with a fresh roll waiting to be handed out.
  Char().RollMethod = 0;
  RollSelector->setCurrentIndex(0);
  ApplyMethod(0);
  RollDiceBtnClick();
}

void TAbilitiesPage::CharacterOpened() {
  Assignment.Stop();
  AssignPanel->hide();
  PointAssignPanel->hide();
  AppliedMethod = std::clamp<int>(Char().RollMethod, 0, RollMethodCount - 1);
  Button1->setEnabled(!IsPointBuyMethod(AppliedMethod));
  UpdateBonusPanel();
}
