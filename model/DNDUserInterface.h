#pragma once
// The one way the core reaches the user: the notice panel, message boxes and
// questions. The window layer installs its own implementation; tests install a
// recorder. Without one, the console implementation answers (used by the CLI).
#include <string>

enum class TQuestionKind {
  WarningOkCancel,     // destructive resets
  ConfirmOkCancel,     // the wielding and prestige questions
  ConfirmYesNoCancel,  // save and overwrite questions
  ConfirmYesNo,
};

enum class TAnswer { Ok, Cancel, Yes, No };

// State of the notice panel; the rule that fills it lives in PostNotice.
struct TNoticeState {
  std::string Title;
  std::string Text;
  bool Visible = false;
};

class TUserInterface {
public:
  virtual ~TUserInterface() = default;
  // The notice panel changed; show `state`.
  virtual void NoticeChanged(const TNoticeState& state) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  // A failure, such as a file refused or not written; shown as an error
  // where the interface can tell the two apart.
  virtual void ShowError(const std::string& text) { ShowMessage(text); }
  virtual TAnswer Ask(const std::string& text, TQuestionKind kind) = 0;
};

// Writes messages to standard error and answers every question with its
// cautious choice (Cancel, or No where there is no Cancel).
class TConsoleUserInterface : public TUserInterface {
public:
  void NoticeChanged(const TNoticeState& state) override;
  void ShowMessage(const std::string& text) override;
  TAnswer Ask(const std::string& text, TQuestionKind kind) override;
};

TUserInterface& UserInterface();
// nullptr puts the console implementation back.
void SetUserInterface(TUserInterface* ui);

// The notice routine: an empty text resets the panel; a text is appended to
// the panel under the title "Unmet Requirements", joined by ", ".
void PostNotice(const std::string& text = std::string());
const TNoticeState& NoticeState();
// A notice's text as one line under the panel's title ("Unmet Requirements: Dodge").
std::string NoticeLine(const std::string& text);

// Stands in for the window while the core acts on the player's behalf (the
// requirement checks, the character builder): notices and messages are
// collected, every question is answered as a player going on would (Ok,
// else Yes), and at the end the notice panel shows again what it showed
// before and the previous interface is back.
class TCollectingInterface : public TUserInterface {
public:
  TCollectingInterface();
  ~TCollectingInterface() override;
  TCollectingInterface(const TCollectingInterface&) = delete;
  TCollectingInterface& operator=(const TCollectingInterface&) = delete;
  void NoticeChanged(const TNoticeState& state) override;
  void ShowMessage(const std::string& text) override;
  TAnswer Ask(const std::string& text, TQuestionKind kind) override;

  std::string Notice;
  std::string Message;

private:
  TUserInterface* Previous;
  TNoticeState Saved;
};
