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
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <functional>

#include "character/CharacterFileIO.h"
#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDOutput.h"
#include "ui/Dialogs.h"
#include "ui/FrmMain.h"
#include "ui/FrmPreview.h"
#include "ui/QtText.h"
#include "world/DNDWorld.h"

namespace {
const QString CharacterFilter = QStringLiteral("Tamsholt Character(*.tc3)");
const QString WorldFilter = QStringLiteral("Tamsholt Campaign World(*.tw3)");
const QString SheetFilter = QStringLiteral("Textfile(*.txt)");

// File paths cross into the core as the file system's own bytes.
std::string PathToCore(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString PathFromCore(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// Adds the default extension when the chosen name has none.
QString WithExtension(const QString& file, const QString& extension) {
  if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) return file;
  return file + QLatin1Char('.') + extension;
}

// The boxes hold plain line feeds; the character file keeps CR LF.
std::string BoxToText(const QPlainTextEdit* box) {
  QString text = box->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return FromQt(text);
}

void TextToBox(const std::string& text, QPlainTextEdit* box) {
  QString t = ToQt(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (box->toPlainText() != t) box->setPlainText(t);
}

// The hourglass for the length of a file operation, restored on every path.
class TBusyCursor {
public:
  TBusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
  }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Sets a flag for the length of a scope.
class TFlagGuard {
public:
  explicit TFlagGuard(bool& flag) : Flag(flag), Old(flag) { Flag = true; }
  ~TFlagGuard() { Flag = Old; }

private:
  bool& Flag;
  bool Old;
};
}  // namespace

template <class F>
void TMain::Guarded(F&& command) {
  try {
    command();
  } catch (const std::exception& e) {
    Dialogs::Warning(this, ToQt(e.what()));
  }
}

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
  };
  LoadStartCampaign();
  Updating = true;
  ShowPage(0);
  BtnNav[0]->setChecked(true);
  Character = new TCharacter;
  Character->CampaignsFolder = PathToCore(QDir(ProgramFolder()).filePath(QStringLiteral("campaigns")));
  Character->OnChange = [this] { RefreshCharacter(); };
  Guarded([this] {
    if (RaceSelector->count() > 0) RaceSelector->setCurrentIndex(0);
    RaceSelectorChange();
    AlignmentChange();
  });
  Updating = false;
  RollAbilities();
  RefreshClassSelector();
}

void TMain::LoadStartCampaign() {
  QDir folder(ProgramFolder());
  for (const char* sub : {"campaigns", "characters", "charactersheets"})
    folder.mkpath(QString::fromLatin1(sub));  // usually there already; errors do not matter
  const QString last = WorldFileName();
  const QString core = folder.filePath(QStringLiteral("campaigns/corerules.tw3"));
  if (!last.isEmpty() && QFileInfo(last).isFile())
    LoadWorld(last);
  else if (QFileInfo(core).isFile())
    LoadWorld(core);
  FillRaces();
  ShowCampaignStatus();
  FillBooklets();
}

bool TMain::LoadWorld(const QString& path) {
  bool ok = false;
  Guarded([&] { ok = World().LoadFromFile(PathToCore(path)); });
  return ok;
}

void TMain::FillRaces() {
  RaceSelector->clear();
  const TBaseRaceList& races = World().Races;
  for (int i = 0; i < races.Count(); ++i) RaceSelector->addItem(ToQt(races.Items(i)->GetName()), i);
  // A race of an earlier world is not in the list; the selector then stays on the first.
  if (Character && Character->Race && races.IndexOf(Character->Race) >= 0)
    RaceSelector->setCurrentIndex(races.IndexOf(Character->Race));
}

void TMain::FillBooklets() {
  RGroupSelector->clear();
  for (const std::string& group : World().ResourceGroups) RGroupSelector->addItem(ToQt(group));
  if (World().CurrentGroup >= 0 && World().CurrentGroup < RGroupSelector->count())
    RGroupSelector->setCurrentIndex(World().CurrentGroup);
}

void TMain::RGroupSelectorChange() {
  if (RGroupSelector->currentIndex() >= 0) World().CurrentGroup = RGroupSelector->currentIndex();
}

