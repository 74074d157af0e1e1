#pragma once
// A page of the main window's wizard. Each page is its own widget; the frame
// tells it when to show the character and when it is entered, and the page
// reaches the frame only through TPageHost.
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class TCharacter;
class TTrainedClass;
class TWizardPage;

// The wizard's pages, in navigation order.
enum class TPageId {
  Base, Abilities, Skills, Feats, Speech, Class, Shop, Equip,
  Magic, Spells,
  Appearance, History, Goals, Finished
};
inline constexpr int WizardPageCount = static_cast<int>(TPageId::Finished) + 1;
// The size every page is laid out for: the smallest, and the default.
inline constexpr int PageWidth = 517;
inline constexpr int PageHeight = 377;

// What the frame offers its pages.
class TPageHost {
public:
  virtual ~TPageHost() = default;
  virtual TCharacter& PageCharacter() = 0;
  // The class the "Multiclass:" selector configures; none without classes.
  virtual TTrainedClass* CurrentClass() = 0;
  // The one refresh routine. While a TRefreshDeferral holds it, a refresh
  // only is noted, and runs once when the last deferral ends.
  virtual void RefreshCharacter() = 0;
  // While the pages are being filled or a deferral holds the refresh: a
  // control's signal then comes from the program, not from the player.
  virtual bool Updating() const = 0;
  // Rebuilds the class selector (and with it the configured class and the
  // alignments) after classes were added or removed.
  virtual void RefreshClassSelector() = 0;
  // The status panel under the pages, for the mouse-over texts.
  virtual void ShowStatus(const QString& text) = 0;
  virtual QWidget* DialogParent() = 0;
  virtual void ShowPage(TPageId page) = 0;
  // Another page, for the few actions that cross pages.
  virtual TWizardPage* Page(TPageId page) = 0;
  // Runs a command; a rules error is shown as a message instead of ending
  // the program.
  virtual void RunGuarded(const std::function<void()>& command) = 0;

protected:
  // For RefreshCharacter: true, with the refresh noted, while a deferral
  // holds it.
  bool RefreshHeld() {
    if (RefreshHolds == 0) return false;
    RefreshWanted = true;
    return true;
  }
  bool RefreshHolding() const { return RefreshHolds > 0; }

private:
  friend class TRefreshDeferral;
  int RefreshHolds = 0;
  bool RefreshWanted = false;
};

// Holds the host's refresh for the length of a scope, as QSignalBlocker holds
// signals: the refreshes asked for meanwhile become one, at the end of the
// outermost deferral. A scope left by an exception refreshes nothing; whoever
// handles the error shows the character again.
class TRefreshDeferral {
public:
  explicit TRefreshDeferral(TPageHost& host);
  ~TRefreshDeferral();
  TRefreshDeferral(const TRefreshDeferral&) = delete;
  TRefreshDeferral& operator=(const TRefreshDeferral&) = delete;

  // Ends the hold before the scope does, with its refresh.
  void Release();

private:
  void End(bool refresh);
  TPageHost* Host;
  int Exceptions;
};

class TWizardPage : public QWidget {
  Q_OBJECT

public:
  // `title` is the bold heading at the page's top left; empty for none.
  TWizardPage(TPageHost& host, const QString& title, QWidget* parent = nullptr);

  // Every refresh: show the character's values. Runs while Updating().
  virtual void ShowCharacter() {}
  // The page's entry action, each time it is shown.
  virtual void EnterPage() {}
  // The page's part of starting a new character, after the character was reset.
  virtual void NewCharacter() {}
  // After a character file was opened.
  virtual void CharacterOpened() {}
  // After a world was loaded or changed in the customizer.
  virtual void WorldLoaded() {}
  // After the class selector was rebuilt (classes added or removed).
  virtual void ClassListChanged() {}
  // After the configured class changed: rebind the class's lists.
  virtual void ConfiguredClassChanged() {}
  // The booklet: entries of other groups are drawn grey.
  virtual void GroupChanged(int /*group*/) {}
  // Before the character is saved or exported: hand the page's texts over.
  virtual void StoreToCharacter() {}

  QLabel* Title = nullptr;

protected:
  TCharacter& Char() { return Host.PageCharacter(); }
  TPageHost& Host;
};

class TAnchors;
// How a page's children follow a larger window (ui/kit/Anchors.h); a child
// not anchored keeps its place at the top left.
TAnchors& PageAnchors(QWidget* page);

// Shared by the pages: a label at a fixed place, bold for headings.
QLabel* MakePageLabel(QWidget* parent, const QString& text, int x, int y, int w, int h,
                      bool bold = false);

class QPlainTextEdit;
class QToolButton;
// A die button for the random choices, 23 x 22.
QToolButton* MakeDiceButton(QWidget* parent, int x, int y, const QString& hint);
// The large text box of the role-play pages, 505 x 345; it takes the room of
// a larger window.
QPlainTextEdit* MakeMemo(QWidget* parent, int x, int y, const QString& hint);

// The boxes hold plain line feeds; the character file keeps CR LF.
std::string BoxToText(const QPlainTextEdit* box);
void TextToBox(const std::string& text, QPlainTextEdit* box);
