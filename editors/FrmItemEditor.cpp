/*
 * Edits one shop item on three pages: general, weapon and armour. The number boxes, their
 * fallbacks, their names and the item's fields are parallel tables indexed by TNumber, which lets
 * one loop load them and another store them; the flag boxes work the same way with FlagBits.
 * SetItem fills the boxes from the item, and StoreFields copies them back to it. A new number or
 * flag needs its entry at the same position in each of its tables.
 */
#include "editors/FrmItemEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "character/DNDEditorRules.h"
#include "editors/EditorParts.h"
#include "model/DNDItems.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/QtText.h"
#include "world/DNDWorld.h"

namespace {
// Index f here, in FlagNames and in flags means the same flag. The first eight go on the weapon
// page, and the last, ifShield, goes on the armour page.
constexpr std::array<std::int32_t, TItemEditor::FlagCount> FlagBits{
    ifDoubleWeapon, ifReachWeapon,    ifSpecialRules,      ifSubdualDamage,   ifRangeWeapon,
    ifThrownWeapon, ifNoStrengthEffects, ifUseUnarmedAttack, ifShield};
const char* const FlagNames[] = {"Double Weapon", "Reach Weapon",      "Special Rules",
                                 "Subdual damage", "Range weapon",     "Thrown weapon",
                                 "No strength effects", "Use Unarmed Attack Bonus if available", "Shield"};

// What a number box stores when its text is not a whole number.
constexpr std::array<std::int32_t, TItemEditor::NumberCount> Fallbacks{
    0, 0, 0, 0, 0,   // coins, weight
    1, 1, 2, 1, 1, 2,  // damage dice and criticals
    20, 0, 0,          // critical range, range increment, composite bonus
    0, -1, 0, 0, 0, 0};  // armour

// How a refusal names each number box.
const char* const NumberNames[TItemEditor::NumberCount] = {
    "Platinum",        "Gold",          "Silver",       "Copper",          "Weight",
    "Damage dice",     "Damage die",    "Critical multiplier", "Second damage dice", "Second damage die",
    "Second critical multiplier", "Critical range", "Range Increment", "Maximum Composite Bonus",
    "Armor bonus",     "Max Dex bonus", "Check penalty", "Spell failure", "Speed (30 ft.)", "Speed (20 ft.)"};

// Returns pointers into the item itself, in TNumber order, so writing through them changes the
// item. They are valid while the item lives. A swapped pair would still compile but would load and
// store the wrong fields.
std::array<std::int32_t*, TItemEditor::NumberCount> Fields(TDNDItem& i) {
  return {&i.Cost.Platinum, &i.Cost.Gold, &i.Cost.Silver, &i.Cost.Copper, &i.Weight,
          &i.DamageDice, &i.DamageDie, &i.CritMultiplier, &i.SecondDamageDice, &i.SecondDamageDie,
          &i.SecondCritMultiplier, &i.CritRange, &i.RangeIncrement, &i.MaxCompositeBonus,
          &i.ArmorBonus, &i.MaxDexBonus, &i.CheckPenalty, &i.SpellFailure, &i.SpeedPenalty30,
          &i.SpeedPenalty20};
}

QLineEdit* SmallBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setMaximumWidth(64);
  return box;
}
}  // namespace

