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
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <functional>

#include "character/CharacterFileIO.h"
#include "character/DNDCharacter.h"
#include "character/DNDCharacterBuilder.h"
#include "editors/FrmCustomize.h"
#include "model/DNDFile.h"
#include "model/DNDRandom.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDOutput.h"
#include "ui/FrmMain.h"
#include "ui/FrmPreview.h"
#include "ui/FrmRandomCharacter.h"
#include "ui/PageAbilities.h"
#include "ui/PageBase.h"
#include "ui/kit/BusyCursor.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDWorld.h"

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
    Character->CampaignsFolder = PathToCore(QDir(ProgramFolder()).filePath(QStringLiteral("campaigns")));
    Character->OnChange = [this] { RefreshCharacter(); };
    Guarded([this] {
      for (TWizardPage* page : PageWidgets) page->WorldLoaded();
      if (BasePage->RaceSelector->count() > 0) BasePage->RaceSelector->setCurrentIndex(0);
      BasePage->RaceSelectorChange();
      BasePage->AlignmentChange();
    });
  }
  Guarded([this] { AbilitiesPage->NewCharacter(); });
  RefreshClassSelector();
}

void TMain::LoadStartCampaign() {
  QDir folder(ProgramFolder());
  for (const char* sub : {"campaigns", "characters", "charactersheets"})
    folder.mkpath(QString::fromLatin1(sub));  // usually there already; errors do not matter
  const QString last = WorldFileName();
  const QString core = folder.filePath(QStringLiteral("campaigns/corerules.tw3"));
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
  MarkCharacterSaved();  // a new character nobody has touched yet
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
      UpdateCaption();
    });
  }
  if (Preview) Preview->Update(Character);
}

void TMain::UpdateCaption() {
  QString caption = QStringLiteral("Tamsholt 3e - ");
  const std::string name = Character->GetName();
  if (!name.empty()) caption += ToQt(name) + QStringLiteral(" - ");
  const TClassList& classes = Character->Classes;
  for (int i = 0; i < classes.Count(); ++i) {
    const TTrainedClass* c = classes.Items(i);
    caption += QStringLiteral(" %1 ").arg(c->Level) + ToQt(c->GetName());
    if (i < classes.Count() - 1) caption += QStringLiteral(" /");
  }
  const int level = Character->CharacterLevel();
  if (level <= 0)
    caption += QStringLiteral("Creating");
  else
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
  if (Dialogs::Question(this,
                        QStringLiteral("Are you sure you want to create a new character? (This "
                                       "will destroy your current character)"),
                        TQuestionKind::WarningOkCancel) == TAnswer::Ok)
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
  if (window.exec() != QDialog::Accepted) return;
  const TBuildRequest request = window.Request();
  StartNewCharacter();
  TBuildResult result;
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
  if (!result.Ok()) {
    Dialogs::Warning(this, ToQt(result.Error));
    return;
  }
  ShowStatus(QStringLiteral("Random character of seed %1").arg(request.Seed));
}

void TMain::LoadCharacter1Click() {
  if (CharacterModified()) {
    switch (Dialogs::Question(this,
                              QStringLiteral("Do you want to save your character before opening "
                                             "another one?"),
                              TQuestionKind::ConfirmYesNoCancel)) {
      case TAnswer::Yes:
        SaveCharacter1Click();
        if (SaveCancelled) return;
        break;
      case TAnswer::No: break;
      default: return;
    }
  }
  const QString file = WithExtension(
      Dialogs::OpenFileName(this, QStringLiteral("Open"),
                            QDir(ProgramFolder()).filePath(QStringLiteral("characters")),
                            CharacterFilter),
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
  // A trial read into a scratch character first: a refused file says why and
  // leaves the current character, its texts and the window as they were.
  bool accepted = false;
  {
    TCharacter scratch;
    scratch.CampaignsFolder = Character->CampaignsFolder;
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
  CurrentFile = file;
  RefreshCharacter();
  MarkCharacterSaved();  // just as it is on disk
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
  if (!saved) SaveCancelled = true;  // nothing was written
}

void TMain::SaveAs1Click() {
  Character->CampaignFile = charfile::PlainFileName(World().FileName);
  SaveCancelled = false;
  QString preset;
  const QString name = ToQt(Character->GetName());
  if (!name.isEmpty()) preset = name + QStringLiteral(".tc3");
  if (!CurrentFile.isEmpty()) preset = CurrentFile;
  const QString dir = QDir(QDir(ProgramFolder()).filePath(QStringLiteral("characters"))).filePath(preset);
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
  } else {
    SaveCancelled = true;  // nothing was written: an exit must not lose the character
  }
}

void TMain::SelectCampaign1Click() {
  const QString file = WithExtension(
      Dialogs::OpenFileName(this, QStringLiteral("Select Campaignsetting"),
                            QDir(ProgramFolder()).filePath(QStringLiteral("campaigns")), WorldFilter),
      QStringLiteral("tw3"));
  if (file.isEmpty()) return;
  if (Dialogs::Question(this,
                        QStringLiteral("This will clear the current character. Do you wish to "
                                       "load this campaign setting?"),
                        TQuestionKind::WarningOkCancel) != TAnswer::Ok)
    return;
  TBusyCursor busy;
  // A refused file leaves the world as it was; the character stays then.
  if (!LoadWorld(file)) return;
  FillRaces();
  StartNewCharacter();
  FillRaces();
  RefreshCharacter();
}

void TMain::Export1Click() {
  PagesToCharacter();
  TDNDTextOutput output;
  output.Folder = PathToCore(QDir(ProgramFolder()).filePath(QStringLiteral("charactersheets")));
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
  TCustomizeHost host;
  host.Character = Character;
  host.CampaignsFolder = QDir(ProgramFolder()).filePath(QStringLiteral("campaigns"));
  auto worldChanged = [this] {
    for (TWizardPage* page : PageWidgets)
      if (page) page->WorldLoaded();
  };
  host.WorldLoaded = [this, worldChanged] {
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
}
