// The frame of the main window: controls, menus, navigation, notice and
// status panels, settings and screenshots. The character and world side of
// the window is in FrmMainCharacter.cpp.
#include "ui/FrmMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <algorithm>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <iterator>
#include <vector>

#include "app/FrmAbout.h"
#include "app/FrmHelp.h"
#include "character/DNDCharacter.h"
#include "character/DNDCharacterBuilder.h"
#include "generators/DNDNames.h"
#include "generators/FrmDiceRolls.h"
#include "model/DNDRandom.h"
#include "ui/CharacterUndo.h"
#include "ui/FrmPreview.h"
#include "ui/PageAbilities.h"
#include "ui/PageAppearance.h"
#include "ui/PageBase.h"
#include "ui/PageClass.h"
#include "ui/PageEquip.h"
#include "ui/PageFeats.h"
#include "ui/PageFinished.h"
#include "ui/PageGoals.h"
#include "ui/PageHistory.h"
#include "ui/PageMagic.h"
#include "ui/PageShop.h"
#include "ui/PageSkills.h"
#include "ui/PageSpeech.h"
#include "ui/PageSpells.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/WindowHelpers.h"


namespace {
// One entry per page, indexed by TPageId: Caption becomes the page's object name, Button its
// navigation label.
struct TPageInfo {
  const char* Caption;
  const char* Button;
  int Group;  // 0 General, 1 Magic, 2 Roleplay
};

// Entries of one group stand together, since BuildFrame starts a new heading whenever Group
// differs from the entry before. The order is also that of the navigation buttons and must match
// the order in which BuildPages fills the stack.
const TPageInfo PageInfo[TMain::PageCount] = {
    // Each button has a letter of its own, and none takes the File or Help
    // menu's letter.
    {"Default", "&Base", 0},      {"Abilities", "&Abilities", 0}, {"Skills", "&Skills", 0},
    {"Feats", "Fea&ts", 0},       {"Speech", "S&peech", 0},       {"Class", "&Class", 0},
    {"Shop", "Sh&op", 0},         {"Equip", "&Equip", 0},         {"Magic", "&Magic", 1},
    {"Spells", "Spe&lls", 1},     {"Appearance", "Bas&ic", 2},    {"History", "Histor&y", 2},
    {"Goals", "&Goals", 2},       {"Finished", "Fi&nished", 2},
};

// Without bold the label keeps the font it inherits from its parent.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h,
                  bool bold = false) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, h);
  if (bold) l->setFont(VerdanaFont(11, true));
  return l;
}

}  // namespace

// ---- construction -------------------------------------------------------------------

TMain::TMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Tamsholt 3e"));
  setFont(VerdanaFont(11));
  BuildMenus();
  auto* client = new QWidget(this);
  client->resize(ClientWidth, ClientHeight);
  setCentralWidget(client);
  BuildFrame(client);
  BuildPages();
  // Style and font are settled now, because the menu bar's size hint goes into the window height
  // below and would otherwise be taken from an unpolished widget.
  ensurePolished();
  menuBar()->ensurePolished();
  if (layout()) layout()->activate();
  // The default size is the design size, and the smallest: the pages and the
  // panels under them take what the window is enlarged by.
  resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
  setMinimumSize(size());
  if (layout()) layout()->activate();
  // The native window exists from here on, so its frame counts in every
  // position below (the preview goes under the whole window).
  winId();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred in the area the desktop leaves free: with 1920 x 1040 at (0, 0) and an outer size of
    // 800 x 600 the corner goes to (560, 220). LoadSettings can replace this with a remembered
    // place.
    QRect avail = screen->availableGeometry();
    QSize outer = frameGeometry().size();
    move(avail.x() + (avail.width() - outer.width()) / 2,
         avail.y() + (avail.height() - outer.height()) / 2);
  }
  SetUserInterface(this);
  // The menu shortcuts win over the keys an edit field would take for itself.
  qApp->installEventFilter(this);
  setAcceptDrops(true);
  // Comes last, when the menus, panels and pages all exist. The filter is already active by now,
  // so IsMenuShortcut allows for a null Undo.
  FormCreate();
}

