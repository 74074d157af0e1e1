/*
 * Edits the six base ability scores and shows what follows from them: modified scores, totals,
 * point costs and bonus points. Scores come from the spin boxes, a roll, a hand-out of six values,
 * a reset or a paste; they are written to the character, and ShowCharacter copies the character
 * back into the controls. ApplyMethod keeps the selector, the character's RollMethod and
 * AppliedMethod equal, and ShowCharacter compares the last two to notice a method set elsewhere.
 * Three panels share one place on the right, so code that shows or hides the upper two calls
 * ShowPanels to settle the bonus panel.
 */
#include "ui/PageAbilities.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "character/DNDCharacter.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/QtText.h"

namespace {
const std::array<const char*, 6> AbilityLabels{"Strength", "Dexterity",    "Constitution",
                                               "Intelligence", "Wisdom", "Charisma"};
const std::array<const char*, 6> AssignCaptions{"Str", "Dex", "Con", "Int", "Wis", "Cha"};

QLabel* SunkenBox(QWidget* parent, int x, int y, int w, int h) {
  auto* box = new QLabel(parent);
  box->setGeometry(x, y, w, h);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  box->setAlignment(Qt::AlignCenter);
  return box;
}

QLabel* Text(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  QLabel* l = MakePageLabel(parent, text, x, y, w, h);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return l;
}

// The three panels of the right area lie on one another; each hides the
// ones below it.
QFrame* Panel(QWidget* parent) {
  // All three get the same rectangle, and Qt stacks later siblings above earlier ones, so the
  // order of creation decides which lies on top. The filled background keeps a lower panel from
  // showing through.
  auto* panel = new QFrame(parent);
  panel->setGeometry(224, 32, 289, 345);
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  panel->setAutoFillBackground(true);
  return panel;
}

QPushButton* CloseButton(QWidget* parent, const QString& hint) {
  auto* b = new QPushButton(QStringLiteral("X"), parent);
  b->setGeometry(261, 4, 22, 20);
  b->setToolTip(hint);
  // The panel takes the page's extra room; its close box keeps to the corner.
  TAnchors::Of(parent, QSize(289, 345)).Set(b, AnchorRight);
  return b;
}

long long SumOf(const TAbilities& a) {
  long long sum = 0;
  for (int i = 0; i < 6; ++i) sum += a.Get(i);
  return sum;
}
}  // namespace

