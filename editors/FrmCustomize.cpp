/*
 * Runs the window in which the game master edits the world's lists, campaign texts and resource
 * groups, and saves or loads them as a campaign file. Edits go straight into the object World()
 * returns, so closing without saving does not undo them; it only leaves the file unwritten. One
 * page index picks the matching entry of ListPages, PageKinds, Lists, LastOpened and TEditorKind,
 * so these must keep the same order. New, Duplicate and a click in a list all end in ListSelect,
 * which opens the editor. Closing goes through closeEvent, which asks about saving first.
 */
#include "editors/FrmCustomize.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <exception>

#include "character/DNDReferences.h"
#include "editors/EditorLauncher.h"
#include "editors/FrmDeleteThing.h"
#include "editors/FrmResourceGroupEditor.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/BusyCursor.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/ListFilter.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDEditing.h"
#include "world/DNDWorld.h"
#include "world/WorldCheck.h"
#include "ui/kit/WindowMemory.h"

namespace {
const QString WorldFilter = QStringLiteral("Tamsholt Campaign World(*.tw3)");

// The texts of one list page. NewName is the name NewBtnClick looks up or creates, so it also
// decides which existing entry "New" reopens.
struct TListPage {
  const char* Title;
  const char* NewText;
  const char* NewName;
  const char* DelText;
};
// In page order, as TEditorKind.
const TListPage ListPages[TCustomize::ListPageCount] = {
    {"Classes", "&New Class", "New Class", "&Del Class"},
    {"Races", "&New Race", "New Race", "&Del Race"},
    {"Skills", "&New Skill", "New Skill", "&Del Skill"},
    {"Feats", "&New Feat", "New Feat", "&Del Feat"},
    {"Spells", "&New Spell", "New Spell", "&Del Spell"},
    {"Domains", "&New Domain", "", "&Del Domain"},
    {"Lang.", "&New Language", "", "&Del Language"},
    {"Weapons", "&New Weapon", "New Weapon", "&Del Weapon"},
    {"Items", "&New Item", "New Item", "&Del Item"},
};

// The catalogue kind of each list page.
constexpr TCatalogueKind PageKinds[TCustomize::ListPageCount] = {
    TCatalogueKind::Class,    TCatalogueKind::Race,   TCatalogueKind::Skill,
    TCatalogueKind::Feat,     TCatalogueKind::Spell,  TCatalogueKind::Domain,
    TCatalogueKind::Language, TCatalogueKind::Weapon, TCatalogueKind::Item};

}  // namespace