void TMain::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  SelectCampaign1 = file->addAction(QStringLiteral("Select Campaignsetting..."), this,
                                    [this] { SelectCampaign1Click(); });
  file->addSeparator();
  NewCharacter1 = file->addAction(QStringLiteral("New Character"), this,
                                  [this] { NewCharacter1Click(); });
  NewCharacter1->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
  RandomCharacter1 = file->addAction(QStringLiteral("Random Character..."), this,
                                     [this] { RandomCharacter1Click(); });
  LoadCharacter1 = file->addAction(QStringLiteral("&Open..."), this,
                                   [this] { LoadCharacter1Click(); });
  // The menu shows the first; the desktop's usual one works as well.
  LoadCharacter1->setShortcuts({QKeySequence(QStringLiteral("Ctrl+L")), QKeySequence(QStringLiteral("Ctrl+O"))});
  OpenRecent1 = file->addMenu(QStringLiteral("Open &Recent"));
  // aboutToShow comes before the menu appears, so the list is built anew at each opening.
  connect(OpenRecent1, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
  FillRecentMenu();
  SaveCharacter1 = file->addAction(QStringLiteral("&Save"), this,
                                   [this] { SaveCharacter1Click(); });
  SaveCharacter1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  SaveAs1 = file->addAction(QStringLiteral("Save &As..."), this, [this] { SaveAs1Click(); });
  SaveAs1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  file->addSeparator();
  Export1 = file->addAction(QStringLiteral("&Export to Textfile Charactersheet..."), this,
                            [this] { Export1Click(); });
  Export1->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
  ExportPdf1 = file->addAction(QStringLiteral("Export PDF..."), this, [this] { ExportPdf1Click(); });
  PrintPreview1 = file->addAction(QStringLiteral("Print Preview..."), this,
                                  [this] { PrintPreview1Click(); });
  Print1 = file->addAction(QStringLiteral("Print..."), this, [this] { Print1Click(); });
  Print1->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
  file->addSeparator();
  Exit1 = file->addAction(QStringLiteral("&Exit"), this, [this] { close(); });
  Exit1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

  // The undo actions come with the character (FormCreate).
  EditMenu = menuBar()->addMenu(QStringLiteral("E&dit"));

  QMenu* config = menuBar()->addMenu(QStringLiteral("Config"));
  Preview1 = config->addAction(QStringLiteral("Character Preview Window"));
  Preview1->setCheckable(true);
  // The action has already flipped its tick when this runs.
  connect(Preview1, &QAction::triggered, this, [this](bool checked) { SetPreviewVisible(checked); });
  InterfaceSize1 = config->addMenu(QStringLiteral("Interface size"));
  // An action group is exclusive by default, so ticking one size takes the tick off the others.
  auto* sizes = new QActionGroup(this);
  std::vector<int> choices(std::begin(InterfaceSizes), std::end(InterfaceSizes));
  choices.push_back(AutomaticInterfaceSize);
  for (int percent : choices) {
    QAction* a = InterfaceSize1->addAction(percent == AutomaticInterfaceSize ? QStringLiteral("Automatic")
                                                                              : QStringLiteral("%1 %").arg(percent));
    a->setCheckable(true);
    a->setChecked(percent == InterfaceSizePercent());
    sizes->addAction(a);
    connect(a, &QAction::triggered, this, [this, percent] {
      // Choosing the size already in force triggers the action as well; it must not bring up the
      // restart message.
      if (percent == InterfaceSizePercent()) return;
      SetInterfaceSizePercent(percent);
      if (percent == AutomaticInterfaceSize) NoteDesktopFont();
      Dialogs::Message(this, QStringLiteral("The interface size changes when Tamsholt 3e is started again."));
    });
  }
  config->addSeparator();
  Customize1 = config->addAction(QStringLiteral("Customize Campaign... (DM only)"), this,
                                 [this] { Customize1Click(); });

  QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
  DiceRoller1 = tools->addAction(QStringLiteral("&Dice Roller..."));
  connect(DiceRoller1, &QAction::triggered, this, [this] { DiceRoller1Click(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  Help1 = help->addAction(QStringLiteral("Help"), this, [this] { ShowHelp(this); });
  Help1->setShortcut(QKeySequence(Qt::Key_F1));
  help->addSeparator();
  About1 = help->addAction(QStringLiteral("&About..."), this, [this] { ShowAboutBox(this); });
}

void TMain::BuildFrame(QWidget* client) {
  // Tool bar.
  auto* toolBar = new QFrame(client);
  toolBar->setGeometry(0, 0, ClientWidth, 26);
  MakeLabel(toolBar, QStringLiteral("Multiclass:"), 8, 5, 70, 16);
  ClassSelector = new QComboBox(toolBar);
  ClassSelector->setGeometry(80, 2, 180, 22);
  ClassSelector->setToolTip(QStringLiteral("Character class currently being configured"));
  ClassSelector->setAccessibleName(QStringLiteral("Multiclass"));
  // activated comes from a choice by the user, not when code fills the box or sets its index, so
  // refreshing the character can't set this off again.
  connect(ClassSelector, &QComboBox::activated, this, [this] {
    RunGuarded([this] { ClassSelectorChange(); });
    RefreshCharacter();
  });
  MakeLabel(toolBar, QStringLiteral("Booklet:"), 276, 5, 56, 16);
  RGroupSelector = new QComboBox(toolBar);
  RGroupSelector->setGeometry(336, 2, 180, 22);
  RGroupSelector->setAccessibleName(QStringLiteral("Booklet"));
  connect(RGroupSelector, &QComboBox::activated, this, [this] { RGroupSelectorChange(); });
  auto* bevel = new QFrame(client);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(0, 27, ClientWidth, 3);

  // Navigation column: three headed groups of toggle buttons.
  NavGroup = new QButtonGroup(this);
  // Exclusive, so checking one button in PagesPageChanged releases the one checked before.
  NavGroup->setExclusive(true);
  const char* headings[3] = {"General", "Magic", "Roleplay"};
  int y = 36;
  // No group has this number, so the first page opens the first heading.
  int group = -1;
  for (int i = 0; i < PageCount; ++i) {
    if (PageInfo[i].Group != group) {
      group = PageInfo[i].Group;
      // Gap before every heading but the first. A heading takes 16 and a button 25: the eight
      // General buttons run from 52 to 252, the Magic heading stands at 256 and the Roleplay
      // heading at 326.
      if (group > 0) y += 4;
      auto* h = new QLabel(QString::fromLatin1(headings[group]), client);
      h->setGeometry(6, y, 61, 15);
      h->setAlignment(Qt::AlignCenter);
      h->setFont(VerdanaFont(10, true));
      h->setAutoFillBackground(true);
      h->setObjectName(QStringLiteral("NavHeading"));
      y += 16;
    }
    auto* b = new QToolButton(client);
    b->setText(QString::fromLatin1(PageInfo[i].Button));
    b->setCheckable(true);
    b->setGeometry(8, y, 57, 25);
    b->setProperty("tag", i);
    b->setObjectName(QStringLiteral("BtnNav%1").arg(i + 1));
    NavGroup->addButton(b, i);
    BtnNav[i] = b;
    // clicked is not sent for setChecked, so PagesPageChanged can check the button without calling
    // back into ShowPage.
    connect(b, &QToolButton::clicked, this, [this, i] {
      Hint->hide();
      ShowPage(TPageId(i));
    });
    y += 25;
  }

  Pages = new QStackedWidget(client);
  Pages->setGeometry(72, 40, ClientWidth - 72, 377);
  Pages->setFrameShape(QFrame::NoFrame);

  Panel7 = new QLabel(client);
  Panel7->setGeometry(72, 464, 393, 21);
  Panel7->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel7->setIndent(4);
  // Without tracking, a label gets mouse moves only while a button is held, and eventFilter reacts
  // to plain moves.
  Panel7->setMouseTracking(true);
  Panel7->installEventFilter(this);

  PrevBtn = new QPushButton(QStringLiteral("< Prev"), client);
  PrevBtn->setGeometry(471, 462, 56, 25);
  PrevBtn->setEnabled(false);
  connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(); });
  NextBtn = new QPushButton(QStringLiteral("Next >"), client);
  NextBtn->setGeometry(529, 462, 56, 25);
  connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
  // The pages by keyboard from anywhere in the window, as in a tabbed window.
  auto* nextKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
  connect(nextKey, &QShortcut::activated, this, [this] { PageByKeyboard(+1); });
  auto* prevKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
  connect(prevKey, &QShortcut::activated, this, [this] { PageByKeyboard(-1); });

  // The notice panel overlays the bottom area while it shows.
  Hint = new QFrame(client);
  Hint->setGeometry(72, 426, 401, 62);
  Hint->setAutoFillBackground(true);
  Shape1 = new QFrame(Hint);
  Shape1->setGeometry(0, 0, 401, 62);
  Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
  HintTitle = new QLabel(Hint);
  HintTitle->setGeometry(6, 3, 390, 16);
  HintTitle->setFont(VerdanaFont(11, true));
  HintText = new QLabel(Hint);
  HintText->setGeometry(6, 19, 390, 41);
  HintText->setWordWrap(true);
  HintText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (QWidget* w : {static_cast<QWidget*>(Hint), static_cast<QWidget*>(Shape1),
                     static_cast<QWidget*>(HintTitle), static_cast<QWidget*>(HintText)})
    w->installEventFilter(this);
  Hint->hide();

  // Needs the headings and Hint to exist, so it runs after both are made.
  ShadeToPalette();
  TAnchors::Of(client, QSize(ClientWidth, ClientHeight))
      .Set(toolBar, AnchorWidth)
      .Set(bevel, AnchorWidth)
      .Stretch(Pages)
      .Set(Panel7, AnchorBottom | AnchorWidth)
      .Set(Hint, AnchorBottom | AnchorWidth)
      .Set(PrevBtn, AnchorRight | AnchorBottom)
      .Set(NextBtn, AnchorRight | AnchorBottom);
  // Hint's children are placed relative to Hint, so they are anchored against its own size, not
  // the client's.
  TAnchors::Of(Hint, Hint->size())
      .Set(Shape1, AnchorWidth)
      .Set(HintTitle, AnchorWidth)
      .Set(HintText, AnchorWidth);
}

void TMain::ShadeToPalette() {
  // The default light look keeps its grey-blue headings on white; a dark
  // palette gets headings a little lighter than its window and the notice on
  // its text background, so their text stays readable.
  const QPalette pal = palette();
  const QColor window = pal.color(QPalette::Window);
  // Lightness runs from 0 to 255, so 128 splits it in the middle. In the dark case lighter(160)
  // multiplies the brightness by 1.6: a window grey of 50 gives headings of 80.
  const bool light = window.lightness() >= 128;
  // There is no central widget until the constructor sets one, and a palette change may come
  // before that.
  for (QLabel* h : centralWidget() ? centralWidget()->findChildren<QLabel*>(QStringLiteral("NavHeading"))
                                   : QList<QLabel*>()) {
    QPalette shade = pal;
    shade.setColor(QPalette::Window, light ? QColor(0xCC, 0xCC, 0xD2) : window.lighter(160));
    h->setPalette(shade);
  }
  if (Hint) {
    QPalette notice = pal;
    notice.setColor(QPalette::Window, light ? QColor(Qt::white) : pal.color(QPalette::Base));
    notice.setColor(QPalette::WindowText, light ? pal.color(QPalette::WindowText) : pal.color(QPalette::Text));
    Hint->setPalette(notice);
  }
}

void TMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Comes, for example, when the desktop switches between light and dark. The palettes set on the
  // headings and on Hint raise this event on those widgets, not on the window, so the call doesn't
  // repeat itself.
  if (event->type() == QEvent::PaletteChange) ShadeToPalette();
}

