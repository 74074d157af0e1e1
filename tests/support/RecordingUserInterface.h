#pragma once
// Test stand-in for the windows: records what the core showed and answers
// questions from a queue (Cancel when the queue is empty).
#include <deque>
#include <string>
#include <vector>

#include "model/DNDUserInterface.h"

class RecordingUserInterface : public TUserInterface {
public:
  RecordingUserInterface() { SetUserInterface(this); PostNotice(); }
  ~RecordingUserInterface() override { SetUserInterface(nullptr); }

  void NoticeChanged(const TNoticeState& state) override { notices.push_back(state); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  TAnswer Ask(const std::string& text, TQuestionKind kind) override {
    questions.push_back(text);
    kinds.push_back(kind);
    if (answers.empty()) return TAnswer::Cancel;
    TAnswer a = answers.front();
    answers.pop_front();
    return a;
  }

  // What the panel shows now (title empty when hidden).
  const TNoticeState& Notice() const { return NoticeState(); }

  std::vector<TNoticeState> notices;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<TQuestionKind> kinds;
  std::deque<TAnswer> answers;
};