// Builds the widgets first and fills them last: LoadWorldTexts writes to the edit boxes and
// FillGroups passes the group to each list box, so both need the pages to exist.
TCustomize::TCustomize(QWidget* parent, TCustomizeHost host)
    : QDialog(parent, Qt::Tool), Host(std::move(host)) {
  setWindowTitle(QStringLiteral("Customize - Tamsholt 3e"));
  setFont(VerdanaFont(11));
  // The default size is the smallest; the lists take what it is enlarged by.
  resize(DesignWidth, DesignHeight);
  RememberGeometry(this);
  SetEditedCharacter(Host.Character);

  auto* groupLabel = new QLabel(QStringLiteral("Resource Group:"), this);
  groupLabel->setGeometry(8, 9, 116, 18);
  GroupSelector = new QComboBox(this);
  GroupSelector->setGeometry(126, 6, 240, 24);
  groupLabel->setBuddy(GroupSelector);
  EditGroupBtn = new QToolButton(this);
  EditGroupBtn->setText(QStringLiteral("&Edit.."));
  EditGroupBtn->setGeometry(372, 6, 60, 24);
  GroupMenu = new QMenu(this);
  AddGroup1 = GroupMenu->addAction(QStringLiteral("&Add Resource Group"), this, [this] { AddGroup1Click(); });
  GroupMenu->addSeparator();
  EditGroup1 = GroupMenu->addAction(QStringLiteral("&Edit Resource Group"), this, [this] { EditGroup1Click(); });
  GroupMenu->addSeparator();
  DeleteGroup1 =
      GroupMenu->addAction(QStringLiteral("&Delete Resource Group"), this, [this] { DeleteGroup1Click(); });
  connect(EditGroupBtn, &QToolButton::clicked, this, [this] {
    // Opens the menu at the button's lower left corner; popup wants screen coordinates, hence the
    // mapping.
    GroupMenu->popup(EditGroupBtn->mapToGlobal(QPoint(0, EditGroupBtn->height())));
  });
  connect(GroupSelector, &QComboBox::currentIndexChanged, this, [this] { GroupSelectorChange(); });

  Pages = new QTabWidget(this);
  Pages->setGeometry(4, 36, 632, 400);
  Pages->setUsesScrollButtons(true);
  auto* campaign = new QWidget;
  Pages->addTab(campaign, QStringLiteral("Campaign"));
  BuildCampaignPage(campaign);
  for (int i = 0; i < ListPageCount; ++i) {
    auto* page = new QWidget;
    Pages->addTab(page, QString::fromLatin1(ListPages[i].Title));
    BuildListPage(page, i);
  }

  OkBtn = new QPushButton(QStringLiteral("&Ok"), this);
  OkBtn->setGeometry(8, 446, 80, 26);
  OkBtn->setDefault(true);
  SaveBtn = new QPushButton(QStringLiteral("&Save Campaign..."), this);
  SaveBtn->setGeometry(370, 446, 130, 26);
  LoadBtn = new QPushButton(QStringLiteral("&Load Campaign..."), this);
  LoadBtn->setGeometry(504, 446, 130, 26);
  // The page area takes up the extra size, while the buttons keep their distance to the bottom
  // and, for Save and Load, to the right edge.
  Anchors()
      .Stretch(Pages)
      .Set(OkBtn, AnchorBottom)
      .Set(SaveBtn, AnchorRight | AnchorBottom)
      .Set(LoadBtn, AnchorRight | AnchorBottom);
  // Ok goes through close() and not accept(), so it gets the same save question as the close box.
  connect(OkBtn, &QPushButton::clicked, this, [this] { close(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveCampaignClick(); });
  connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadCampaignClick(); });

  Pages->setCurrentIndex(0);
  LoadWorldTexts();
  FillGroups();
  // Centres the window on its parent by subtracting its own middle. A parent centred at (500, 400)
  // puts a 600 by 400 window at (201, 201), as the middle of that rectangle is (299, 199).
  if (parent) move(parent->frameGeometry().center() - rect().center());
}

// Takes back the character registered in the constructor, so that it does not stay set as the
// edited one after the window is gone.
TCustomize::~TCustomize() { SetEditedCharacter(nullptr); }

void TCustomize::BuildCampaignPage(QWidget* page) {
  auto* welcome = new QLabel(
      QStringLiteral("Welcome to the DM's corner of Tamsholt. Here you can customize tamsholt for "
                     "your campaign, by removing, changing or adding classes, races, skills, feats, "
                     "spells, domains, languages, weapons and items."),
      page);
  welcome->setWordWrap(true);
  welcome->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  welcome->setGeometry(30, 14, 564, 70);
  auto* note = new QLabel(
      QStringLiteral("You can save your changes to a tamsholt campaign file, and distribute it to "
                     "your players. Note that this part of tamsholt may be pretty illogical here "
                     "and there. ;)"),
      page);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  note->setGeometry(30, 92, 564, 56);
  // Ties one edit box to its place in the window (Target) and to the text it edits in the world
  // (Field, a pointer to member), so that one loop can build and connect the four boxes.
  struct Box {
    const char* Label;
    QLineEdit** Target;
    std::string TWorld::*Field;
  };
  const Box boxes[] = {{"Campaign:", &CampaignEdit, &TWorld::CampaignName},
                       {"Author:", &AuthorEdit, &TWorld::Author},
                       {"Email:", &EmailEdit, &TWorld::Email},
                       {"Url:", &UrlEdit, &TWorld::Url}};
  int y = 172;
  for (const Box& b : boxes) {
    auto* label = new QLabel(QString::fromLatin1(b.Label), page);
    label->setGeometry(100, y + 2, 90, 18);
    auto* edit = new QLineEdit(page);
    edit->setGeometry(190, y, 320, 22);
    label->setBuddy(edit);
    // Copied because the boxes array ends with this function while the connection lives on.
    std::string TWorld::*field = b.Field;
    // Every keystroke is live in the world.
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
      // World() is asked again at each change, so no reference to the world is held here. While
      // LoadWorldTexts fills the boxes, the flag stops their texts from being written straight
      // back.
      if (!LoadingTexts) World().*field = FromQt(text);
    });
    *b.Target = edit;
    y += 32;
  }
}

