#pragma once
// The main window: a fixed-size wizard of fourteen pages in which the one
// character is built. It owns the character, loads the campaign world at
// start-up, keeps every page in step through RefreshCharacter, and carries
// the file, settings and tool menus. It is also the core's user interface:
// notices land in its notice panel, messages and questions go through Dialogs.
#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <string>

#include "model/DNDUserInterface.h"
#include "ui/WizardPage.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLineEdit;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TAbilitiesPage;
class TAppearancePage;
class TBasePage;
class TCharacter;
struct TSheetValues;
class TClassPage;
class TCharacterUndo;
class TDiceRolls;
class TEquipPage;
class TFeatsPage;
class TFinishedPage;
class TGoalsPage;
class THistoryPage;
class TMagicPage;
class TPreview;
class TShopPage;
class TSkillsPage;
class TSpeechPage;
class TSpellsPage;
class TTrainedClass;
struct TBuildRequest;

class TMain : public QMainWindow, public TUserInterface, public TPageHost {
  Q_OBJECT

public:
  static constexpr int PageCount = WizardPageCount;
  static constexpr int ClientWidth = 589;
  static constexpr int ClientHeight = 492;

  explicit TMain(QWidget* parent = nullptr);
  ~TMain() override;

  // Shows each page in turn and saves the whole window as DIR/page-NN.png
  // (NN = 01 .. 14). 0 on success, 1 when a file could not be written.
  int SaveScreenshots(const QString& dir);

  // ---- TUserInterface ---------------------------------------------------------
  void NoticeChanged(const TNoticeState& state) override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  TAnswer Ask(const std::string& text, TQuestionKind kind) override;

  // ---- TPageHost ---------------------------------------------------------------
  TCharacter& PageCharacter() override { return *Character; }
  TTrainedClass* CurrentClass() override;
  void RefreshCharacter() override;
  bool Updating() const override { return Filling || RefreshHolding(); }
  void RefreshClassSelector() override;
  void ShowStatus(const QString& text) override;
  QWidget* DialogParent() override { return this; }
  // Shows `page` and runs its entry action.
  void ShowPage(TPageId page) override;
  TWizardPage* Page(TPageId page) override;
  void RunGuarded(const std::function<void()>& command) override;

  // ---- window routines --------------------------------------------------------
  void StartNewCharacter();
  void UpdateCaption();
  void FillBooklets();
  void FillRaces();
  void SetPreviewVisible(bool visible);
  void ShowCampaignStatus();
  // Writes a new syllable name into RandomNameText.
  void BuildRandomName();
  TPageId CurrentPage() const;

  // ---- file commands (also the menu actions) --------------------------------------
  void NewCharacter1Click();
  // File > "Random Character...": the builder's choices, then the wizard
  // filled with the finished character.
  void RandomCharacter1Click();
  void LoadCharacter1Click();
  // The open without its questions and dialog: reads `file` into the window.
  // A refused file leaves the character as it was; false then.
  bool OpenCharacterFile(const QString& file);
  // The same for bytes read elsewhere (a recovery copy); `path` names them.
  bool OpenCharacterBytes(const std::string& bytes, const std::string& path);
  void SaveCharacter1Click();
  void SaveAs1Click();
  void SelectCampaign1Click();
  // Selects the campaign world `file` without its dialog and question; a
  // refused file leaves the world and the character as they were.
  bool SelectCampaignFile(const QString& file);

  // ---- files from the desktop: command line, drops, recent files ----------------
  // Opens a character (asking first about a modified one, as Open does) or
  // selects a campaign world (asking first, as "Select Campaignsetting..."
  // does); any other file is refused with a message. True when it opened.
  bool OpenFile(const QString& file);
  // The files of the command line: the first is opened, the others are named
  // in a message.
  void OpenFromCommandLine(const QStringList& files);
  // The local files a drag carries; empty when it carries none.
  static QStringList DroppedFiles(const QMimeData* data);
  static constexpr int RecentFileCount = 8;
  // The characters last opened or saved, newest first (settings "RecentFiles").
  QStringList RecentFiles() const;
  void AddRecentFile(const QString& file);
  void ClearRecentFiles();
  // Rebuilds File > Open Recent; files no longer there leave the list.
  void FillRecentMenu();
  void Export1Click();
  // The typeset sheet: the print dialog, a preview window, a PDF file.
  void Print1Click();
  void PrintPreview1Click();
  void ExportPdf1Click();
  void Preview1Click();
  // Shows the dice roller without blocking this window.
  void DiceRoller1Click();
  // The campaign customizer, modal; the frame shows the world afresh afterwards.
  void Customize1Click();
  // Undo and redo: shows `bytes` of this character on every page.
  void RestoreCharacterBytes(const std::string& bytes);
  // A fresh undo history at the character as it is now; `clean` makes it
  // the saved state too (opened, or new and untouched).
  void StartHistory(bool clean);
  // The character differs from its saved state, the pages' texts included.
  bool CharacterModified();

  // The preview window calls this when it closes.
  void PreviewClosed(int left, int top);