// One index serves both PageWidgets and the stack. The stack numbers its pages by order of
// insertion, so AddPage must be called in TPageId order, or ShowPage would bring up a different
// page from the one Page returns.
template <class P>
P* TMain::AddPage(TPageId id) {
  const int index = static_cast<int>(id);
  auto* page = new P(*this);
  page->setObjectName(QString::fromLatin1(PageInfo[index].Caption));
  Pages->addWidget(page);
  PageWidgets[index] = page;
  return page;
}

void TMain::BuildPages() {
  BasePage = AddPage<TBasePage>(TPageId::Base);
  AbilitiesPage = AddPage<TAbilitiesPage>(TPageId::Abilities);
  SkillsPage = AddPage<TSkillsPage>(TPageId::Skills);
  FeatsPage = AddPage<TFeatsPage>(TPageId::Feats);
  SpeechPage = AddPage<TSpeechPage>(TPageId::Speech);
  ClassPage = AddPage<TClassPage>(TPageId::Class);
  ShopPage = AddPage<TShopPage>(TPageId::Shop);
  EquipPage = AddPage<TEquipPage>(TPageId::Equip);
  MagicPage = AddPage<TMagicPage>(TPageId::Magic);
  SpellsPage = AddPage<TSpellsPage>(TPageId::Spells);
  AppearancePage = AddPage<TAppearancePage>(TPageId::Appearance);
  HistoryPage = AddPage<THistoryPage>(TPageId::History);
  GoalsPage = AddPage<TGoalsPage>(TPageId::Goals);
  FinishedPage = AddPage<TFinishedPage>(TPageId::Finished);
  // Connected after all pages are in: the first addWidget makes its page current and emits
  // currentChanged, which would run the entry action with the other pages still missing.
  connect(Pages, &QStackedWidget::currentChanged, this, [this](int i) { PagesPageChanged(i); });
}

