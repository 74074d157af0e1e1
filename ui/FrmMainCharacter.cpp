// The character and world side of the main window: start-up, refresh,
// caption, page entry actions and the file commands.
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSettings>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <functional>

#include "character/CharacterFileIO.h"
#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "character/DNDCharacterBuilder.h"
#include "editors/FrmCustomize.h"
#include "model/DNDFile.h"
#include "model/DNDRandom.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDOutput.h"
#include "ui/CharacterUndo.h"
#include "ui/FrmMain.h"
#include "ui/FrmPreview.h"
#include "ui/FrmRandomCharacter.h"
#include "ui/PageAbilities.h"
#include "ui/PageAppearance.h"
#include "ui/PageBase.h"
#include "ui/PageGoals.h"
#include "ui/PageHistory.h"
#include "ui/kit/BusyCursor.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDWorld.h"
#include "world/WorldJson.h"

namespace {
const QString CharacterFilter = QStringLiteral("Tamsholt Character(*.tc3)");
const QString WorldFilter = QStringLiteral("Tamsholt Campaign World(*.tw3)");
const QString SheetFilter = QStringLiteral("Textfile(*.txt)");
}  // namespace

template <class F>
void TMain::Guarded(F&& command) {
  try {
    command();
  } catch (const std::exception& e) {
    Dialogs::Error(this, ToQt(e.what()));
  }
}

TTrainedClass* TMain::CurrentClass() {
  // Only a class the character still has: a page may ask between a class
  // going and the selector being rebuilt.
  return ConfiguredClass && Character && Character->Classes.IndexOf(ConfiguredClass) >= 0
             ? ConfiguredClass
             : nullptr;
}

void TMain::RunGuarded(const std::function<void()>& command) { Guarded(command); }

TMain::~TMain() {
  World().OnLoaded = nullptr;
  // A window that ends without crashing leaves no recovery copy behind.
  if (Undo) Undo->RemoveRecovery();
  delete Preview;
  Preview = nullptr;
  if (Character) {
    Character->OnChange = nullptr;
    delete Character;
    Character = nullptr;
  }
  SetUserInterface(nullptr);
}

QString TMain::WorldFileName() const { return PathFromCore(World().FileName); }

void TMain::SetWorldFileName(const QString& path) { World().FileName = PathToCore(path); }

// ---- start-up -------------------------------------------------------------------------

void TMain::FormCreate() {
  LoadSettings();
  RandomizeFromClock();
  World().OnLoaded = [this] {
    ShowCampaignStatus();
    FillBooklets();
    // Before the character exists the pages are told once, below.
    if (Character)
      for (TWizardPage* page : PageWidgets) page->WorldLoaded();
  };
  LoadStartCampaign();
  {
    // No refresh while the character and the pages are set up.
    const QScopedValueRollback<bool> building(Filling, true);
    ShowPage(TPageId::Base);
    BtnNav[0]->setChecked(true);
    Character = new TCharacter;
    const TUserFolders folders = ProgramFolders();
    Character->CampaignsFolder = folders.Campaigns();
    Character->FallbackCampaignsFolders = folders.FallbackCampaignFolders();
    Character->OnChange = [this] { RefreshCharacter(); };
    Undo = new TCharacterUndo(*Character, [this](const std::string& bytes) { RestoreCharacterBytes(bytes); }, this);
    Undo->AddActions(EditMenu);
    connect(Undo, &TCharacterUndo::ModifiedChanged, this, [this] { UpdateCaption(); });
    // Typing in the free texts reaches the character at once, a run of it one step.
    struct TFreeText {
      TWizardPage* Page;
      QPlainTextEdit* Box;
      std::string TCharacter::*Field;
      const char* Key;
    };
    const TFreeText texts[] = {
        {AppearancePage, AppearancePage->PersonalityTraits, &TCharacter::Personality, "personality"},
        {HistoryPage, HistoryPage->HistoryTxt, &TCharacter::History, "history"},
        {GoalsPage, GoalsPage->Goals, &TCharacter::Goals, "goals"}};
    for (const TFreeText& text : texts)
      connect(text.Box, &QPlainTextEdit::textChanged, this, [this, text] {
        if (Filling) return;  // an undo showing its texts
        // Showing the character's own text is no change of it.
        QString held = ToQt((*Character).*text.Field);
        held.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (held == text.Box->toPlainText()) return;
        text.Page->StoreToCharacter();
        Undo->Changed(text.Key);
        UpdateCaption();
      });

    Guarded([this] {
      for (TWizardPage* page : PageWidgets) page->WorldLoaded();
      if (BasePage->RaceSelector->count() > 0) BasePage->RaceSelector->setCurrentIndex(0);
      BasePage->RaceSelectorChange();
      BasePage->AlignmentChange();
    });
  }
  Guarded([this] { AbilitiesPage->NewCharacter(); });
  RefreshClassSelector();
  StartHistory(true);
}

