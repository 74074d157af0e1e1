/*
 * Edits a class of the world in place through a tabbed dialog. SetClass takes a snapshot, loads
 * the controls and binds the two skill lists; StoreControls copies the controls back. The skill
 * lists and the effects windows work on the class itself, so their changes do not wait for OK, and
 * some controls store early too. Cancelling therefore cannot just drop the controls: done()
 * compares the class with the snapshot and restores it when they differ. The loading flag keeps
 * signals raised while SetClass fills the controls from storing half-loaded values.
 */
#include "editors/FrmClassEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "character/DNDReferences.h"
#include "editors/EditorLauncher.h"
#include "editors/EditorParts.h"
#include "editors/FrmClassTool.h"
#include "model/DNDClasses.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDEditing.h"
#include "world/DNDWorld.h"
#include "ui/kit/WindowMemory.h"

namespace {
// The order must match TFlag, because the constructor labels flags[f] with FlagNames[f]. A caption
// moved here alone would sit on a box that stores another field.
const char* const FlagNames[] = {"Spells are Divine",
                                 "Can Specialise",
                                 "Can Select Domains",
                                 "Add Charisma modifier to saves",
                                 "Add Wisdom bonus to AC",
                                 "Cleric Domain Bonus Spell",
                                 "Monk adjusted speed",
                                 "Monk base attacks",
                                 "Automatically gets all class spells"};

QLineEdit* SmallBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setMaximumWidth(56);
  return box;
}

QLabel* Note(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// A catalogue list on the left and the class's list on the right: a click
// on the left adds the skill unless present, a click on the right removes it.
void SkillPage(QTabWidget* pages, const QString& caption, TDNDListBox*& world, TDNDListBox*& own) {
  // The two list pointers come in by reference and are set here, so the caller's members point at
  // the new lists once the call returns.
  auto* page = new QWidget(pages);
  auto* row = new QHBoxLayout(page);
  world = new TDNDListBox(page);
  own = new TDNDListBox(page);
  world->setAccessibleName(caption + QStringLiteral(": all skills"));
  own->setAccessibleName(caption + QStringLiteral(": the class's skills"));
  for (TDNDListBox* list : {world, own}) {
    list->SetShowNumberColumn(false);
    list->SetShowButtons(false);
    list->setMinimumSize(220, 300);
    row->addWidget(list);
  }
  // The left list is the same for every class and is bound once. The right one stays unbound until
  // SetClass gives it a list of the class, which is why both handlers below check BoundList first.
  world->SetBoundList(&World().Skills);
  TDNDListBox* target = own;
  // Changes the bound list of the class directly, without StoreControls. AddUnique keeps a second
  // click on the same skill from listing it twice, and Repaint shows the change in the other list
  // box.
  world->OnSelect = [target](TDNDListBox*, TPrimalDNDObject* item) {
    if (!item || !target->BoundList()) return;
    target->BoundList()->AddUnique(item);
    target->Repaint();
  };
  own->OnSelect = [](TDNDListBox* sender, TPrimalDNDObject* item) {
    if (!item || !sender->BoundList()) return;
    sender->BoundList()->Extract(item);
    sender->Repaint();
  };
  pages->addTab(page, caption);
}
}  // namespace

