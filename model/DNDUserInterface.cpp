/*
 * Routes messages, questions and notices from the core to whichever interface is installed.
 * PostNotice alone changes the one shared notice state and then passes it to the current
 * interface. A collecting interface installs itself while it lives and restores the earlier one at
 * its end, so nested ones must end in reverse order. The pointers are not owned, and nothing here
 * locks the shared state.
 */
#include "model/DNDUserInterface.h"

#include <cstdio>

namespace {
TConsoleUserInterface consoleInterface;
TUserInterface* currentInterface = &consoleInterface;
TNoticeState notice;
const char* const NoticeTitle = "Unmet Requirements";
}  // namespace

void TConsoleUserInterface::NoticeChanged(const TNoticeState& state) {
  if (state.Visible && !state.Text.empty())
    std::fprintf(stderr, "%s: %s\n", state.Title.c_str(), state.Text.c_str());
}

void TConsoleUserInterface::ShowMessage(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

TAnswer TConsoleUserInterface::Ask(const std::string& text, TQuestionKind kind) {
  std::fprintf(stderr, "%s\n", text.c_str());
  return kind == TQuestionKind::ConfirmYesNo ? TAnswer::No : TAnswer::Cancel;
}

TUserInterface& UserInterface() { return *currentInterface; }

void SetUserInterface(TUserInterface* ui) {
  currentInterface = ui ? ui : &consoleInterface;
}

void PostNotice(const std::string& text) {
  if (text.empty()) {
    notice.Title.clear();
    notice.Visible = false;  // the text stays until the next first notice
  } else {
    // An empty title marks the start of a new notice, so old text is dropped here; posting Dodge
    // and then Mobility gives "Dodge, Mobility".
    if (notice.Title.empty()) {
      notice.Title = NoticeTitle;
      notice.Text.clear();
    }
    if (!notice.Text.empty()) notice.Text += ", ";
    notice.Text += text;
    notice.Visible = true;
  }
  currentInterface->NoticeChanged(notice);
}

const TNoticeState& NoticeState() { return notice; }

std::string NoticeLine(const std::string& text) {
  return text.empty() ? std::string(NoticeTitle) : std::string(NoticeTitle) + ": " + text;
}

TCollectingInterface::TCollectingInterface() : Previous(&UserInterface()), Saved(NoticeState()) {
  SetUserInterface(this);
}

TCollectingInterface::~TCollectingInterface() {
  // The panel shows again what it showed before, without telling the window.
  PostNotice();
  // The title was just cleared, so the saved text replaces what was collected instead of being
  // appended. The collector must still be installed at this point to receive the calls.
  if (Saved.Visible) PostNotice(Saved.Text);
  SetUserInterface(Previous);
}

void TCollectingInterface::NoticeChanged(const TNoticeState& state) {
  Notice = state.Visible ? state.Text : std::string();
}

void TCollectingInterface::ShowMessage(const std::string& text) { Message = text; }

TAnswer TCollectingInterface::Ask(const std::string&, TQuestionKind kind) {
  return kind == TQuestionKind::ConfirmOkCancel || kind == TQuestionKind::WarningOkCancel ? TAnswer::Ok
                                                                                          : TAnswer::Yes;
}