void TMain::LoadStartCampaign() {
  MakeUserFolders(ProgramFolders());  // usually there already; errors do not matter
  const QString last = WorldFileName();
  // The user's own core rules first, else the bundled ones.
  const QStringList campaigns = CampaignFolders();
  QString core = QDir(campaigns.first()).filePath(QStringLiteral("corerules.tw3"));
  for (const QString& folder : campaigns) {
    const QString candidate = QDir(folder).filePath(QStringLiteral("corerules.tw3"));
    if (QFileInfo(candidate).isFile()) {
      core = candidate;
      break;
    }
  }
  bool loaded = false;
  if (!last.isEmpty() && QFileInfo(last).isFile()) {
    loaded = LoadWorld(last);
    // A damaged last world must not leave the player without races and classes.
    if (!loaded && QFileInfo(core).isFile() && QFileInfo(core) != QFileInfo(last)) {
      loaded = LoadWorld(core);
      if (loaded)
        Dialogs::Message(this, QStringLiteral("The last campaign could not be loaded; the core "
                                              "rules campaign %1 is loaded instead.")
                                   .arg(QDir::toNativeSeparators(core)));
    }
  } else if (QFileInfo(core).isFile()) {
    LoadWorld(core);
  }
  FillRaces();
  ShowCampaignStatus();
  FillBooklets();
}

bool TMain::LoadWorld(const QString& path) {
  bool ok = false;
  Guarded([&] { ok = World().LoadFromFile(PathToCore(path)); });
  return ok;
}

void TMain::FillRaces() { BasePage->FillRaces(); }

void TMain::FillBooklets() {
  RGroupSelector->clear();
  for (const std::string& group : World().ResourceGroups) RGroupSelector->addItem(ToQt(group));
  if (World().CurrentGroup >= 0 && World().CurrentGroup < RGroupSelector->count())
    RGroupSelector->setCurrentIndex(World().CurrentGroup);
}

void TMain::RGroupSelectorChange() {
  if (RGroupSelector->currentIndex() < 0) return;
  World().CurrentGroup = RGroupSelector->currentIndex();
  for (TWizardPage* page : PageWidgets) page->GroupChanged(World().CurrentGroup);
}

void TMain::ShowCampaignStatus() {
  ShowStatus(QStringLiteral("Campaign: ") + ToQt(World().CampaignName));
}

// ---- new character and refresh ---------------------------------------------------------

void TMain::StartNewCharacter() {
  Guarded([this] {
    CurrentFile.clear();
    // The reset frees the classes, and its notice refreshes every page.
    ConfiguredClass = nullptr;
    Character->Reset();
    BuildRandomName();
    Character->SetName(FromQt(RandomNameText));
    ShowPage(TPageId::Base);
    for (TWizardPage* page : PageWidgets) page->NewCharacter();
    RefreshClassSelector();
  });
  StartHistory(true);  // a new character nobody has touched yet
  if (BasePage->Name->isEnabled() && BasePage->Name->isVisible()) BasePage->Name->setFocus();
}