// Builds one list page and stores its widgets under the page index. The handlers capture that
// index by value and use it to find the world list and the editor kind.
void TCustomize::BuildListPage(QWidget* page, int index) {
  auto* list = new TDNDListBox(page);
  list->setGeometry(8, 8, 612, 318);
  // Anchored to the window: each tab page grows with it.
  Anchors().Stretch(list);
  list->SetShowNumberColumn(false);
  list->SetShowButtons(false);
  // The box keeps a pointer to the world's own list. That is why later code only repaints after a
  // change or a campaign load and does not bind again; the list objects must therefore stay where
  // they are.
  list->SetBoundList(&WorldList(index));
  list->setAccessibleName(QString::fromLatin1(ListPages[index].Title));
  AddListFilter(list);
  list->OnSelect = [this, index](TDNDListBox*, TPrimalDNDObject* item) { ListSelect(index, item); };
  Lists[index] = list;
  NewBtns[index] = new QPushButton(QString::fromLatin1(ListPages[index].NewText), page);
  NewBtns[index]->setGeometry(8, 334, 130, 26);
  connect(NewBtns[index], &QPushButton::clicked, this, [this, index] { NewBtnClick(index); });
  DelBtns[index] = new QPushButton(QString::fromLatin1(ListPages[index].DelText), page);
  DelBtns[index]->setGeometry(146, 334, 130, 26);
  connect(DelBtns[index], &QPushButton::clicked, this, [this, index] { DelBtnClick(index); });
  DuplicateBtns[index] = new QPushButton(QStringLiteral("D&uplicate"), page);
  DuplicateBtns[index]->setGeometry(284, 334, 130, 26);
  connect(DuplicateBtns[index], &QPushButton::clicked, this, [this, index] { DuplicateBtnClick(index); });
  for (QWidget* button : {NewBtns[index], DelBtns[index], DuplicateBtns[index]})
    Anchors().Set(button, AnchorBottom);
}

// The size given here is the one the fixed positions were laid out for, so resizing is measured
// from it.
TAnchors& TCustomize::Anchors() { return TAnchors::Of(this, QSize(DesignWidth, DesignHeight)); }

// Maps a page index to its list through TEditorKind, so index 3 gives Feats. Item leaves the
// switch for the last return, which also gives the function a result for a value outside the enum.
TPrimalDNDList& TCustomize::WorldList(int index) const {
  TWorld& w = World();
  switch (static_cast<TEditorKind>(index)) {
    case TEditorKind::Class: return w.Classes;
    case TEditorKind::Race: return w.Races;
    case TEditorKind::Skill: return w.Skills;
    case TEditorKind::Feat: return w.Feats;
    case TEditorKind::Spell: return w.Spells;
    case TEditorKind::Domain: return w.Domains;
    case TEditorKind::Language: return w.Languages;
    case TEditorKind::Weapon: return w.Weapons;
    case TEditorKind::Item: break;
  }
  return w.Items;
}

void TCustomize::LoadWorldTexts() {
  // Setting the text emits textChanged; with the flag up, the handlers from BuildCampaignPage
  // ignore it.
  LoadingTexts = true;
  CampaignEdit->setText(ToQt(World().CampaignName));
  AuthorEdit->setText(ToQt(World().Author));
  EmailEdit->setText(ToQt(World().Email));
  UrlEdit->setText(ToQt(World().Url));
  LoadingTexts = false;
}

void TCustomize::RepaintLists() {
  for (TDNDListBox* list : Lists) list->Repaint();
}

// ---- resource groups --------------------------------------------------------------------

void TCustomize::FillGroups() {
  // Clearing the combo box and adding its first item change the current index. Without the flag,
  // GroupSelectorChange would take that for a choice and set CurrentGroup to 0 before it is read
  // below.
  FillingGroups = true;
  GroupSelector->clear();
  for (const std::string& name : World().ResourceGroups) GroupSelector->addItem(ToQt(name));
  const int current = World().CurrentGroup;
  // A stored group outside the list selects nothing: with two groups, 1 is the last valid value
  // and 2 gives -1. The lists still get the stored number.
  GroupSelector->setCurrentIndex(current >= 0 && current < GroupSelector->count() ? current : -1);
  FillingGroups = false;
  for (TDNDListBox* list : Lists) list->SetGroup(current);
}

