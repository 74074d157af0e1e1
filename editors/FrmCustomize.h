#pragma once
// The game master's window on the loaded campaign world: its texts, the nine
// catalogue lists with new, delete and edit, the resource groups, and the
// world file's load and save. Every change is live at once.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QToolButton;
class TAnchors;
class TCharacter;
class TDNDListBox;
class TPrimalDNDList;
class TPrimalDNDObject;
enum class TEditorKind;

// What the customizer needs of the main window.
struct TCustomizeHost {
  // The character whose references deletions report and keep sound.
  TCharacter* Character = nullptr;
  // Folder of the world files ("campaigns" beside the program).
  QString CampaignsFolder;
  // After "&Load Campaign...": start a new character on the world.
  std::function<void()> WorldLoaded;
};

class TCustomize : public QDialog {
  Q_OBJECT

public:
  // The list pages after "Campaign", in the order of TEditorKind.
  static constexpr int ListPageCount = 9;
  TCustomize(QWidget* parent, TCustomizeHost host);
  ~TCustomize() override;
  // The default size, and the smallest.
  static constexpr int DesignWidth = 640;
  static constexpr int DesignHeight = 480;

  // Whether the last "&Save Campaign..." ended without a written file.
  bool SaveCancelled = true;

  QComboBox* GroupSelector = nullptr;
  QToolButton* EditGroupBtn = nullptr;
  QMenu* GroupMenu = nullptr;
  QAction* AddGroup1 = nullptr;
  QAction* EditGroup1 = nullptr;
  QAction* DeleteGroup1 = nullptr;
  QTabWidget* Pages = nullptr;
  QLineEdit* CampaignEdit = nullptr;
  QLineEdit* AuthorEdit = nullptr;
  QLineEdit* EmailEdit = nullptr;
  QLineEdit* UrlEdit = nullptr;
  std::array<TDNDListBox*, ListPageCount> Lists{};
  std::array<QPushButton*, ListPageCount> NewBtns{};
  // A copy of the entry last opened on the page, opened in its editor.
  std::array<QPushButton*, ListPageCount> DuplicateBtns{};
  std::array<QPushButton*, ListPageCount> DelBtns{};
  QPushButton* OkBtn = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* LoadBtn = nullptr;

  // The same as the buttons.
  void SaveCampaignClick();
  void LoadCampaignClick();

protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  TAnchors& Anchors();
  void BuildCampaignPage(QWidget* page);
  void BuildListPage(QWidget* page, int index);
  void LoadWorldTexts();
  void FillGroups();
  void GroupSelectorChange();
  void AddGroup1Click();
  void EditGroup1Click();
  void DeleteGroup1Click();
  void NewBtnClick(int index);
  void DelBtnClick(int index);
  void DuplicateBtnClick(int index);
  std::array<TPrimalDNDObject*, ListPageCount> LastOpened{};
  void ListSelect(int index, TPrimalDNDObject* item);
  void RepaintLists();
  TPrimalDNDList& WorldList(int index) const;
  // The close question; true when the window may close.
  bool CloseQuery();
  bool SaveDespiteFindings();

  TCustomizeHost Host;
  bool FillingGroups = false;
  bool LoadingTexts = false;
};