// Builds the pages without any class data; SetClass has to follow before the window is of use.
// Until then cls is null, and StoreControls and the button handlers return without doing anything.
TClassEditor::TClassEditor(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  layout->addWidget(pages, 1);

  // General
  auto* general = new QWidget(pages);
  auto* generalLayout = new QHBoxLayout(general);
  auto* form = new QFormLayout;
  name = new QLineEdit(general);
  name->setMinimumWidth(240);
  form->addRow(QStringLiteral("Name:"), name);
  hint = new QLineEdit(general);
  form->addRow(QStringLiteral("Hint:"), hint);
  hitDie = SmallBox(general);
  // Lets eventFilter see mouse presses on this box.
  hitDie->installEventFilter(this);
  form->addRow(QStringLiteral("Hitpoints per level: 1D"), hitDie);
  maxLevels = SmallBox(general);
  form->addRow(QStringLiteral("Max Levels:"), maxLevels);
  MakeNumberField(hitDie, QStringLiteral("Hitpoints per level"));
  MakeNumberField(maxLevels, QStringLiteral("Max Levels"));
  classTool = new QPushButton(QStringLiteral("&Classtool"), general);
  connect(classTool, &QPushButton::clicked, this, &TClassEditor::ClassToolBtnClick);
  form->addRow(QString(), classTool);
  generalLayout->addLayout(form, 1);
  levels = new QListWidget(general);
  // Row 0 is level 1, and LevelsDblClick turns the row back into a level by adding 1. Sorting this
  // list or putting another row into it would open the wrong level.
  for (int level = 1; level <= TBaseClass::LevelCount; ++level)
    levels->addItem(QStringLiteral("Level %1").arg(level));
  levels->setMaximumWidth(110);
  levels->setAccessibleName(QStringLiteral("Levels"));
  connect(levels, &QListWidget::itemDoubleClicked, this, &TClassEditor::LevelsDblClick);
  generalLayout->addWidget(levels);
  auto* levelNote = Note(QStringLiteral("< Doubleclick to edit each level affects individually. These affects "
                                        "are added when the character gains that level."),
                         general);
  levelNote->setMaximumWidth(200);
  generalLayout->addWidget(levelNote, 0, Qt::AlignTop);
  pages->addTab(general, QStringLiteral("General"));

  // Misc
  auto* misc = new QWidget(pages);
  auto* miscLayout = new QVBoxLayout(misc);
  auto* castingRow = new QHBoxLayout;
  castingRow->addWidget(new QLabel(QStringLiteral("Abilityscore used for casting:"), misc));
  castingAbility = new QComboBox(misc);
  castingAbility->setAccessibleName(QStringLiteral("Abilityscore used for casting"));
  for (const char* a : AbilityAbbreviations) castingAbility->addItem(QString::fromLatin1(a));
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so loading in
  // SetClass does not set it off. A choice stores every control, not just this one.
  connect(castingAbility, &QComboBox::activated, this, [this] { StoreControls(); });
  castingRow->addWidget(castingAbility);
  castingRow->addStretch(1);
  miscLayout->addLayout(castingRow);
  for (int f = 0; f < FlagCount; ++f) {
    flags[f] = new QCheckBox(QString::fromLatin1(FlagNames[f]), misc);
    miscLayout->addWidget(flags[f]);
  }
  auto* goldRow = new QHBoxLayout;
  goldRow->addWidget(new QLabel(QStringLiteral("Starting gold:"), misc));
  goldDice = SmallBox(misc);
  goldDie = SmallBox(misc);
  goldMultiplier = SmallBox(misc);
  goldRow->addWidget(goldDice);
  goldRow->addWidget(new QLabel(QStringLiteral("D"), misc));
  goldRow->addWidget(goldDie);
  goldRow->addWidget(new QLabel(QStringLiteral("x"), misc));
  goldRow->addWidget(goldMultiplier);
  goldRow->addStretch(1);
  goldDice->setAccessibleName(QStringLiteral("Starting gold dice"));
  goldDie->setAccessibleName(QStringLiteral("Starting gold die"));
  goldMultiplier->setAccessibleName(QStringLiteral("Starting gold multiplier"));
  group = SmallBox(misc);
  group->setToolTip(QStringLiteral("Resource group"));
  group->setAccessibleName(QStringLiteral("Resource group"));
  goldRow->addWidget(group);
  MakeNumberField(goldDice, QStringLiteral("Starting gold dice"));
  MakeNumberField(goldDie, QStringLiteral("Starting gold die"));
  MakeNumberField(goldMultiplier, QStringLiteral("Starting gold multiplier"));
  MakeNumberField(group, QStringLiteral("Resource group"));
  miscLayout->addLayout(goldRow);
  miscLayout->addStretch(1);
  pages->addTab(misc, QStringLiteral("Misc"));

  // Requirements
  auto* requirements = new QWidget(pages);
  auto* requirementsLayout = new QHBoxLayout(requirements);
  auto* alignmentColumn = new QVBoxLayout;
  alignmentColumn->addWidget(new QLabel(QStringLiteral("Allowed Alignments:"), requirements));
  alignments = new QListWidget(requirements);
  alignments->setAccessibleName(QStringLiteral("Allowed Alignments"));
  for (const char* a : AlignmentNames) {
    auto* item = new QListWidgetItem(QString::fromLatin1(a), alignments);
    // Leaving out ItemIsSelectable means a row can be ticked but not highlighted. The row number
    // is also the bit number in ForbiddenAlignments, so the order of the names matters.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // Unlike activated on the combo box, itemChanged also fires when code sets a tick, hence the
  // test of the loading flag. It is connected after the rows are filled, so building the list does
  // not reach it.
  connect(alignments, &QListWidget::itemChanged, this, [this] {
    if (!loading) StoreControls();
  });
  alignmentColumn->addWidget(alignments);
  requirementsLayout->addLayout(alignmentColumn);
  auto* effectsColumn = new QVBoxLayout;
  effectsColumn->addWidget(Note(QStringLiteral("The 'Base Effects' of a class are only used to define Automatic and "
                                               "selectable feats, skills and languages. The rest is ignored. If you "
                                               "want to configure the rest, edit the classes first level instead. >"),
                                requirements));
  baseEffects = new QPushButton(QStringLiteral("Edit Base Effects"), requirements);
  connect(baseEffects, &QPushButton::clicked, this, &TClassEditor::BaseEffectsBtnClick);
  effectsColumn->addWidget(baseEffects);
  effectsColumn->addStretch(1);
  requirementsLayout->addLayout(effectsColumn, 1);
  pages->addTab(requirements, QStringLiteral("Requirements"));

  SkillPage(pages, QStringLiteral("Skills: Main"), mainWorld, mainSkills);
  SkillPage(pages, QStringLiteral("Skills: Crossclass"), crossWorld, crossSkills);

  // Prestige Only
  auto* prestige = new QWidget(pages);
  auto* prestigeLayout = new QVBoxLayout(prestige);
  auto* casterRow = new QHBoxLayout;
  casterRow->addWidget(new QLabel(QStringLiteral("Parent class must be able to cast"), prestige));
  parentCaster = new QComboBox(prestige);
  parentCaster->setAccessibleName(QStringLiteral("Parent class must be able to cast"));
  // The index is the stored value of ParentCaster: 0 No, 1 Arcane, 2 Divine, 3 Any. Reordering the
  // entries would change the meaning of classes already saved.
  parentCaster->addItems({QStringLiteral("No"), QStringLiteral("Arcane"), QStringLiteral("Divine"), QStringLiteral("Any")});
  casterRow->addWidget(parentCaster);
  casterRow->addWidget(new QLabel(QStringLiteral("Spells."), prestige));
  casterRow->addStretch(1);
  prestigeLayout->addLayout(casterRow);
  auto* raceRow = new QHBoxLayout;
  raceRow->addWidget(new QLabel(QStringLiteral("Limited to races:"), prestige));
  raceLimit = new QLineEdit(prestige);
  raceLimit->setAccessibleName(QStringLiteral("Limited to races"));
  raceRow->addWidget(raceLimit, 1);
  raceRow->addWidget(new QLabel(QStringLiteral("End each race with a ,"), prestige));
  prestigeLayout->addLayout(raceRow);
  prestigeLayout->addWidget(new QLabel(QStringLiteral("Prestige Script:"), prestige));
  prestigeScript = new QPlainTextEdit(prestige);
  prestigeScript->setAccessibleName(QStringLiteral("Prestige Script"));
  prestigeScript->setLineWrapMode(QPlainTextEdit::NoWrap);
  prestigeLayout->addWidget(prestigeScript, 1);
  pages->addTab(prestige, QStringLiteral("Prestige Only"));

  // Returns the Cancel button and hands back the OK button through the pointer.
  cancel = AddOkCancelButtons(this, layout, &ok);
}

void TClassEditor::SetClass(TBaseClass* c) {
  cls = c;
  // Taken before anything can change the class, since done() treats this text as the state to
  // return to. Calling SetClass again starts a new snapshot, and Cancel then goes back only to
  // that point.
  snapshot = EntrySnapshot(*c);
  // Without this, the first alignment whose tick changes below would call StoreControls, which
  // would write the controls not yet loaded, such as the race limit and the script, over the
  // class.
  loading = true;
  setWindowTitle(ToQt(c->GetName()) + QStringLiteral(" - Tamsholt 3e"));
  name->setText(ToQt(c->GetName()));
  SetHintText(hint, ToQt(c->GetDescription()));
  SetBoxNumber(hitDie, c->HitDie);
  SetBoxNumber(maxLevels, c->MaxLevels);
  // A value outside 0 to 5 selects nothing (-1), and StoreControls then leaves the field alone.
  castingAbility->setCurrentIndex(c->CastingAbility >= 0 && c->CastingAbility < 6 ? c->CastingAbility : -1);
  // Listed in TFlag order, like FlagNames. The last three fields are numbers: anything but 0 shows
  // as ticked, and a ticked box is stored as 1.
  const bool values[FlagCount] = {c->DivineSpells,       c->CanSpecialise,    c->CanSelectDomains,
                                  c->CharismaToSaves,    c->WisdomToArmorClass, c->DomainBonusSpell,
                                  c->MonkSpeed != 0,     c->MonkAttacks != 0, c->AllClassSpells != 0};
  for (int f = 0; f < FlagCount; ++f) flags[f]->setChecked(values[f]);
  SetBoxNumber(goldDice, c->GoldDice);
  SetBoxNumber(goldDie, c->GoldDie);
  SetBoxNumber(goldMultiplier, c->GoldMultiplier);
  SetBoxNumber(group, c->Group);
  // A set bit forbids the alignment, so its row is unticked. With ForbiddenAlignments 5 (bits 0
  // and 2), rows 0 and 2 lose their tick and the others keep it.
  for (int i = 0; i < alignments->count(); ++i)
    alignments->item(i)->setCheckState(c->ForbiddenAlignments & (1 << i) ? Qt::Unchecked : Qt::Checked);
  // Both lists now show the class's own skill lists rather than copies, so clicks change the class
  // at once.
  mainSkills->SetBoundList(&c->MainSkills);
  crossSkills->SetBoundList(&c->CrossClassSkills);
  parentCaster->setCurrentIndex(c->ParentCaster >= 0 && c->ParentCaster < 4 ? c->ParentCaster : -1);
  raceLimit->setText(ToQt(c->RaceLimit));
  QStringList script;
  for (const std::string& line : c->PrestigeScript) script << ToQt(line);
  prestigeScript->setPlainText(script.join(QLatin1Char('\n')));
  loading = false;
  pages->setCurrentIndex(0);
  name->setFocus();
}

// Runs on OK and also in the middle of editing, so it must be repeatable: each field is
// overwritten, not added to. It does not check the number boxes itself; done() does that before
// calling it.
void TClassEditor::StoreControls() {
  if (!cls || loading) return;
  cls->SetName(FromQt(name->text()));
  cls->SetDescription(FromQt(hint->text()));
  cls->HitDie = BoxNumber(hitDie, 1);
  cls->MaxLevels = BoxNumber(maxLevels, 0);
  // A casting ability or parent caster the lists cannot show is kept.
  if (castingAbility->currentIndex() >= 0) cls->CastingAbility = castingAbility->currentIndex();
  cls->DivineSpells = flags[fDivineSpells]->isChecked();
  cls->CanSpecialise = flags[fCanSpecialise]->isChecked();
  cls->CanSelectDomains = flags[fCanSelectDomains]->isChecked();
  cls->CharismaToSaves = flags[fCharismaToSaves]->isChecked();
  cls->WisdomToArmorClass = flags[fWisdomToArmorClass]->isChecked();
  cls->DomainBonusSpell = flags[fDomainBonusSpell]->isChecked();
  cls->MonkSpeed = flags[fMonkSpeed]->isChecked() ? 1 : 0;
  cls->MonkAttacks = flags[fMonkAttacks]->isChecked() ? 1 : 0;
  cls->AllClassSpells = flags[fAllClassSpells]->isChecked() ? 1 : 0;
  cls->GoldDice = BoxNumber(goldDice, 0);
  cls->GoldDie = BoxNumber(goldDie, 0);
  cls->GoldMultiplier = BoxNumber(goldMultiplier, 0);
  cls->Group = BoxNumber(group, 0);
  // Built from zero and the reverse of the loading in SetClass: rows 0 and 2 unticked give 1 | 4 =
  // 5. With every row ticked the result is 0, nothing forbidden.
  std::int32_t forbidden = 0;
  for (int i = 0; i < alignments->count(); ++i)
    if (alignments->item(i)->checkState() != Qt::Checked) forbidden |= 1 << i;
  cls->ForbiddenAlignments = forbidden;
  if (parentCaster->currentIndex() >= 0) cls->ParentCaster = parentCaster->currentIndex();
  cls->RaceLimit = FromQt(raceLimit->text());
  // Emptied first because this method can run several times in one session; otherwise each run
  // would append the script again.
  cls->PrestigeScript.clear();
  const QString script = prestigeScript->toPlainText();
  // Splitting an empty text would give one empty line, so the test keeps an empty script at no
  // lines. A text of two lines joined by one newline gives two entries, matching the join in
  // SetClass.
  if (!script.isEmpty())
    for (const QString& line : script.split(QLatin1Char('\n'))) cls->PrestigeScript.push_back(FromQt(line));
}

// A press in the hit die box stores all the controls as they stand before the click. The event is
// then passed on, so the box still gets its cursor and focus.
bool TClassEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == hitDie && event->type() == QEvent::MouseButtonPress) StoreControls();
  return QDialog::eventFilter(watched, event);
}