void TCustomize::GroupSelectorChange() {
  // An index of -1 means no selection, and it must not reach the world as the current group.
  if (FillingGroups || GroupSelector->currentIndex() < 0) return;
  World().CurrentGroup = GroupSelector->currentIndex();
  for (TDNDListBox* list : Lists) list->SetGroup(World().CurrentGroup);
}

void TCustomize::AddGroup1Click() {
  World().ResourceGroups.push_back("--");
  FillGroups();
  // If the new group is already selected, as when it is the only one and CurrentGroup is 0, this
  // emits no signal. The direct call below makes the change take effect in that case too. Both
  // come before the editor, which works on the selected group.
  GroupSelector->setCurrentIndex(GroupSelector->count() - 1);
  GroupSelectorChange();
  EditGroup1Click();
}

void TCustomize::EditGroup1Click() {
  const int index = GroupSelector->currentIndex();
  if (index < 0 || index >= static_cast<int>(World().ResourceGroups.size())) return;
  TResourceGroupEditor editor(this, GroupSelector->itemText(index));
  RememberGeometry(&editor);
  editor.exec();
  // The combo box holds its own copy of the name, so the world and the selector are updated
  // separately. The selector's index is also the index into ResourceGroups.
  World().ResourceGroups[index] = FromQt(editor.Name());
  GroupSelector->setItemText(index, editor.Name());
}

void TCustomize::DeleteGroup1Click() {
  const int index = GroupSelector->currentIndex();
  if (index < 0) return;
  if (Dialogs::Question(this, QStringLiteral("Are you sure you want to delete this resource group?"),
                        TQuestionKind::ConfirmYesNoCancel) != TAnswer::Yes)
    return;
  // On a refusal the selector is left alone, so that it still matches the world's groups.
  if (!DeleteResourceGroup(World(), index)) return;
  // Removing the selected item makes Qt pick another and signal it. The flag holds that back, as
  // the new selection is chosen below.
  FillingGroups = true;
  GroupSelector->removeItem(index);
  FillingGroups = false;
  if (GroupSelector->count() > 0) {
    // After the removal the first group may already be selected, and then no signal comes. The
    // explicit call passes group 0 on to the world and the lists in either case.
    GroupSelector->setCurrentIndex(0);
    GroupSelectorChange();
  } else {
    // With no group left the index is -1 and GroupSelectorChange would return early, so the world
    // and the lists are reset here directly.
    World().CurrentGroup = 0;
    for (TDNDListBox* list : Lists) list->SetGroup(0);
  }
}

// ---- entries ----------------------------------------------------------------------------------

void TCustomize::NewBtnClick(int index) {
  const std::string name = ListPages[index].NewName;
  TWorld& w = World();
  TPrimalDNDObject* entry = nullptr;
  // FindOrCreate does not tell whether it found or created, so the count does: 12 before and 13
  // after is a new entry, 12 and 12 is one that already had this name.
  const int before = WorldList(index).Count();
  switch (static_cast<TEditorKind>(index)) {
    case TEditorKind::Class: entry = w.FindOrCreateClass(name); break;
    case TEditorKind::Race: entry = w.FindOrCreateRace(name); break;
    case TEditorKind::Skill: entry = w.FindOrCreateSkill(name); break;
    case TEditorKind::Feat: entry = w.FindOrCreateFeat(name); break;
    case TEditorKind::Spell: entry = w.FindOrCreateSpell(name); break;
    case TEditorKind::Domain: entry = w.FindOrCreateDomain(name); break;
    case TEditorKind::Language: entry = w.FindOrCreateLanguage(name); break;
    case TEditorKind::Weapon: entry = w.FindOrCreateWeapon(name); break;
    case TEditorKind::Item: entry = w.FindOrCreateItem(name); break;
  }
  // Only an entry made just now starts from the sound values, not one that
  // "New" reopens.
  if (entry && WorldList(index).Count() > before) {
    // The casts hold because the switch above got the entry from the function of the same kind.
    // Kinds under default open just as they were created.
    switch (static_cast<TEditorKind>(index)) {
      case TEditorKind::Class: SetNewClassDefaults(w, *static_cast<TBaseClass*>(entry)); break;
      case TEditorKind::Race: SetNewRaceDefaults(w, *static_cast<TBaseRace*>(entry)); break;
      case TEditorKind::Weapon: SetNewWeaponDefaults(*static_cast<TWeapon*>(entry)); break;
      case TEditorKind::Item: SetNewItemDefaults(*static_cast<TDNDItem*>(entry)); break;
      default: break;
    }
  }
  Lists[index]->Repaint();
  ListSelect(index, entry);
}