// Builds the controls in stacking order: bonus, assign, then point panel. Handlers that change the
// character run through Host.RunGuarded, while copying and the two close buttons, which touch only
// the page, are connected directly.
TAbilitiesPage::TAbilitiesPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Ability Scores"), parent) {
  if (Title) Title->setGeometry(8, 4, 200, 18);

  // ---- left panel: the scores ----------------------------------------------------
  Text(this,
       QStringLiteral("These are your character's ability scores. Altough you can let the computer "
                      "roll the dice for you, its better to use real dice and use the adjusters "
                      "below to configure your scores."),
       4, 26, 201, 86);
  MakePageLabel(this, QStringLiteral("Base"), 92, 116, 56, 16, true)->setAlignment(Qt::AlignCenter);
  MakePageLabel(this, QStringLiteral("Modified"), 146, 116, 62, 16, true)->setAlignment(Qt::AlignCenter);
  for (int i = 0; i < 6; ++i) {
    // Rows are 29 apart, so the six end where the Total boxes start: 134 + 6 * 29 = 308.
    const int y = 134 + i * 29;
    MakePageLabel(this, QString::fromLatin1(AbilityLabels[static_cast<std::size_t>(i)]), 4, y + 3, 88, 18);
    QSpinBox* box = new QSpinBox(this);
    box->setGeometry(92, y, 56, 24);
    box->setRange(1, 100);
    box->setAlignment(Qt::AlignCenter);
    // Arrows and Enter write the score; typing alone does not, digit by digit.
    box->setKeyboardTracking(false);
    box->setAccessibleName(QString::fromLatin1(AbilityLabels[static_cast<std::size_t>(i)]));
    // valueChanged also fires when code sets the value. The Updating test keeps a refresh that
    // fills the boxes from being written back as if the player had changed a score.
    connect(box, &QSpinBox::valueChanged, this, [this, i] {
      if (!Host.Updating()) Host.RunGuarded([this, i] { UDClick(i); });
    });
    Base[static_cast<std::size_t>(i)] = box;
    Modified[static_cast<std::size_t>(i)] = SunkenBox(this, 156, y, 44, 24);
  }
  MakePageLabel(this, QStringLiteral("Total"), 4, 311, 88, 18, true);
  BaseModified = SunkenBox(this, 92, 308, 56, 24);
  TotalModified = SunkenBox(this, 156, 308, 44, 24);
  CopyBtn = new QPushButton(QStringLiteral("Copy"), this);
  CopyBtn->setGeometry(4, 346, 98, 24);
  CopyBtn->setToolTip(QStringLiteral("Store these rolls for later use"));
  connect(CopyBtn, &QPushButton::clicked, this, [this] { CopyBtnClick(); });
  PasteBtn = new QPushButton(QStringLiteral("Paste"), this);
  PasteBtn->setGeometry(106, 346, 98, 24);
  PasteBtn->setToolTip(QStringLiteral("Replace the scores with the copied scores"));
  // Stays disabled until CopyBtnClick has stored a set of scores.
  PasteBtn->setEnabled(false);
  connect(PasteBtn, &QPushButton::clicked, this, [this] { Host.RunGuarded([this] { PasteBtnClick(); }); });

  // ---- top right: the method --------------------------------------------------------
  RollSelector = new QComboBox(this);
  RollSelector->setGeometry(224, 4, 214, 22);
  // The position in this list is the method number itself; RollSelectorChange passes currentIndex
  // straight to ApplyMethod.
  for (const char* name : RollMethodNames) RollSelector->addItem(QString::fromLatin1(name));
  RollSelector->setToolTip(
      QStringLiteral("Rolling method used. Be sure to ask your DM what roll method is required."));
  RollSelector->setAccessibleName(QStringLiteral("Rolling method"));
  // activated reports only the user's choice, so ApplyMethod can set the index without starting
  // this handler again. The bonus selectors rely on the same.
  connect(RollSelector, &QComboBox::activated, this,
          [this] { Host.RunGuarded([this] { RollSelectorChange(); }); });
  Button1 = new QPushButton(QStringLiteral("Roll"), this);
  Button1->setGeometry(444, 4, 69, 22);
  Button1->setToolTip(QStringLiteral("Click to roll or activate the selected roll method"));
  connect(Button1, &QPushButton::clicked, this, [this] { Host.RunGuarded([this] { RollDiceBtnClick(); }); });

  // ---- bonus points (bottom of the three) ---------------------------------------------
  BonusPanel = Panel(this);
  MakePageLabel(BonusPanel, QStringLiteral("Bonus Points"), 8, 6, 240, 18, true);
  Text(BonusPanel,
       QStringLiteral("You can assign your bonus points by selecting ability scores in the "
                      "dropdownboxes below. If no boxes are visible, you have no points to assign."),
       8, 28, 273, 72)
      ->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (int k = 1; k <= 5; ++k) {
    const int y = 104 + (k - 1) * 30;
    const std::size_t n = static_cast<std::size_t>(k - 1);
    // Selector k stands for the point gained at level 4 * k, so the five cover levels 4, 8, 12, 16
    // and 20. Tags count from 1, the arrays from 0.
    BonusLabel[n] = MakePageLabel(BonusPanel, QStringLiteral("Assign Level %1 point to:").arg(4 * k), 8,
                                  y + 3, 170, 18);
    QComboBox* selector = new QComboBox(BonusPanel);
    selector->setGeometry(184, y, 80, 22);
    for (const char* a : AbilityAbbreviations) selector->addItem(QString::fromLatin1(a));
    // A point the player has not chosen yet shows as such, raising nothing.
    selector->setPlaceholderText(QStringLiteral("choose"));
    selector->setToolTip(QStringLiteral("Select the ability to assign this extra bonus point to"));
    selector->setAccessibleName(BonusLabel[n]->text());
    connect(selector, &QComboBox::activated, this, [this, k] { Host.RunGuarded([this, k] { BonusSet(k); }); });
    Bonus[n] = selector;
  }

  // ---- the hand-out of a roll -----------------------------------------------------------
  AssignPanel = Panel(this);
  MakePageLabel(AssignPanel, QStringLiteral("Assign Rolls"), 8, 6, 240, 18, true);
  Text(AssignPanel,
       QStringLiteral("You can assign the values of the top row to your stats by clicking the "
                      "buttons. The values are sorted, highest value first."),
       8, 28, 273, 58)
      ->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (int i = 0; i < 6; ++i) {
    const std::size_t n = static_cast<std::size_t>(i);
    RollHolder[n] = SunkenBox(AssignPanel, 8 + i * 46, 92, 40, 28);
    const int y = 134 + i * 32;
    QPushButton* b = new QPushButton(QString::fromLatin1(AssignCaptions[n]), AssignPanel);
    b->setGeometry(8, y, 64, 26);
    connect(b, &QPushButton::clicked, this, [this, i] { Host.RunGuarded([this, i] { AssignBtnClick(i); }); });
    AssignBtn[n] = b;
    AssignShow[n] = SunkenBox(AssignPanel, 80, y, 40, 26);
  }
  Button4 = CloseButton(AssignPanel, QStringLiteral("Stop assigning rolls"));
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

  // ---- point buy (top) ---------------------------------------------------------------------
  PointAssignPanel = Panel(this);
  MakePageLabel(PointAssignPanel, QStringLiteral("Point Assign"), 8, 6, 240, 18, true);
  Text(PointAssignPanel,
       QStringLiteral("Use the adjusters at the left of this page to configure the ability scores. "
                      "See the DMG for more information."),
       8, 28, 273, 44)
      ->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  MakePageLabel(PointAssignPanel, QStringLiteral("Point Cost"), 8, 78, 240, 18, true);
  for (int i = 0; i < 6; ++i) {
    const int y = 100 + i * 27;
    MakePageLabel(PointAssignPanel, QString::fromLatin1(AbilityLabels[static_cast<std::size_t>(i)]), 8,
                  y + 3, 100, 18);
    Points[static_cast<std::size_t>(i)] = SunkenBox(PointAssignPanel, 120, y, 44, 24);
  }
  MakePageLabel(PointAssignPanel, QStringLiteral("Total"), 8, 265, 100, 18, true);
  TotBuyPoints = SunkenBox(PointAssignPanel, 120, 262, 44, 24);
  // Without a filled background the red that ShowCharacter puts into the palette's Window colour
  // would not be painted.
  TotBuyPoints->setAutoFillBackground(true);
  MakePageLabel(PointAssignPanel, QStringLiteral("Max"), 8, 292, 100, 18, true);
  MaxBuyPoints = SunkenBox(PointAssignPanel, 120, 289, 44, 24);
  Button2 = new QPushButton(QStringLiteral("&Reset"), PointAssignPanel);
  Button2->setGeometry(180, 289, 90, 24);
  Button2->setToolTip(QStringLiteral("Set all your ability scores to 8"));
  connect(Button2, &QPushButton::clicked, this, [this] { Host.RunGuarded([this] { Button2Click(); }); });
  Button3 = CloseButton(PointAssignPanel, QStringLiteral("Stop assigning points"));
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

  // The panels on the right and the method selector take the extra room;
  // the scores stay at the left, the copy buttons under them.
  PageAnchors(this)
      .Set(RollSelector, AnchorWidth)
      .Set(Button1, AnchorRight)
      .Stretch({BonusPanel, AssignPanel, PointAssignPanel})
      .Set(CopyBtn, AnchorBottom)
      .Set(PasteBtn, AnchorBottom);
  // Hidden explicitly, because ShowPanels reads this state to decide whether the bonus panel is
  // shown.
  AssignPanel->hide();
  PointAssignPanel->hide();
  ShowPanels();
}

