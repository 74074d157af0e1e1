// The character and world side of the main window.
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "ui/FrmMain.h"
#include "ui/FrmPreview.h"

class TCharacter {};  // until the character model lands

TMain::~TMain() {
  delete Preview;
  Preview = nullptr;
  SetUserInterface(nullptr);
}

void TMain::FormCreate() {
  LoadSettings();
  Updating = true;
  ShowPage(0);
  BtnNav[0]->setChecked(true);
  Updating = false;
}
void TMain::PageEntryAction(int) {}
QString TMain::WorldFileName() const { return QString(); }
void TMain::SetWorldFileName(const QString&) {}
void TMain::RefreshCharacter() {}
void TMain::StartNewCharacter() {}
void TMain::UpdateCaption() {}
void TMain::FillBooklets() {}
void TMain::FillRaces() {}
void TMain::ShowCampaignStatus() {}
void TMain::NewCharacter1Click() {}
void TMain::LoadCharacter1Click() {}
void TMain::SaveCharacter1Click() {}
void TMain::SaveAs1Click() {}
void TMain::SelectCampaign1Click() {}
void TMain::Export1Click() {}
void TMain::RaceSelectorChange() {}
void TMain::NameChange() {}
void TMain::GenderSelectorChange() {}
void TMain::AlignmentChange() {}
void TMain::RollAbilities() {}
void TMain::ShowCharacterLevel() {}
void TMain::RGroupSelectorChange() {}
void TMain::LoadStartCampaign() {}
bool TMain::LoadWorld(const QString&) { return false; }
bool TMain::FormCloseQuery() { SaveSettings(); return true; }
bool PreviewValuesOf(const TCharacter&, TPreviewValues&) { return false; }