// Gives nullptr for an id outside the range instead of reading past PageWidgets.
TWizardPage* TMain::Page(TPageId page) {
  const int index = static_cast<int>(page);
  return index >= 0 && index < PageCount ? PageWidgets[index] : nullptr;
}

// ---- navigation ------------------------------------------------------------------------

TPageId TMain::CurrentPage() const { return TPageId(Pages->currentIndex()); }

void TMain::ShowPage(TPageId page) {
  const int index = static_cast<int>(page);
  if (index < 0 || index >= PageCount) return;
  // setCurrentIndex emits nothing when the index stays the same, so the handler is called by hand.
  if (Pages->currentIndex() == index) {
    PagesPageChanged(index);  // the entry action runs on every showing
  } else {
    // What the last page's lists described does not belong to the next one.
    ShowStatus(QString());
    // Leads to PagesPageChanged through currentChanged, so the entry action has run when this
    // returns.
    Pages->setCurrentIndex(index);
  }
}

void TMain::PrevBtnClick() {
  const int index = Pages->currentIndex();
  if (index > 0) ShowPage(TPageId(index - 1));
}

void TMain::NextBtnClick() {
  const int index = Pages->currentIndex();
  if (index < PageCount - 1) ShowPage(TPageId(index + 1));
}

// step is +1 or -1. The pages don't wrap round: going back from index 0 gives -1 and is ignored.
void TMain::PageByKeyboard(int step) {
  const int index = Pages->currentIndex() + step;
  if (index < 0 || index >= PageCount) return;
  ShowPage(TPageId(index));
  // The keyboard goes on in the new page: its first control takes the focus.
  QWidget* page = Pages->currentWidget();
  if (page) {
    // The focus chain is a ring through the whole window, so the loop ends at the first widget
    // that isn't inside the page, or on coming back to the page itself. Hidden, disabled and
    // click-only controls are passed over; if none fits, no focus is set here.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
      if (!page->isAncestorOf(w)) break;
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
        w->setFocus(Qt::TabFocusReason);
        return;
      }
    }
  }
}