// ---- the method ------------------------------------------------------------------------------

void TAbilitiesPage::ApplyMethod(int method) {
  // An unknown number, for instance from a file, becomes method 0 and is stored back. Character
  // and AppliedMethod then agree, so ShowCharacter does not apply the method again on the next
  // refresh.
  if (method < 0 || method >= RollMethodCount) method = 0;
  Char().RollMethod = method;
  AppliedMethod = method;
  if (RollSelector->currentIndex() != method) RollSelector->setCurrentIndex(method);
  const bool pointBuy = IsPointBuyMethod(method);
  PointAssignPanel->setVisible(pointBuy);
  // Point buy has nothing to roll; its scores are set with the adjusters at the left.
  Button1->setEnabled(!pointBuy);
  if (pointBuy) {
    // Ends a hand-out in progress, so its values can no longer be given out. Between two methods
    // without point buy an open hand-out stays.
    AssignPanel->hide();
    Assignment.Stop();
    // This label is also where ShowCharacter reads the budget from, so its text must remain a
    // plain number.
    MaxBuyPoints->setText(QString::number(PointBuyBudget(method)));
  }
  // This method has fixed values, so the hand-out opens as soon as it is chosen, without a click
  // on Roll.
  if (method == 10) StartHandOut(FixedArray);
  ShowPanels();
}