void TMain::ShowCampaignStatus() {
  ShowStatus(QStringLiteral("Campaign: ") + ToQt(World().CampaignName));
}

void TMain::RollAbilities() {
  // The default method: six times 4d6 drop lowest, handed out highest first.
  for (int& score : RolledScores) score = Roll4d6DropLowest();
  std::sort(RolledScores.begin(), RolledScores.end(), std::greater<int>());
}

// ---- new character and refresh ---------------------------------------------------------

void TMain::StartNewCharacter() {
  Guarded([this] {
    CurrentFile.clear();
    GenderSelector->setCurrentIndex(0);
    Character->Reset();
    BuildRandomName();
    Character->SetName(FromQt(RandomNameText));
    ShowPage(0);
    RaceSelectorChange();
    RefreshClassSelector();
    RollAbilities();
  });
  if (Name->isEnabled() && Name->isVisible()) Name->setFocus();
}

void TMain::RefreshCharacter() {
  if (Updating || !Character) return;
  Character->Modified = true;
  {
    TFlagGuard updating(Updating);
    Guarded([this] {
      Character->Recalculate();
      if (ClassSelector->currentIndex() < 0 && ClassSelector->count() > 0)
        ClassSelector->setCurrentIndex(0);
      const QString name = ToQt(Character->GetName());
      if (Name->text() != name) Name->setText(name);
      if (Character->Gender >= 0 && Character->Gender < GenderSelector->count())
        GenderSelector->setCurrentIndex(Character->Gender);
      int alignment = Alignment->findData(Character->Alignment);
      Alignment->setCurrentIndex(alignment >= 0 ? alignment : (Alignment->count() > 0 ? 0 : -1));
      if (Character->Race && World().Races.IndexOf(Character->Race) >= 0)
        RaceSelector->setCurrentIndex(World().Races.IndexOf(Character->Race));
      ShowCharacterLevel();
      UpdateCaption();
    });
  }
  if (Preview) Preview->Update();
}