TItemEditor::TItemEditor(QWidget* parent)
    : TEntryEditor(parent, QStringLiteral("Item Editor"), 300, QStringLiteral("Item Affect Editor - Tamsholt 3e")) {
  QTabWidget* pages = Pages();
  // General
  QWidget* general = GeneralPage();
  QFormLayout* form = GeneralForm();
  description = AddTextRow(QStringLiteral("Desc"));
  auto* coins = new QHBoxLayout;
  const char* coinNames[] = {"Platinum", "Gold", "Silver", "Copper"};
  for (int i = 0; i < 4; ++i) {
    // Counts on the four coin enumerators standing next to each other in TNumber, in the order of
    // coinNames.
    numbers[nPlatinum + i] = SmallBox(general);
    auto* coinLabel = new QLabel(QString::fromLatin1(coinNames[i]), general);
    coinLabel->setBuddy(numbers[nPlatinum + i]);
    coins->addWidget(coinLabel);
    coins->addWidget(numbers[nPlatinum + i]);
  }
  coins->addStretch(1);
  form->addRow(QString(), coins);
  type = new QComboBox(general);
  // Rows follow ItemTypeNames, so the row index is the very number kept in ItemType. Size works
  // the same way below.
  for (const char* t : ItemTypeNames) type->addItem(QString::fromLatin1(t));
  form->addRow(QStringLiteral("Type"), type);
  size = new QComboBox(general);
  for (const char* s : SizeNames) size->addItem(QString::fromLatin1(s));
  form->addRow(QStringLiteral("Size"), size);
  numbers[nWeight] = SmallBox(general);
  form->addRow(QStringLiteral("Weight"), numbers[nWeight]);
  wearLocation = new QComboBox(general);
  wearLocation->setEnabled(false);
  form->addRow(QStringLiteral("Wear Locations"), wearLocation);
  AddBaseEffectsRow();

  // Weapon
  auto* weapon = new QWidget(pages);
  auto* weaponLayout = new QVBoxLayout(weapon);
  auto* weaponForm = new QFormLayout;
  proficiency = new QLineEdit(weapon);
  weaponForm->addRow(QStringLiteral("Weapon Proficiency Needed:"), proficiency);
  weaponLayout->addLayout(weaponForm);
  auto* flagGrid = new QGridLayout;
  for (int i = 0; i < 8; ++i) {
    flags[i] = new QCheckBox(QString::fromLatin1(FlagNames[i]), weapon);
    // Two boxes to a row: flag 5, "Thrown weapon", lands in row 2, column 1.
    flagGrid->addWidget(flags[i], i / 2, i % 2);
  }
  weaponLayout->addLayout(flagGrid);
  auto* damage = new QGridLayout;
  // Makes one line of dice boxes. It needs the die and the multiplier right after the dice in
  // TNumber: for nSecondDamageDice, which is 8, it fills boxes 8, 9 and 10.
  auto diceRow = [&](int row, const char* label, TNumber dice) {
    damage->addWidget(new QLabel(QString::fromLatin1(label), weapon), row, 0);
    numbers[dice] = SmallBox(weapon);
    numbers[dice + 1] = SmallBox(weapon);
    numbers[dice + 2] = SmallBox(weapon);
    damage->addWidget(numbers[dice], row, 1);
    damage->addWidget(new QLabel(QStringLiteral("D"), weapon), row, 2);
    damage->addWidget(numbers[dice + 1], row, 3);
    damage->addWidget(new QLabel(QStringLiteral("Crit Multiplier"), weapon), row, 4);
    damage->addWidget(new QLabel(QStringLiteral("x"), weapon), row, 5);
    damage->addWidget(numbers[dice + 2], row, 6);
    const QString name = QString::fromLatin1(label);
    // The labels between these boxes are not tied to them, so each box gets a name of its own for
    // screen readers, such as "Secondary Damage die".
    numbers[dice]->setAccessibleName(name + QStringLiteral(" dice"));
    numbers[dice + 1]->setAccessibleName(name + QStringLiteral(" die"));
    numbers[dice + 2]->setAccessibleName(name + QStringLiteral(" crit multiplier"));
  };
  diceRow(0, "Damage", nDamageDice);
  diceRow(1, "Secondary Damage", nSecondDamageDice);
  damage->addWidget(new QLabel(QStringLiteral("Critical Range"), weapon), 2, 0);
  numbers[nCritRange] = SmallBox(weapon);
  numbers[nCritRange]->setAccessibleName(QStringLiteral("Critical Range"));
  damage->addWidget(numbers[nCritRange], 2, 1);
  damage->addWidget(new QLabel(QStringLiteral("- 20"), weapon), 2, 2, 1, 2);
  damage->setColumnStretch(7, 1);
  weaponLayout->addLayout(damage);
  auto* rangeForm = new QFormLayout;
  numbers[nRangeIncrement] = SmallBox(weapon);
  rangeForm->addRow(QStringLiteral("Range Increment"), numbers[nRangeIncrement]);
  numbers[nMaxCompositeBonus] = SmallBox(weapon);
  rangeForm->addRow(QStringLiteral("Maximum Composite Bonus"), numbers[nMaxCompositeBonus]);
  weaponLayout->addLayout(rangeForm);
  weaponLayout->addStretch(1);
  pages->addTab(weapon, QStringLiteral("Weapon"));

  // Armor
  auto* armor = new QWidget(pages);
  auto* armorForm = new QFormLayout(armor);
  armorFeat = new QComboBox(armor);
  armorFeat->setEditable(true);
  // Text typed by hand is kept as the item's feat but does not become a new row in the list.
  armorFeat->setInsertPolicy(QComboBox::NoInsert);
  armorFeat->setMinimumWidth(260);
  armorForm->addRow(QStringLiteral("Feat Needed"), armorFeat);
  // Each label is paired with its enumerator, so the rows can be reordered here without touching
  // the tables.
  const std::pair<TNumber, const char*> armorNumbers[] = {
      {nArmorBonus, "AC Bonus"},       {nMaxDexBonus, "Max Dex Bonus"},
      {nCheckPenalty, "Check Penalty"}, {nSpellFailure, "Arcane Spell Failure"},
      {nSpeedPenalty30, "30 ft+ speed penalty"}, {nSpeedPenalty20, "20 ft speed penalty"}};
  for (const auto& [number, label] : armorNumbers) {
    numbers[number] = SmallBox(armor);
    numbers[number]->setAccessibleName(QString::fromLatin1(label));
    if (number == nSpellFailure) {
      auto* row = new QHBoxLayout;
      row->addWidget(numbers[number]);
      row->addWidget(new QLabel(QStringLiteral("%"), armor));
      row->addStretch(1);
      armorForm->addRow(QString::fromLatin1(label), row);
    } else {
      armorForm->addRow(QString::fromLatin1(label), numbers[number]);
    }
  }
  // The ninth flag box; the weapon loop stops at eight, and SetItem needs all nine to exist.
  flags[8] = new QCheckBox(QString::fromLatin1(FlagNames[8]), armor);
  armorForm->addRow(QString(), flags[8]);
  pages->addTab(armor, QStringLiteral("Armor"));

  // Has to follow the building of all pages, because it goes through all twenty boxes and their
  // pointers are unset until then.
  MakeNumberFields();
  AddButtonRow();
}