void TMain::RefreshCharacter() {
  if (Filling || !Character || TCharacter::Recalculating() || RefreshHeld()) return;
  {
    const QScopedValueRollback<bool> filling(Filling, true);
    Guarded([this] {
      Character->Recalculate();
      if (ClassSelector->currentIndex() < 0 && ClassSelector->count() > 0)
        ClassSelector->setCurrentIndex(0);
      for (TWizardPage* page : PageWidgets) page->ShowCharacter();
    });
  }
  // Every change ends in this refresh: one undo step, named by what changed.
  if (Undo) Undo->Changed();
  UpdateCaption();
  if (Preview) Preview->Update(Character);
}

void TMain::StartHistory(bool clean) {
  // The file bytes carry the totals: the history starts from fresh ones.
  if (clean)
    MarkCharacterSaved();
  else
    Guarded([this] { Character->Recalculate(); });
  if (!Undo) return;
  Undo->Start(clean);
  UpdateCaption();
}

void TMain::RestoreCharacterBytes(const std::string& bytes) {
  {
    const QScopedValueRollback<bool> filling(Filling, true);
    ConfiguredClass = nullptr;  // the reset frees the classes
    Guarded([&] { Character->RestoreFromBytes(bytes); });
    for (TWizardPage* page : PageWidgets) page->CharacterOpened();
  }
  // Shown first, as an opened file is: the selectors rebuilt below keep its values.
  RefreshCharacter();
  RefreshClassSelector();
  FillRaces();
  RefreshCharacter();
}

void TMain::UpdateCaption() {
  // A leading "*" marks a character that differs from its file.
  QString caption = Character->Modified() ? QStringLiteral("*Tamsholt 3e - ") : QStringLiteral("Tamsholt 3e - ");
  const std::string name = Character->GetName();
  if (!name.empty()) caption += ToQt(name) + QStringLiteral(" - ");
  const TClassList& classes = Character->Classes;
  for (int i = 0; i < classes.Count(); ++i) {
    const TTrainedClass* c = classes.Items(i);
    caption += QStringLiteral("%1 ").arg(c->Level) + ToQt(c->GetName());
    if (i < classes.Count() - 1) caption += QStringLiteral(" / ");
  }
  const int level = Character->CharacterLevel();
  if (level <= 0)
    caption += QStringLiteral("Creating");
  else if (classes.Count() > 1)  // one class already gives the character's level
    caption += QStringLiteral(" (Level %1)").arg(level);
  setWindowTitle(caption);
}

void TMain::RefreshClassSelector() {
  const QString selected = ClassSelector->currentText();
  ClassSelector->clear();
  const TClassList& classes = Character->Classes;
  for (int i = 0; i < classes.Count(); ++i) ClassSelector->addItem(ToQt(classes.Items(i)->GetName()), i);
  int index = ClassSelector->findText(selected);
  ClassSelector->setCurrentIndex(index >= 0 ? index : (ClassSelector->count() > 0 ? 0 : -1));
  ClassSelector->setEnabled(ClassSelector->count() > 0);
  ClassSelectorChange();
  for (TWizardPage* page : PageWidgets) page->ClassListChanged();
}

void TMain::ClassSelectorChange() {
  const int index = ClassSelector->currentIndex();
  ConfiguredClass = index >= 0 && index < Character->Classes.Count() ? Character->Classes.Items(index)
                                                                     : nullptr;
  Character->RefreshCrossClass();
  for (TWizardPage* page : PageWidgets) page->ConfiguredClassChanged();
}

// ---- page entry actions -------------------------------------------------------------------

void TMain::PageEntryAction(int index) {
  if (!Character || index < 0 || index >= PageCount) return;
  Guarded([&] { PageWidgets[index]->EnterPage(); });
}

// ---- file commands ------------------------------------------------------------------------

