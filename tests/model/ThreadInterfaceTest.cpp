// The interface of one thread: what the core says on a worker is kept there,
// in order, and reaches the program's interface only when passed on.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "model/DNDUserInterface.h"
#include "support/RecordingUserInterface.h"

namespace {

// Tells errors from messages.
class TSaidInterface : public RecordingUserInterface {
public:
  // Kept apart from messages so that the test can tell which kind PassOn delivered for each entry.
  void ShowError(const std::string& text) override { errors.push_back(text); }
  std::vector<std::string> errors;
};

TEST(ThreadInterface, AWorkersMessagesAreKeptAndTheProgramsInterfaceIsUntouched) {
  TSaidInterface program;
  // Gives this thread's panel a text before the worker starts. The worker must neither see it nor
  // replace it, and the count taken next is the mark for later comparisons.
  PostNotice("Dodge");
  const std::size_t noticesBefore = program.notices.size();
  TDeferredInterface kept;
  // The two promises fix the order: the worker opens its scope, this thread looks at its own
  // interface, and only then does the worker speak.
  std::promise<void> speaking, spoken;
  std::thread worker([&] {
    // The scope acts on the thread that makes it, so it has to be made inside the worker.
    const TThreadInterfaceScope scope(kept);
    EXPECT_EQ(&UserInterface(), &kept);
    EXPECT_FALSE(NoticeState().Visible);  // the thread's own panel starts empty
    speaking.set_value();
    spoken.get_future().wait();
    UserInterface().ShowError("Not a valid World file.");
    UserInterface().ShowMessage("The campaign is loaded.");
    PostNotice("Cleave");
    // Nobody is asked on a worker. The question is only recorded, and the answer is Cancel where
    // the kind offers it and No otherwise.
    EXPECT_EQ(UserInterface().Ask("Save the character?", TQuestionKind::ConfirmYesNoCancel), TAnswer::Cancel);
    EXPECT_EQ(UserInterface().Ask("Replace it?", TQuestionKind::ConfirmYesNo), TAnswer::No);
  });
  speaking.get_future().wait();
  // While the worker has its own, this thread keeps the program's.
  EXPECT_EQ(&UserInterface(), &program);
  spoken.set_value();
  // The join must come before kept is read, because nothing else orders the worker's writes
  // against the checks below.
  worker.join();

  EXPECT_TRUE(program.messages.empty());
  EXPECT_TRUE(program.errors.empty());
  EXPECT_TRUE(program.questions.empty());
  EXPECT_EQ(program.notices.size(), noticesBefore);
  EXPECT_EQ(NoticeState().Text, "Dodge");
  ASSERT_EQ(kept.Said.size(), 2u);
  EXPECT_TRUE(kept.Said[0].Error);
  EXPECT_EQ(kept.Said[0].Text, "Not a valid World file.");
  EXPECT_FALSE(kept.Said[1].Error);
  EXPECT_EQ(kept.Said[1].Text, "The campaign is loaded.");
  EXPECT_EQ(kept.Questions, (std::vector<std::string>{"Save the character?", "Replace it?"}));
  EXPECT_TRUE(kept.Notice.Visible);
  EXPECT_EQ(kept.Notice.Text, "Cleave");

  // Errors and messages go out by their own calls; the kept notice "Cleave" stays behind, so the
  // notice count does not move.
  kept.PassOn(UserInterface());
  EXPECT_EQ(program.errors, std::vector<std::string>{"Not a valid World file."});
  EXPECT_EQ(program.messages, std::vector<std::string>{"The campaign is loaded."});
  EXPECT_EQ(program.notices.size(), noticesBefore);
}

TEST(ThreadInterface, ScopesNestAndEndWithTheProgramsInterfaceBack) {
  RecordingUserInterface program;
  std::thread worker([&] {
    TDeferredInterface outer, inner;
    {
      const TThreadInterfaceScope a(outer);
      {
        // Ending this scope must bring back outer, not the program's interface, which the next
        // message shows by landing in outer.
        const TThreadInterfaceScope b(inner);
        UserInterface().ShowMessage("inner");
      }
      UserInterface().ShowMessage("outer");
    }
    EXPECT_EQ(&UserInterface(), &program);
    ASSERT_EQ(inner.Said.size(), 1u);
    EXPECT_EQ(inner.Said[0].Text, "inner");
    ASSERT_EQ(outer.Said.size(), 1u);
    EXPECT_EQ(outer.Said[0].Text, "outer");
  });
  worker.join();
  EXPECT_TRUE(program.messages.empty());
}

}  // namespace