void TCustomize::DuplicateBtnClick(int index) {
  TPrimalDNDObject* shown = LastOpened[index];
  // The remembered entry may have left the list since it was opened, for example through a
  // campaign load, which does not reset LastOpened. Membership is therefore checked before the
  // entry is used.
  if (!shown || !WorldList(index).Contains(shown)) {
    Dialogs::Message(this, QStringLiteral("Open the entry to copy first: a click on it in the list."));
    return;
  }
  TPrimalDNDObject* copy = DuplicateEntry(World(), PageKinds[index], *static_cast<TDNDObject*>(shown));
  Lists[index]->Repaint();
  // Opening the copy also makes it the last opened entry, so a second Duplicate copies the copy.
  ListSelect(index, copy);
}

// Opens the editor for an entry and ignores null, so the callers may pass on what they got without
// a check. The entry is remembered before the editor starts, so it counts as last opened even if
// opening fails.
void TCustomize::ListSelect(int index, TPrimalDNDObject* item) {
  if (!item) return;
  LastOpened[index] = item;
  // An exception must not travel up through Qt's event handling, so it ends here as a message.
  try {
    OpenEditorFor(this, item, static_cast<TEditorKind>(index));
  } catch (const std::exception& e) {
    Dialogs::Warning(this, ToQt(e.what()));
  }
  // The editor may have changed what the list shows, such as the name.
  Lists[index]->Repaint();
}

void TCustomize::DelBtnClick(int index) {
  // The picker starts on the entry the game master last had open, or on the
  // list's keyboard row, so that the entry in mind is the one chosen.
  const TPrimalDNDObject* start = LastOpened[index];
  if ((!start || !WorldList(index).Contains(start)) && Lists[index]->CurrentIndex() >= 0)
    start = Lists[index]->ItemAt(Lists[index]->CurrentIndex());
  // Set by the callback below and read after the picker has closed, so it lives out here and is
  // captured by reference.
  bool removeReferences = false;
  // Asked before an entry is deleted; true lets the deletion go ahead. An entry that nothing
  // refers to passes without a question.
  TDeleteThing picker(this, WorldList(index), [this, &removeReferences](TPrimalDNDObject* entry) {
    const TReferenceReport report = FindReferences(World(), Host.Character, entry);
    if (report.Count == 0) return true;
    switch (Dialogs::Choose(this, ToQt(ReferenceQuestion(entry->GetName(), report)),
                            {QStringLiteral("&Delete"), QStringLiteral("Delete and &Remove References"),
                             QStringLiteral("&Cancel")})) {
      case 0: return true;
      case 1: removeReferences = true; return true;
      default: return false;  // a box closed without an answer deletes nothing
    }
  }, start);
  picker.exec();
  if (picker.Deleted()) {
    if (removeReferences) RemoveReferences(World(), PageKinds[index], picker.Deleted());
    // Forgets the deleted entry, so that Duplicate and the next Delete do not start from it.
    if (LastOpened[index] == picker.Deleted()) LastOpened[index] = nullptr;
  }
  Lists[index]->Repaint();
}

// ---- world files ---------------------------------------------------------------------------