// Brings the buttons in line with the page, however it was reached, then runs its entry action.
// The stack reports -1 when it holds no page, hence the range test before BtnNav is indexed.
void TMain::PagesPageChanged(int index) {
  PrevBtn->setEnabled(index != 0);
  NextBtn->setEnabled(index != PageCount - 1);
  if (index >= 0 && index < PageCount) BtnNav[index]->setChecked(true);
  PageEntryAction(index);
}

// ---- notice and status panels -----------------------------------------------------------

void TMain::NoticeChanged(const TNoticeState& state) {
  if (!state.Visible) {
    HintTitle->clear();
    Hint->hide();
    return;
  }
  HintTitle->setText(ToQt(state.Title));
  HintText->setText(ToQt(state.Text));
  Hint->show();
  // Panel7 is a sibling in the same area; raising keeps the notice on top of it.
  Hint->raise();
}

void TMain::ShowMessage(const std::string& text) { Dialogs::Message(this, ToQt(text)); }

void TMain::ShowError(const std::string& text) { Dialogs::Error(this, ToQt(text)); }

TAnswer TMain::Ask(const std::string& text, TQuestionKind kind) {
  return Dialogs::Question(this, ToQt(text), kind);
}

void TMain::ShowStatus(const QString& text) {
  // A text that is already there isn't set again, which spares the label needless work.
  if (Panel7->text() != text) Panel7->setText(text);
}