void TMain::PagesToCharacter() {
  for (TWizardPage* page : PageWidgets) page->StoreToCharacter();
}

bool TMain::CharacterModified() {
  // What the pages hold and have not handed over yet (the free texts) counts too.
  PagesToCharacter();
  // A change made straight on the character, with no refresh after it, is a step too.
  if (Undo) Undo->Changed();
  return Character->Modified();
}

void TMain::MarkCharacterSaved() {
  // The pages' texts handed over and the totals as a refresh leaves them, so
  // that neither the next question nor the next refresh finds a change.
  PagesToCharacter();
  Guarded([this] {
    Character->Recalculate();
    Character->MarkSaved();
  });
}

void TMain::NewCharacter1Click() {
  if (!CharacterModified()) return;
  // As on exit: the player may keep the character before it is replaced.
  switch (Dialogs::Question(this, QStringLiteral("Do you want to save your character before creating a new one?"),
                            TQuestionKind::ConfirmYesNoCancel)) {
    case TAnswer::No: break;
    case TAnswer::Yes:
      SaveAs1Click();
      if (SaveCancelled) return;
      break;
    default: return;
  }
  StartNewCharacter();
}

void TMain::RandomCharacter1Click() {
  if (CharacterModified() &&
      Dialogs::Question(this,
                        QStringLiteral("Are you sure you want to create a new character? (This "
                                       "will destroy your current character)"),
                        TQuestionKind::WarningOkCancel) != TAnswer::Ok)
    return;
  TRandomCharacter window(this);
  if (LastRandomRequest) window.SetRequest(*LastRandomRequest);
  if (window.exec() != QDialog::Accepted) return;
  const TBuildRequest request = window.Request();
  LastRandomRequest = std::make_unique<TBuildRequest>(request);
  TBuildResult result;
  // One step of the Edit menu: undone, the character before is back.
  Undo->AsOneStep("Random character", [&] {
    StartNewCharacter();
    {
      TBusyCursor busy;
      // One refresh at the end instead of one for every point spent.
      TRefreshDeferral deferral(*this);
      Guarded([&] { result = BuildCharacter(*Character, request); });
    }
    for (TWizardPage* page : PageWidgets) page->CharacterOpened();
    RefreshClassSelector();
    FillRaces();
    RefreshCharacter();
  });
  if (!result.Ok()) {
    Dialogs::Warning(this, ToQt(result.Error));
    return;
  }
  ShowStatus(QStringLiteral("Random character of seed %1").arg(request.Seed));
}

bool TMain::MayReplaceCharacter() {
  if (!CharacterModified()) return true;
  switch (Dialogs::Question(this,
                            QStringLiteral("Do you want to save your character before opening "
                                           "another one?"),
                            TQuestionKind::ConfirmYesNoCancel)) {
    case TAnswer::Yes:
      SaveCharacter1Click();
      return !SaveCancelled;
    case TAnswer::No: return true;
    default: return false;
  }
}

void TMain::LoadCharacter1Click() {
  if (!MayReplaceCharacter()) return;
  const QString file = WithExtension(
      Dialogs::OpenFileName(this, QStringLiteral("Open"), CharactersFolder(), CharacterFilter),
      QStringLiteral("tc3"));
  if (file.isEmpty()) return;
  OpenCharacterFile(file);
}

bool TMain::OpenCharacterFile(const QString& file) {
  TBusyCursor busy;
  const std::string path = PathToCore(file);
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    Dialogs::Error(this, QStringLiteral("Cannot open the character file %1.").arg(file));
    return false;
  }
  if (!OpenCharacterBytes(bytes, path)) return false;
  CurrentFile = file;
  AddRecentFile(file);
  return true;
}