void TItemEditor::MakeNumberFields() {
  for (int n = 0; n < NumberCount; ++n) MakeNumberField(numbers[n], QString::fromLatin1(NumberNames[n]));
}

void TItemEditor::SetItem(TDNDItem* i) {
  item = i;
  SetEntry(i);
  description->setText(ToQt(i->GetDescription()));
  const auto fields = Fields(*i);
  for (int n = 0; n < NumberCount; ++n) SetBoxNumber(numbers[n], *fields[n]);
  // A number outside the list selects no row instead of a wrong one. StoreFields then skips the
  // field, so the item keeps the number it had.
  type->setCurrentIndex(i->ItemType >= 0 && i->ItemType < type->count() ? i->ItemType : -1);
  size->setCurrentIndex(i->Size >= 0 && i->Size < size->count() ? i->Size : -1);
  proficiency->setText(ToQt(i->Proficiency));
  for (int f = 0; f < FlagCount; ++f) flags[f]->setChecked(i->Flags & FlagBits[f]);
  // Refilled for each item, so the choices follow the world as it is now and do not pile up.
  armorFeat->clear();
  for (const std::string& feat : ArmorFeatChoices(World())) armorFeat->addItem(ToQt(feat));
  // Set after the rows are added, because the first row put into an empty combo box becomes
  // current and would replace the text. It also shows a feat that is not among the choices.
  armorFeat->setEditText(ToQt(i->ArmorFeat));
  ShowFirstPage();
}

void TItemEditor::StoreFields() {
  item->SetDescription(FromQt(description->text()));
  const auto fields = Fields(*item);
  // Text that is no whole number gives the box's own fallback, so an unreadable critical range is
  // stored as 20 and not as 0.
  for (int n = 0; n < NumberCount; ++n) *fields[n] = BoxNumber(numbers[n], Fallbacks[n]);
  // An index of -1 means no row is chosen, and writing it would destroy the number SetItem could
  // not show.
  if (type->currentIndex() >= 0) item->ItemType = type->currentIndex();
  if (size->currentIndex() >= 0) item->Size = size->currentIndex();
  item->Proficiency = FromQt(proficiency->text());
  // Starts from zero, so clearing a box removes its bit: with just "Reach Weapon" and "Shield"
  // ticked the result is ifReachWeapon | ifShield.
  std::int32_t bits = 0;
  for (int f = 0; f < FlagCount; ++f)
    if (flags[f]->isChecked()) bits |= FlagBits[f];
  item->Flags = bits;
  // Takes the text and not the row, so a feat typed by hand is stored too.
  item->ArmorFeat = FromQt(armorFeat->currentText());
}