  // ---- state ----------------------------------------------------------------------
  TCharacter* Character = nullptr;  // owned; created once, reset, never replaced
  QString CurrentFile;
  bool SaveCancelled = false;
  int PreviewLeft = 0;
  int PreviewTop = 0;
  QString RandomNameText;
  // The trained class the class-dependent pages configure (ClassSelector).
  TTrainedClass* ConfiguredClass = nullptr;

  // ---- controls -------------------------------------------------------------------
  QComboBox* ClassSelector = nullptr;
  QComboBox* RGroupSelector = nullptr;
  std::array<QToolButton*, PageCount> BtnNav{};
  QButtonGroup* NavGroup = nullptr;
  QStackedWidget* Pages = nullptr;
  QLabel* Panel7 = nullptr;
  QPushButton* PrevBtn = nullptr;
  QPushButton* NextBtn = nullptr;
  QFrame* Hint = nullptr;
  QFrame* Shape1 = nullptr;
  QLabel* HintTitle = nullptr;
  QLabel* HintText = nullptr;
  // ---- pages, in navigation order -----------------------------------------------
  TBasePage* BasePage = nullptr;
  TAbilitiesPage* AbilitiesPage = nullptr;
  TSkillsPage* SkillsPage = nullptr;
  TFeatsPage* FeatsPage = nullptr;
  TSpeechPage* SpeechPage = nullptr;
  TClassPage* ClassPage = nullptr;
  TShopPage* ShopPage = nullptr;
  TEquipPage* EquipPage = nullptr;
  TMagicPage* MagicPage = nullptr;
  TSpellsPage* SpellsPage = nullptr;
  TAppearancePage* AppearancePage = nullptr;
  THistoryPage* HistoryPage = nullptr;
  TGoalsPage* GoalsPage = nullptr;
  TFinishedPage* FinishedPage = nullptr;
  std::array<TWizardPage*, PageCount> PageWidgets{};
  // menu
  QAction* SelectCampaign1 = nullptr;
  QAction* NewCharacter1 = nullptr;
  QAction* RandomCharacter1 = nullptr;
  // The choices of the last random character, offered again by the next one.
  std::unique_ptr<TBuildRequest> LastRandomRequest;
  QAction* LoadCharacter1 = nullptr;
  QAction* SaveCharacter1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* Export1 = nullptr;
  QAction* PrintPreview1 = nullptr;
  QAction* Print1 = nullptr;
  QAction* ExportPdf1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Preview1 = nullptr;
  QAction* Customize1 = nullptr;
  QAction* DiceRoller1 = nullptr;
  QAction* Help1 = nullptr;
  QAction* About1 = nullptr;
  QMenu* OpenRecent1 = nullptr;
  QAction* ClearRecent1 = nullptr;
  QMenu* InterfaceSize1 = nullptr;
  QMenu* EditMenu = nullptr;
  // Undo, redo and the recovery copy of the character.
  TCharacterUndo* Undo = nullptr;
  // The first showing offers the recovery copies of crashed runs; a review
  // run (screenshots) must not wait for an answer.
  bool OfferRecoveryOnShow = true;

  TPreview* Preview = nullptr;
  TDiceRolls* DiceRolls = nullptr;  // made on first use, a child of this window

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The headings and the notice panel in the palette's colours.
  void ShadeToPalette();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void FormCreate();
  void PageEntryAction(int index);
  QString WorldFileName() const;
  void SetWorldFileName(const QString& path);
  void BuildMenus();
  void BuildFrame(QWidget* client);
  void BuildPages();
  template <class P>
  P* AddPage(TPageId id);
  void LoadSettings();
  void SaveSettings();
  void LoadStartCampaign();
  void PagesPageChanged(int index);
  void PrevBtnClick();
  void NextBtnClick();
  // Ctrl+Page Down / Ctrl+Page Up: the next or previous page, focus in it.
  void PageByKeyboard(int step);
  void RGroupSelectorChange();
  void ClassSelectorChange();
  // Hands the pages' texts to the character before a save or an export.
  void PagesToCharacter();
  // The values of the printed sheet; false after the refusal of a character
  // without race or class.
  bool GatherSheet(TSheetValues& values);
  // The character as it stands (pages' texts, refreshed totals) is its saved state.
  void MarkCharacterSaved();
  // Runs a command; a rules error is shown instead of ending the program.
  template <class F>
  void Guarded(F&& command);
  bool LoadWorld(const QString& path);
  // true when the window may close
  bool FormCloseQuery();

  bool IsMenuShortcut(const QKeySequence& keys) const;
  // The save question before another character replaces this one; false
  // when the user cancels (or the save is cancelled).
  bool MayReplaceCharacter();
  // Drags and drops of files anywhere on the window (from the event filter).
  bool FileDragEvent(QEvent* event);
  void OpenDroppedFiles(const QStringList& files);
  void SetRecentFiles(const QStringList& files);

  bool FirstShow = true;
  // While the window is built or a refresh fills the pages: refreshes asked
  // for meanwhile are dropped.
  bool Filling = false;
};