bool TMain::OpenCharacterBytes(const std::string& bytes, const std::string& path) {
  // A trial read into a scratch character first: a refused file says why and
  // leaves the current character, its texts and the window as they were.
  bool accepted = false;
  {
    TCharacter scratch;
    scratch.CampaignsFolder = Character->CampaignsFolder;
    scratch.FallbackCampaignsFolders = Character->FallbackCampaignsFolders;
    Guarded([&] { accepted = scratch.LoadFromBytes(bytes, path); });
  }
  if (!accepted) return false;
  StartNewCharacter();
  bool loaded = false;
  Guarded([&] { loaded = Character->LoadFromBytes(bytes, path); });
  for (TWizardPage* page : PageWidgets) page->CharacterOpened();
  RefreshCharacter();
  if (!loaded) return false;
  RefreshClassSelector();
  FillRaces();
  RefreshCharacter();
  StartHistory(true);  // just as it is on disk
  return true;
}

void TMain::SaveCharacter1Click() {
  if (CurrentFile.isEmpty()) {
    SaveAs1Click();
    return;
  }
  SaveCancelled = false;
  PagesToCharacter();
  bool saved = false;
  Guarded([&] { saved = Character->SaveToFile(PathToCore(CurrentFile)); });
  if (saved) {
    AddRecentFile(CurrentFile);
    if (Undo) Undo->Saved();
  } else {
    SaveCancelled = true;  // nothing was written
  }
}

void TMain::SaveAs1Click() {
  Character->CampaignFile = charfile::PlainFileName(World().FileName);
  SaveCancelled = false;
  QString preset;
  const QString name = ToQt(Character->GetName());
  if (!name.isEmpty()) preset = name + QStringLiteral(".tc3");
  if (!CurrentFile.isEmpty()) preset = CurrentFile;
  const QString dir = QDir(CharactersFolder()).filePath(preset);
  const QString file = WithExtension(
      Dialogs::SaveFileName(this, QStringLiteral("Save As"), dir, CharacterFilter),
      QStringLiteral("tc3"));
  if (file.isEmpty()) {
    SaveCancelled = true;
    return;
  }
  if (QFileInfo::exists(file) &&
      Dialogs::Question(this, QStringLiteral("This file already exists. overwrite?"),
                        TQuestionKind::ConfirmYesNoCancel) != TAnswer::Yes) {
    SaveCancelled = true;
    return;
  }
  PagesToCharacter();
  bool saved = false;
  Guarded([&] { saved = Character->SaveToFile(PathToCore(file)); });
  if (saved) {
    CurrentFile = file;
    AddRecentFile(file);
    if (Undo) Undo->Saved();
  } else {
    SaveCancelled = true;  // nothing was written: an exit must not lose the character
  }
}

namespace {
const QString ClearQuestion = QStringLiteral(
    "This will clear the current character. Do you wish to load this campaign setting?");

// The user's campaigns folder once it holds a world, else the first folder
// of bundled worlds that does.
QString CampaignDialogFolder(const QStringList& folders) {
  for (const QString& folder : folders)
    if (!QDir(folder).entryList({QStringLiteral("*.tw3")}, QDir::Files).isEmpty()) return folder;
  return folders.first();
}
}  // namespace

void TMain::SelectCampaign1Click() {
  // Both the user's worlds and the bundled ones are a click away.
  const QStringList folders = CampaignFolders();
  const QString file = WithExtension(
      Dialogs::OpenFileName(this, QStringLiteral("Select Campaignsetting"),
                            CampaignDialogFolder(folders), WorldFilter, folders),
      QStringLiteral("tw3"));
  if (file.isEmpty()) return;
  if (Dialogs::Question(this, ClearQuestion, TQuestionKind::WarningOkCancel) != TAnswer::Ok) return;
  SelectCampaignFile(file);
}

bool TMain::SelectCampaignFile(const QString& file) {
  TBusyCursor busy;
  // A refused file leaves the world as it was; the character stays then.
  if (!LoadWorld(file)) return false;
  FillRaces();
  StartNewCharacter();
  FillRaces();
  RefreshCharacter();
  return true;
}