void TAbilitiesPage::RollSelectorChange() {
  ApplyMethod(RollSelector->currentIndex());
  Host.RefreshCharacter();
}

// Takes the method from the character, not from the selector. When GenerateScores yields nothing,
// the scores stay as they are and only the panels are settled.
void TAbilitiesPage::RollDiceBtnClick() {
  PointAssignPanel->hide();
  const int method = Char().RollMethod;
  const auto values = GenerateScores(method);
  if (values) {
    // In-order methods write the six values to the abilities at once and drop any open hand-out.
    // The others change no score yet: the player first gives out the values in AssignPanel.
    if (RollMethodHandOut(method) == THandOut::InOrder) {
      AssignPanel->hide();
      Assignment.Stop();
      for (int i = 0; i < 6; ++i) AssignShow[static_cast<std::size_t>(i)]->setNum((*values)[static_cast<std::size_t>(i)]);
      WriteScores(*values);
    } else {
      StartHandOut(*values);
    }
  }
  ShowPanels();
}

void TAbilitiesPage::RollAbilities() { RollDiceBtnClick(); }

// ApplyMethod must come first, since the roll reads the method from the character.
void TAbilitiesPage::NewCharacter() {
  ApplyMethod(0);
  RollAbilities();
}

void TAbilitiesPage::CharacterOpened() {
  // The file's method is shown, with neither of its panels.
  ApplyMethod(Char().RollMethod);
  // ApplyMethod may just have opened the point panel or started a hand-out; both are undone here.
  // As AppliedMethod now matches the character, later refreshes do not open them again.
  AssignPanel->hide();
  Assignment.Stop();
  PointAssignPanel->hide();
  ShowPanels();
}

// The bonus panel shows only when both others are closed. isHidden reads each panel's own state;
// isVisible would also be false while the whole page is not on screen, and the bonus panel would
// then be shown wrongly.
void TAbilitiesPage::ShowPanels() {
  BonusPanel->setVisible(AssignPanel->isHidden() && PointAssignPanel->isHidden());
}

// ---- hand-out ---------------------------------------------------------------------------------

void TAbilitiesPage::StartHandOut(const std::array<int, 6>& values) {
  // The assignment must hold the new values before ShowHandOut reads them.
  Assignment.Start(values);
  ShowHandOut();
  AssignPanel->show();
  ShowPanels();
}

// Redraws the panel from Assignment alone, so it can be called after each step. The box at the
// counter is the enabled one, an ability already served loses its button, and its box shows the
// value it got.
void TAbilitiesPage::ShowHandOut() {
  for (int i = 0; i < 6; ++i) {
    const std::size_t n = static_cast<std::size_t>(i);
    RollHolder[n]->setNum(Assignment.Values()[n]);
    RollHolder[n]->setEnabled(i == Assignment.Counter());
    AssignBtn[n]->setEnabled(!Assignment.Assigned(i));
    if (Assignment.Assigned(i))
      AssignShow[n]->setNum(Assignment.AssignedValue(i));
    else
      AssignShow[n]->clear();
  }
}

// Until the sixth value is placed only Assignment changes, so a hand-out stopped halfway leaves
// the character's scores alone.
void TAbilitiesPage::AssignBtnClick(int ability) {
  if (!Assignment.Assign(ability)) return;
  ShowHandOut();
  if (!Assignment.Complete()) return;
  // All six are read before the first write: the refreshes cannot disturb them.
  const std::array<int, 6> scores = Assignment.Scores();
  // The hand-out is closed before the scores are written, so the refresh that follows finds the
  // panels in their final state.
  Assignment.Stop();
  AssignPanel->hide();
  ShowPanels();
  WriteScores(scores);
}

// Drops the values placed so far; the character was not written yet.
void TAbilitiesPage::Button4Click() {
  Assignment.Stop();
  AssignPanel->hide();
  ShowPanels();
}

// Only hides the panel. The method stays selected, and because it still equals AppliedMethod, a
// refresh does not bring the panel back.
void TAbilitiesPage::Button3Click() {
  PointAssignPanel->hide();
  ShowPanels();
}

void TAbilitiesPage::Button2Click() { WriteScores({8, 8, 8, 8, 8, 8}); }