// The world check's findings before a save; true when the game master saves
// all the same. Only "Go back" stops: a box closed without an answer saves,
// as nothing is lost either way.
bool TCustomize::SaveDespiteFindings() {
  // Fifteen findings would give twelve lines and "... and 3 more"; none at all skips the question.
  const std::vector<std::string> findings = CheckWorld(World());
  if (findings.empty()) return true;
  constexpr std::size_t MaxShown = 12;
  QString text = QStringLiteral("The world check found %1 %2:\n").arg(findings.size())
                     .arg(findings.size() == 1 ? QStringLiteral("thing to fix") : QStringLiteral("things to fix"));
  for (std::size_t i = 0; i < findings.size() && i < MaxShown; ++i)
    text += QStringLiteral("\n- ") + ToQt(findings[i]);
  if (findings.size() > MaxShown)
    text += QStringLiteral("\n- ... and %1 more").arg(findings.size() - MaxShown);
  text += QStringLiteral("\n\nSave the campaign as it is?");
  return Dialogs::Choose(this, text, {QStringLiteral("&Save"), QStringLiteral("&Go Back")}) != 1;
}

// Saves under a name the user picks and leaves the outcome in SaveCancelled, which CloseQuery
// reads. Each way out sets the flag, so no value from an earlier attempt is left behind.
void TCustomize::SaveCampaignClick() {
  if (!SaveDespiteFindings()) {
    SaveCancelled = true;
    return;
  }
  const QString file = WithExtension(Dialogs::SaveFileName(
      this, QStringLiteral("Save Campaign"), Host.CampaignsFolder, WorldFilter),
                                     QStringLiteral("tw3"));
  // Tested after WithExtension, so a cancelled file dialog is noticed only as long as that
  // function leaves an empty name empty.
  if (file.isEmpty()) {
    SaveCancelled = true;
    return;
  }
  // Stays false both when SaveToFile returns false and when it throws. The inner block ends the
  // busy cursor before the result is used.
  bool saved = false;
  {
    TBusyCursor busy;
    try {
      saved = World().SaveToFile(PathToCore(file));
    } catch (const std::exception& e) {
      Dialogs::Warning(this, ToQt(e.what()));
    }
  }
  // A failed write counts as not saved: the close question must not let
  // the changes go as if they were on disk.
  SaveCancelled = !saved;
  // The world in memory is now that campaign; characters made on it must
  // name it.
  if (saved) World().FileName = PathToCore(file);
}

void TCustomize::LoadCampaignClick() {
  const QString file = WithExtension(Dialogs::OpenFileName(
      this, QStringLiteral("Load Campaign"), Host.CampaignsFolder, WorldFilter),
                                     QStringLiteral("tw3"));
  // Nothing has been touched up to this point or at the question below, so backing out of either
  // leaves the world as it was.
  if (file.isEmpty()) return;
  if (Dialogs::Question(this,
                        QStringLiteral("This will clear the current character. Do you wish to "
                                       "load this campaign setting?"),
                        TQuestionKind::WarningOkCancel) != TAnswer::Ok)
    return;
  TBusyCursor busy;
  try {
    World().LoadFromFile(PathToCore(file));
  } catch (const std::exception& e) {
    Dialogs::Warning(this, ToQt(e.what()));
  }
  // The host is told first, if it gave a callback, and then this window refreshes. This also runs
  // after a load that threw, so the texts, groups and lists show what the world holds now.
  if (Host.WorldLoaded) Host.WorldLoaded();
  LoadWorldTexts();
  FillGroups();
  RepaintLists();
}

// ---- closing --------------------------------------------------------------------------------

bool TCustomize::CloseQuery() {
  switch (Dialogs::Question(this, QStringLiteral("Do you want to save your world before exitting?"),
                            TQuestionKind::ConfirmYesNoCancel)) {
    case TAnswer::Yes:
      // Yes closes the window only if the file was really written. Going back from the findings,
      // cancelling the file dialog or a failed write all keep it open.
      SaveCampaignClick();
      return !SaveCancelled;
    case TAnswer::No:
    case TAnswer::Ok:
      return true;
    case TAnswer::Cancel:
      break;
  }
  return false;
}

// Decides whether the window may close. Ignoring the event keeps it open, and the result is
// Accepted whether the world was saved or not.
void TCustomize::closeEvent(QCloseEvent* event) {
  if (!CloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
  // Called in place of QDialog::closeEvent, which would call reject(), and reject() here calls
  // close() again. It also sets the dialog's result and ends a running exec().
  QDialog::done(QDialog::Accepted);
}

// Escape closes as the close box does, question included.
void TCustomize::reject() { close(); }