// ---- files from the desktop -------------------------------------------------------------

bool TMain::OpenFile(const QString& file) {
  const QFileInfo info(file);
  const QString shown = QDir::toNativeSeparators(file);
  if (!info.exists()) {
    Dialogs::Error(this, QStringLiteral("Cannot open %1: there is no such file.").arg(shown));
    return false;
  }
  if (!info.isFile() || !info.isReadable()) {
    Dialogs::Error(this, QStringLiteral("Cannot open %1: it is not a file that can be read.").arg(shown));
    return false;
  }
  const QString path = info.absoluteFilePath();
  // The content decides; a damaged file is known by its extension and says why it is refused.
  const std::string core = PathToCore(path);
  const QString suffix = info.suffix().toLower();
  const bool character = IsCharacterFile(core) || (!IsWorldFile(core) && suffix == QLatin1String("tc3"));
  const bool world = !character && (IsWorldFile(core) || suffix == QLatin1String("tw3"));
  if (character) return MayReplaceCharacter() && OpenCharacterFile(path);
  if (world)
    return Dialogs::Question(this, ClearQuestion, TQuestionKind::WarningOkCancel) == TAnswer::Ok &&
           SelectCampaignFile(path);
  Dialogs::Error(this, QStringLiteral("Cannot open %1: it is neither a Tamsholt character (.tc3) nor "
                                      "a campaign world (.tw3).")
                           .arg(shown));
  return false;
}

void TMain::OpenFromCommandLine(const QStringList& files) {
  if (files.isEmpty()) return;
  if (files.size() > 1) {
    QStringList others;
    for (const QString& file : files.mid(1)) others << QDir::toNativeSeparators(file);
    Dialogs::Error(this, QStringLiteral("Only one file can be opened at a time: %1 is opened, %2 is not.")
                             .arg(QDir::toNativeSeparators(files.first()), others.join(QStringLiteral(", "))));
  }
  OpenFile(files.first());
}

QStringList TMain::DroppedFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

void TMain::OpenDroppedFiles(const QStringList& files) {
  if (files.size() != 1) {
    Dialogs::Error(this, QStringLiteral("Drop one character (.tc3) or campaign world (.tw3) at a time."));
    return;
  }
  OpenFile(files.first());
}

// ---- recent files -----------------------------------------------------------------------

QStringList TMain::RecentFiles() const {
  return QSettings(QStringLiteral("Tamsholt3e")).value(QStringLiteral("RecentFiles")).toStringList();
}

void TMain::SetRecentFiles(const QStringList& files) {
  QSettings settings(QStringLiteral("Tamsholt3e"));
  settings.setValue(QStringLiteral("RecentFiles"), files.mid(0, RecentFileCount));
  settings.sync();
  FillRecentMenu();
}

void TMain::AddRecentFile(const QString& file) {
  const QString path = QFileInfo(file).absoluteFilePath();
  QStringList files = RecentFiles();
  files.removeAll(path);
  files.prepend(path);
  SetRecentFiles(files);
}

void TMain::ClearRecentFiles() { SetRecentFiles({}); }

void TMain::FillRecentMenu() {
  if (!OpenRecent1) return;
  const QStringList stored = RecentFiles();
  QStringList files;
  for (const QString& file : stored)
    if (QFileInfo(file).isFile() && !files.contains(file)) files << file;
  if (files != stored) {
    QSettings settings(QStringLiteral("Tamsholt3e"));
    settings.setValue(QStringLiteral("RecentFiles"), files);
  }
  OpenRecent1->clear();
  for (int i = 0; i < files.size() && i < RecentFileCount; ++i) {
    const QString file = files[i];
    QAction* entry = OpenRecent1->addAction(
        QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName().replace(QLatin1Char('&'),
                                                                                  QStringLiteral("&&"))));
    entry->setToolTip(QDir::toNativeSeparators(file));
    entry->setStatusTip(QDir::toNativeSeparators(file));
    connect(entry, &QAction::triggered, this, [this, file] {
      if (!OpenFile(file) && !QFileInfo(file).isFile()) FillRecentMenu();
    });
  }
  OpenRecent1->addSeparator();
  ClearRecent1 = OpenRecent1->addAction(QStringLiteral("Clear"), this, [this] { ClearRecentFiles(); });
  ClearRecent1->setEnabled(!files.isEmpty());
  OpenRecent1->setEnabled(true);
}