void TAbilitiesPage::WriteScores(const std::array<int, 6>& scores) {
  // Held until the method returns, so it spans all six writes and the refresh call; it has to be
  // constructed before the first write.
  TRefreshDeferral deferral(Host);
  for (int i = 0; i < 6; ++i) Char().BaseEffects.Abilities.Set(i, scores[static_cast<std::size_t>(i)]);
  Host.RefreshCharacter();
}

// ---- adjusters, copy and paste, bonus points ----------------------------------------------------

void TAbilitiesPage::UDClick(int ability) {
  // The range of the box keeps a score entered here within 1 to 100.
  Char().BaseEffects.Abilities.Set(ability, Base[static_cast<std::size_t>(ability)]->value());
}

void TAbilitiesPage::CopyBtnClick() {
  // Copies what the boxes show, which is the base score limited to 1 to 100, without the
  // modifiers.
  for (int i = 0; i < 6; ++i) ScoreClipboard[static_cast<std::size_t>(i)] = Base[static_cast<std::size_t>(i)]->value();
  ScoreClipboardFilled = true;
  PasteBtn->setEnabled(true);
}

void TAbilitiesPage::PasteBtnClick() {
  if (ScoreClipboardFilled) WriteScores(ScoreClipboard);
}

void TAbilitiesPage::BonusSet(int tag) {
  if (tag < 1 || tag > 5) return;
  // Stores the list position, 0 to 5 in the order of AbilityAbbreviations. Choosing the second
  // entry in the box for level 12 (tag 3) sets AbilityIncreases[2] to 1.
  Char().AbilityIncreases[static_cast<std::size_t>(tag - 1)] = Bonus[static_cast<std::size_t>(tag - 1)]->currentIndex();
  Host.RefreshCharacter();
}

// ---- refresh -----------------------------------------------------------------------------------

void TAbilitiesPage::ShowCharacter() {
  TCharacter& c = Char();
  // A method stored by a file or a new character is applied; the one the
  // controls show already is left alone, so a hand-out in progress or a
  // closed panel stays as it is.
  if (c.RollMethod != AppliedMethod) ApplyMethod(c.RollMethod);
  const TAbilities& base = c.BaseEffects.Abilities;
  long long modifiedSum = 0;
  for (int i = 0; i < 6; ++i) {
    const std::size_t n = static_cast<std::size_t>(i);
    // Blocks valueChanged while the box is filled. A base score outside 1 to 100 is limited in the
    // box only, and the character keeps its own value.
    QSignalBlocker quiet(Base[n]);
    Base[n]->setValue(base.Get(i));
    Modified[n]->setNum(c.AbilityScore(i));
    modifiedSum += c.AbilityScore(i);
    // The cost follows from the base score, not the modified one, and is filled in even while the
    // point panel is hidden.
    Points[n]->setNum(PointBuyCost(base.Get(i)));
  }
  // Goes through QString::number because setNum takes only int or double, and a long long would be
  // ambiguous between them.
  BaseModified->setText(QString::number(SumOf(base)));
  TotalModified->setText(QString::number(modifiedSum));

  const int total = PointBuyTotal(base);
  TotBuyPoints->setNum(total);
  QPalette palette = TotBuyPoints->palette();
  // Spending the whole budget is allowed: with 25 in the Max box a total of 25 stays plain and 26
  // turns red.
  const bool over = total > MaxBuyPoints->text().toInt();
  // The normal colour is taken from the page, because the label's own palette may still hold the
  // red of an earlier refresh.
  palette.setColor(QPalette::Window, over ? QColor(0xFF, 0x00, 0x00) : this->palette().color(QPalette::Button));
  TotBuyPoints->setPalette(palette);

  const int points = c.AbilityBonusPoints();
  for (int k = 1; k <= 5; ++k) {
    const std::size_t n = static_cast<std::size_t>(k - 1);
    // With 2 bonus points the boxes for levels 4 and 8 are shown and the other three hidden. A
    // hidden box does not clear its stored choice.
    const bool shown = points >= k;
    Bonus[n]->setVisible(shown);
    BonusLabel[n]->setVisible(shown);
    const int chosen = c.AbilityIncreases[n];
    // Anything but 0 to 5 means no choice yet; index -1 makes the box show its "choose"
    // placeholder.
    Bonus[n]->setCurrentIndex(chosen >= 0 && chosen < 6 ? chosen : -1);
  }
}