// Answers whether keys belong to one of the listed menu actions. All shortcuts of an action count,
// so Ctrl+L and Ctrl+O both match LoadCharacter1. A disabled action doesn't match, and its keys
// are then left to the focused widget.
bool TMain::IsMenuShortcut(const QKeySequence& keys) const {
  // Undo and redo too: a text box's own undo would bypass the character's.
  QAction* undo = Undo ? Undo->UndoAction : nullptr;
  QAction* redo = Undo ? Undo->RedoAction : nullptr;
  for (const QAction* action : {NewCharacter1, LoadCharacter1, SaveCharacter1, SaveAs1, Export1, Exit1, Help1, undo, redo})
    if (action && action->isEnabled() && action->shortcuts().contains(keys)) return true;
  return false;
}

// Shared by the window's own drag handlers and eventFilter. False means that there are no files to
// open, and the caller lets the usual handling go on, so text can still be dragged into an edit
// field.
bool TMain::FileDragEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (DroppedFiles(drag->mimeData()).isEmpty()) return false;
      // Always a copy: after a move the drag source might delete its file, and opening must leave
      // it in place.
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // Read now and captured by value below, as the event and its mime data are gone once the
      // drop has ended.
      const QStringList files = DroppedFiles(drop->mimeData());
      if (files.isEmpty()) return false;
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // Opened once the drop has ended: the drag source must not wait for
      // the questions the open may ask.
      QTimer::singleShot(0, this, [this, files] { OpenDroppedFiles(files); });
      return true;
    }
    default: return false;
  }
}

void TMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!FileDragEvent(event)) QMainWindow::dragEnterEvent(event);
}

void TMain::dragMoveEvent(QDragMoveEvent* event) {
  if (!FileDragEvent(event)) QMainWindow::dragMoveEvent(event);
}

void TMain::dropEvent(QDropEvent* event) {
  if (!FileDragEvent(event)) QMainWindow::dropEvent(event);
}