void TMain::Export1Click() {
  PagesToCharacter();
  TDNDTextOutput output;
  output.Folder = PathToCore(SheetsFolder());
  output.SuggestedName = SheetFileName(Character->GetName());
  output.ChooseFile = [this](const std::string& folder, const std::string& suggested) {
    QString dir = PathFromCore(folder);
    if (!suggested.empty()) dir = QDir(dir).filePath(ToQt(suggested));
    return PathToCore(WithExtension(
        Dialogs::SaveFileName(this, QStringLiteral("Export to Textfile Charactersheet"), dir,
                              SheetFilter),
        QStringLiteral("txt")));
  };
  output.OpenFile = [](const std::string& path) {
    if (!Dialogs::TestMode()) QDesktopServices::openUrl(QUrl::fromLocalFile(PathFromCore(path)));
  };
  {
    // Laying out the sheet recalculates; no refresh may show its half-built
    // totals, one follows it.
    TRefreshDeferral deferral(*this);
    Guarded([&] { BuildCharacterSheet(*Character, output); });
    RefreshCharacter();
  }
}

// ---- shutdown -------------------------------------------------------------------------------

bool TMain::FormCloseQuery() {
  SaveSettings();
  if (!Character || !CharacterModified()) return true;
  switch (Dialogs::Question(this, QStringLiteral("Do you want to save your character before exiting?"),
                            TQuestionKind::ConfirmYesNoCancel)) {
    case TAnswer::No: return true;
    case TAnswer::Yes:
      SaveAs1Click();
      return !SaveCancelled;
    default: return false;
  }
}

// ---- preview values -----------------------------------------------------------------------

bool PreviewValuesOf(const TCharacter& c, TPreviewValues& v) {
  if (!c.Race) return false;
  for (int i = 0; i < 6; ++i) v.Abilities[i] = SignedText(c.AbilityModifier(i));
  v.AC = QString::number(c.TotalArmorClass());
  v.HP = QString::number(c.HitPointsTotal());
  v.Init = SignedText(c.InitiativeBonus());
  v.Fort = SignedText(c.FortitudeSave());
  v.Ref = SignedText(c.ReflexSave());
  v.Will = SignedText(c.WillSave());
  v.BAB = ToQt(c.BaseAttackText());
  v.Melee = SignedText(c.MeleeAttack());
  v.Range = SignedText(c.RangedAttack());
  v.Load = ToQt("Carried: " + c.LoadText());
  return true;
}

void TMain::Customize1Click() {
  const bool wasModified = Undo->Modified();
  bool newCharacter = false;
  TCustomizeHost host;
  host.Character = Character;
  host.CampaignsFolder = UserCampaignsFolder();
  auto worldChanged = [this] {
    for (TWizardPage* page : PageWidgets)
      if (page) page->WorldLoaded();
  };
  host.WorldLoaded = [this, worldChanged, &newCharacter] {
    newCharacter = true;
    FillRaces();
    StartNewCharacter();
    FillRaces();
    worldChanged();
  };
  {
    TCustomize customize(this, std::move(host));
    customize.exec();
  }
  FillRaces();
  ShowCampaignStatus();
  FillBooklets();
  RGroupSelectorChange();  // the customizer may have chosen another group
  worldChanged();
  // Entries the character uses may have changed.
  RefreshCharacter();
  // The world changed under the history: its steps would not read back.
  StartHistory(newCharacter || !wasModified);
}