// Hands over the level object inside the class, so the effects are edited in place. The class and
// level number (row 0 gives 1) go along to say which level owns the abilities.
void TClassEditor::LevelsDblClick(QListWidgetItem* item) {
  if (!cls || !item) return;
  const int level = levels->row(item) + 1;
  OpenEffectsEditor(this, &cls->LevelAt(level), QString(), cls, level, true);
}

void TClassEditor::ClassToolBtnClick() {
  if (!cls) return;
  TClassToolWindow tool(this);
  tool.SetClass(cls);
  CentreOnOwner(&tool);
  RememberGeometry(&tool);
  tool.exec();
}

// The class is itself an object with effects, so it is passed directly, in place of one of its
// levels.
void TClassEditor::BaseEffectsBtnClick() {
  if (cls) OpenEffectsEditor(this, cls, QStringLiteral("Class base Affect Editor - Tamsholt 3e"));
}

// OK, Cancel, Escape and the close box all end here. A return before QDialog::done leaves the
// window open with the boxes as typed.
void TClassEditor::done(int result) {
  if (result == QDialog::Accepted) {
    // A bad number keeps the window open; Cancel needs none.
    if (!NumberFieldsAccepted(this)) return;
    StoreControls();
  } else if (cls && EntrySnapshot(*cls) != snapshot) {
    // The level abilities are made anew: the character lets go of them
    // until its next recalculation lists them again.
    ForgetClassAbilities(EditedCharacter(), *cls);
    // Must follow the call above: once the abilities are replaced, the character would be left
    // pointing at the old ones.
    RestoreEntry(World(), *cls, snapshot);
  }
  QDialog::done(result);
}