// Installed on the application, so it sees events of other windows as well; the tests of
// widget->window() keep dialogs out of the drag and shortcut handling. True ends the event here,
// false lets it travel on.
bool TMain::eventFilter(QObject* watched, QEvent* event) {
  // A file dropped on an edit field opens, as anywhere on the window.
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
      event->type() == QEvent::Drop) {
    QWidget* widget = qobject_cast<QWidget*>(watched);
    // The window itself is left out because its own drag handlers call FileDragEvent.
    if (widget && widget != this && widget->window() == this && FileDragEvent(event)) return true;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // Qt sends ShortcutOverride before the key press to ask whether the focused widget wants the
    // key for itself. A text field would accept Ctrl+Z here; ending the event unaccepted makes Qt
    // go on to the shortcuts.
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this && IsMenuShortcut(QKeySequence(key->keyCombination()))) {
      event->ignore();  // not the field's: the shortcut map gets it
      return true;
    }
  }
  if (watched == Panel7) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
      ShowCampaignStatus();
    else if (event->type() == QEvent::MouseButtonRelease)
      SelectCampaign1Click();
  } else if (watched == Hint || watched == Shape1 || watched == HintTitle ||
             watched == HintText) {
    // The notice lies over Panel7, so it gives way as soon as the pointer reaches it.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) Hint->hide();
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- settings ---------------------------------------------------------------------------

void TMain::LoadSettings() {
  QSettings settings(QStringLiteral("Tamsholt3e"));
  // The size and place the window was left at; restoreGeometry keeps it on a screen.
  const QByteArray geometry = settings.value(QStringLiteral("MainWindowGeometry")).toByteArray();
  // Done before the preview is placed, since the fallback position below is worked out from the
  // window's frame.
  if (!geometry.isEmpty()) restoreGeometry(geometry);
  SetWorldFileName(settings.value(QStringLiteral("lastcampaign")).toString());
  bool okX = false, okY = false;
  int x = settings.value(QStringLiteral("CharPreviewX")).toInt(&okX);
  int y = settings.value(QStringLiteral("CharPreviewY")).toInt(&okY);
  QVariant shown = settings.value(QStringLiteral("CharPreview"));
  bool okShown = shown.isValid() && shown.canConvert<bool>();
  // The three values count only together; a missing or unreadable number clears its ok flag and
  // leads to the default placing below.
  if (okX && okY && okShown) {
    PreviewLeft = x;
    PreviewTop = y;
    SetPreviewVisible(shown.toBool());
    return;
  }
  // No remembered preview: put it under the main window when that fits.
  QRect frame = frameGeometry();
  QScreen* screen = QGuiApplication::primaryScreen();
  int screenHeight = screen ? screen->geometry().height() : 0;
  // Asks for more than 100 pixels beyond the frame's height. A frame 700 high passes on a screen
  // of 1080 (800 < 1080) but not on one of 800 (800 < 800 fails), and then no preview is opened.
  if (frame.height() + 100 < screenHeight) {
    PreviewLeft = frame.left();
    PreviewTop = frame.top() + frame.height();
    SetPreviewVisible(true);
  }
}

void TMain::SaveSettings() {
  QSettings settings(QStringLiteral("Tamsholt3e"));
  settings.setValue(QStringLiteral("lastcampaign"), WorldFileName());
  settings.setValue(QStringLiteral("MainWindowGeometry"), saveGeometry());
  settings.setValue(QStringLiteral("CharPreview"), Preview1->isChecked());
  // An open preview may have been moved since the fields were set; without one they still hold the
  // last known place.
  if (Preview) {
    PreviewLeft = Preview->x();
    PreviewTop = Preview->y();
  }
  settings.setValue(QStringLiteral("CharPreviewX"), PreviewLeft);
  settings.setValue(QStringLiteral("CharPreviewY"), PreviewTop);
  // Writes the values out now instead of leaving it to a later moment of Qt's choosing.
  settings.sync();
}

// ---- preview --------------------------------------------------------------------------

void TMain::Preview1Click() { SetPreviewVisible(!Preview1->isChecked()); }

void TMain::SetPreviewVisible(bool visible) {
  // setChecked doesn't emit triggered, so this can't call itself through the menu action.
  Preview1->setChecked(visible);
  if (!visible) {
    if (Preview) {
      // close() can clear Preview through PreviewClosed, so the pointer is kept aside; the
      // comparison afterwards clears the member if no report came.
      TPreview* p = Preview;
      p->close();  // reports back through PreviewClosed
      if (Preview == p) Preview = nullptr;
    }
    return;
  }
  if (!Preview) {
    Preview = new TPreview(this);
    connect(Preview, &TPreview::Closed, this, &TMain::PreviewClosed);
  }
  QPoint corner = frameGeometry().topLeft();
  // A stored 0 counts as no position, for each axis by itself, and gives 64 pixels in from the
  // main window's corner: with the corner at (300, 200) that is (364, 264).
  Preview->move(OnNearestScreen(QPoint(PreviewLeft != 0 ? PreviewLeft : corner.x() + 64,
                                       PreviewTop != 0 ? PreviewTop : corner.y() + 64),
                                Preview->frameGeometry().size()));
  Preview->Update(Character);
  Preview->show();
}

// Keeps the last place for SaveSettings and the next opening. deleteLater is needed because this
// runs inside the preview's own signal, and deleting the sender there would destroy it while its
// code is still running.
void TMain::PreviewClosed(int left, int top) {
  PreviewLeft = left;
  PreviewTop = top;
  Preview1->setChecked(false);
  if (Preview) {
    Preview->deleteLater();
    Preview = nullptr;
  }
}

// ---- show and close ------------------------------------------------------------------

void TMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events also come when a hidden window is shown again; the new character and the recovery
  // offer belong to the first one only.
  if (FirstShow) {
    FirstShow = false;
    StartNewCharacter();
    RefreshCharacter();
    StartHistory(true);
    // A copy left by a run that crashed or was killed.
    if (OfferRecoveryOnShow)
      Undo->OfferRecovery(this, [this](const std::string& bytes) {
      // False keeps the copy on disk, as OfferRecovery removes it only after open has succeeded.
      if (!OpenCharacterBytes(bytes, "recovered.tc3")) return false;
      CurrentFile.clear();  // the copy is no file of the player's
      // The restored character stands in no file of the player's, so it must not count as saved.
      Character->ForgetSaved();
      StartHistory(false);
      return true;
    });
  }
}