void TMain::ShowCharacterLevel() {
  ShowLevel->setText(QString::number(Character->CharacterLevel()));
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

// ---- page 0 ------------------------------------------------------------------------------

void TMain::NameChange() {
  Character->SetName(FromQt(Name->text()));
  UpdateCaption();
}

void TMain::GenderSelectorChange() { Character->Gender = std::max(0, GenderSelector->currentIndex()); }

void TMain::AlignmentChange() {
  if (Alignment->currentIndex() >= 0) Character->Alignment = Alignment->currentData().toInt();
}

void TMain::RaceSelectorChange() {
  if (RaceSelector->currentIndex() < 0 && RaceSelector->count() > 0) RaceSelector->setCurrentIndex(0);
  const int index = RaceSelector->currentData().isValid() ? RaceSelector->currentData().toInt() : -1;
  if (index < 0 || index >= World().Races.Count()) return;
  TBaseRace* race = World().Races.Items(index);
  if (Character->Race && race != Character->Race) {
    const int d = race->LevelCost + Character->CharacterLevel() - Character->Race->LevelCost;
    if (d > 20) {
      ShowMessage("This race costs several levels to have, which would take you over the 20 "
                  "maximum. Please remove " +
                  std::to_string(d - 20) + " character level(s) before selecting this race.");
      RaceSelector->setCurrentIndex(World().Races.IndexOf(Character->Race));
      return;
    }
  }
  Character->SetRace(race);
  RefreshCharacter();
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
  FillAlignments();
}

void TMain::ClassSelectorChange() {
  const int index = ClassSelector->currentIndex();
  ConfiguredClass = index >= 0 && index < Character->Classes.Count() ? Character->Classes.Items(index)
                                                                     : nullptr;
  ClassSkillPoints = ConfiguredClass ? Character->ClassSkillPoints(ConfiguredClass) : 0;
  Character->RefreshCrossClass();
}

void TMain::FillAlignments() {
  const QVariant remembered = Alignment->currentData();
  Alignment->clear();
  for (int n = 0; n < 9; ++n)
    if (!Character->AlignmentForbidden(n))
      Alignment->addItem(ToQt(AlignmentName(AlignmentCode(n))), AlignmentCode(n));
  int index = remembered.isValid() ? Alignment->findData(remembered) : -1;
  Alignment->setCurrentIndex(index >= 0 ? index : (Alignment->count() > 0 ? 0 : -1));
  AlignmentChange();
}

// ---- page entry actions -------------------------------------------------------------------

void TMain::PageEntryAction(int index) {
  if (!Character) return;
  Guarded([&] {
    switch (index) {
      case 2:
        TotalSkillPoints = Character->TotalSkillPoints();
        ClassSelectorChange();
        break;
      case 3:
        FeatPointsLeft = Character->FeatAllowance() - Character->LearnedFeatCount();
        BonusFeatPointsLeft = ConfiguredClass ? Character->BonusFeatAllowance(ConfiguredClass) -
                                                    Character->BonusFeatsLearned(ConfiguredClass)
                                              : 0;
        break;
      case 5:
        ClassAbilityPointsLeft =
            ConfiguredClass ? ConfiguredClass->Points.ClassAbilities -
                                  Character->ClassAbilitiesChosen(ConfiguredClass)
                            : 0;
        break;
      case 8:
        SpecializationPanel->setVisible(Character->CanSpecialise());
        DomainPanel->setVisible(Character->CanSelectDomains());
        break;
      case 9:
        for (TTrainedClass* c : Character->Classes) Character->FillAutomaticSpells(c);
        break;
      default: break;
    }
  });
}

// ---- file commands ------------------------------------------------------------------------

void TMain::TextsToCharacter() {
  Character->Personality = BoxToText(PersonalityTraits);
  Character->History = BoxToText(HistoryTxt);
  Character->Goals = BoxToText(Goals);
}

void TMain::TextsFromCharacter() {
  TextToBox(Character->Personality, PersonalityTraits);
  TextToBox(Character->History, HistoryTxt);
  TextToBox(Character->Goals, Goals);
}

void TMain::NewCharacter1Click() {
  if (!Character->Modified) return;
  if (Dialogs::Question(this,
                        QStringLiteral("Are you sure you want to create a new character? (This "
                                       "will destroy your current character)"),
                        TQuestionKind::WarningOkCancel) == TAnswer::Ok)
    StartNewCharacter();
}

void TMain::LoadCharacter1Click() {
  const QString file = WithExtension(
      Dialogs::OpenFileName(this, QStringLiteral("Open"),
                            QDir(ProgramFolder()).filePath(QStringLiteral("characters")),
                            CharacterFilter),
      QStringLiteral("tc3"));
  if (file.isEmpty()) return;
  TBusyCursor busy;
  StartNewCharacter();
  bool loaded = false;
  Guarded([&] { loaded = Character->LoadFromFile(PathToCore(file)); });
  // The texts belong to the file just read, also when it was refused part way.
  TextsFromCharacter();
  if (!loaded) {
    RefreshCharacter();
    return;
  }
  RefreshCharacter();
  RefreshClassSelector();
  FillRaces();
  RefreshCharacter();
  CurrentFile = file;
  RefreshCharacter();
}

void TMain::SaveCharacter1Click() {
  if (CurrentFile.isEmpty()) {
    SaveAs1Click();
    return;
  }
  TextsToCharacter();
  Guarded([&] { Character->SaveToFile(PathToCore(CurrentFile)); });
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
  TextsToCharacter();
  bool saved = false;
  Guarded([&] { saved = Character->SaveToFile(PathToCore(file)); });
  if (saved)
    CurrentFile = file;
  else
    SaveCancelled = true;  // nothing was written: an exit must not lose the character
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
  TextsToCharacter();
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
  Guarded([&] { BuildCharacterSheet(*Character, output); });
  RefreshCharacter();
}

// ---- shutdown -------------------------------------------------------------------------------

bool TMain::FormCloseQuery() {
  SaveSettings();
  if (!Character || !Character->Modified) return true;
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
  return true;
}