void TMain::closeEvent(QCloseEvent* event) {
  // The recovery copy goes only once the close is agreed; a refused close leaves the program
  // running with its copy still in place.
  if (FormCloseQuery()) {
    if (Undo) Undo->RemoveRecovery();
    if (Preview) Preview->hide();
    event->accept();
  } else {
    event->ignore();
  }
}

// ---- screenshots ------------------------------------------------------------------------

int TMain::SaveScreenshots(const QString& dir) {
  // Saves one PNG per page and answers 0, or 1 if a file could not be written; a failure doesn't
  // stop the remaining pages.
  QDir().mkpath(dir);
  const TPageId before = CurrentPage();
  int result = 0;
  for (int i = 0; i < PageCount; ++i) {
    ShowPage(TPageId(i));
    // Lets pending layout and paint events of the newly shown page run before it is grabbed.
    QCoreApplication::processEvents();
    QPixmap shot = grab();
    // Numbers start at one and are padded to two digits: index 0 gives page-01.png, index 13
    // page-14.png.
    QString file = QDir(dir).filePath(QStringLiteral("page-%1.png").arg(i + 1, 2, 10, QChar('0')));
    if (!shot.save(file, "PNG")) result = 1;
  }
  // Back to the page shown before, whose entry action runs once more.
  ShowPage(before);
  return result;
}

// ---- random names ---------------------------------------------------------------------------

void TMain::BuildRandomName() { RandomNameText = ToQt(::BuildRandomName()); }

// ---- dice roller ----------------------------------------------------------------------------

void TMain::DiceRoller1Click() {
  // Made once and kept, so the last results are still there next time.
  if (!DiceRolls) DiceRolls = new TDiceRolls(this);
  // show alone would leave an already open window behind the others; raising and activating bring
  // it forward.
  DiceRolls->show();
  DiceRolls->raise();
  DiceRolls->activateWindow();
}
