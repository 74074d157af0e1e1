// Undo and redo over a character's file bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "character/DNDCharacterHistory.h"

namespace {

// A state that differs from `base` in one place, grown or shrunk.
std::string Edit(const std::string& base, std::size_t at, std::size_t erase, const std::string& put) {
  std::string s = base;
  // The clamp turns a place past the end into an append, since replace throws out_of_range for
  // such a position. An erase count that runs past the end needs no clamp, because replace cuts it
  // off itself.
  s.replace(std::min(at, s.size()), erase, put);
  return s;
}

TEST(CharacterHistory, UndoAndRedoGiveBackEveryStateExactly) {
  TCharacterHistory h;
  // One letter repeated makes the place of a change ambiguous. The last case swaps one 'a' at 200
  // for four among other a's, so 993 bytes become 996 and the same result would come from many
  // other places.
  const std::string s0(1000, 'a');
  h.Reset(s0, true);
  struct Case {
    std::size_t at, erase;
    const char* put;
    const char* name;
  };
  // Growing, shrinking, at the start, at the end, in the middle.
  const std::vector<Case> cases{{0, 0, "xyz", "Add level: Fighter"},
                                {1003, 0, "tail", "Buy: Longsword"},
                                {500, 10, "", "Learn feat: Dodge"},
                                {0, 5, "Q", "Roll abilities"},
                                {200, 1, "aaaa", "same bytes nearby"}};
  // states[i] is the text before cases[i] and states[i + 1] the text after it, so undoing step i -
  // 1 must give states[i - 1].
  std::vector<std::string> states{s0};
  for (const Case& c : cases) {
    states.push_back(Edit(states.back(), c.at, c.erase, c.put));
    ASSERT_TRUE(h.Record(states.back(), c.name));
  }
  for (std::size_t i = cases.size(); i > 0; --i) {
    EXPECT_EQ(h.UndoName(), cases[i - 1].name);
    EXPECT_EQ(h.Undo(), states[i - 1]) << "undo to state " << i - 1;
  }
  EXPECT_FALSE(h.CanUndo());
  // Reset was given true, so the opening bytes count as saved and undoing back to them reaches the
  // saved state again.
  EXPECT_TRUE(h.AtSaved());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(h.RedoName(), cases[i].name);
    EXPECT_EQ(h.Redo(), states[i + 1]) << "redo to state " << i + 1;
  }
  EXPECT_FALSE(h.CanRedo());
  EXPECT_FALSE(h.AtSaved());
}

TEST(CharacterHistory, NothingChangedIsNoStep) {
  TCharacterHistory h;
  h.Reset("abc", false);
  EXPECT_FALSE(h.Record("abc", "nothing"));
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.AtSaved()) << "a new character was never saved";
}

TEST(CharacterHistory, SavedStateFollowsUndoAndANewBranch) {
  TCharacterHistory h;
  h.Reset("v0", true);
  h.Record("v1", "one");
  EXPECT_FALSE(h.AtSaved());
  h.Undo();
  EXPECT_TRUE(h.AtSaved()) << "undone back to the opened bytes";
  h.Redo();
  h.MarkSaved();
  h.Undo();
  // The saved mark now lies one redo ahead, at v1. Recording v2 from v0 cuts that redo off, so
  // neither v0 nor v2 can match the saved state afterwards.
  EXPECT_FALSE(h.AtSaved());
  // A new step from v0 drops the saved v1 for good.
  h.Record("v2", "two");
  EXPECT_FALSE(h.CanRedo());
  h.Undo();
  EXPECT_FALSE(h.AtSaved());
  EXPECT_EQ(h.Current(), "v0");
}

// A record joins the previous step when its merge key is the same and neither a save nor
// BreakMerge came between. The states left to undo to are "name:", "name:Aer", "name:Aeri" and
// "name:Aerin", so four undos lead back from "name:Aerin!".
TEST(CharacterHistory, TypingMergesIntoOneStepUntilBrokenOrSaved) {
  TCharacterHistory h;
  h.Reset("name:", true);
  h.Record("name:A", "Typing", "history");
  h.Record("name:Ae", "Typing", "history");
  h.Record("name:Aer", "Typing", "history");
  EXPECT_EQ(h.StepCount(), 1u);
  h.MarkSaved();
  h.Record("name:Aeri", "Typing", "history");  // the save splits the run
  EXPECT_EQ(h.StepCount(), 2u);
  h.BreakMerge();
  h.Record("name:Aerin", "Typing", "history");
  EXPECT_EQ(h.StepCount(), 3u);
  h.Record("name:Aerin!", "Other", "goals");  // another key, another step
  EXPECT_EQ(h.StepCount(), 4u);
  EXPECT_EQ(h.Undo(), "name:Aerin");
  EXPECT_EQ(h.Undo(), "name:Aeri");
  EXPECT_FALSE(h.AtSaved());
  EXPECT_EQ(h.Undo(), "name:Aer");
  EXPECT_TRUE(h.AtSaved());
  EXPECT_EQ(h.Undo(), "name:");
  EXPECT_FALSE(h.CanUndo());
}

TEST(CharacterHistory, BoundedByStepsAndBytesDroppingTheOldest) {
  TCharacterHistory h;
  h.Reset("0", false);
  // Fifty records too many push out the steps from "0" up to "50", which makes "50" the earliest
  // state undo can reach.
  for (std::size_t i = 1; i <= TCharacterHistory::MaxSteps + 50; ++i) h.Record(std::to_string(i), "step");
  EXPECT_EQ(h.StepCount(), TCharacterHistory::MaxSteps);
  while (h.CanUndo()) h.Undo();
  EXPECT_EQ(h.Current(), "50") << "the oldest fifty are gone";

  TCharacterHistory big;
  const std::size_t size = 8u * 1024u * 1024u;
  big.Reset(std::string(size, 'a'), false);
  // Every byte changes from one state to the next, so a step cannot be stored as a small
  // difference. The byte limit has to drop old steps here long before the step limit could, yet
  // one step must remain.
  for (int i = 0; i < 20; ++i) big.Record(std::string(size, static_cast<char>('b' + i)), "all");
  EXPECT_LE(big.StepBytes(), TCharacterHistory::MaxBytes);
  EXPECT_GE(big.StepCount(), 1u);
  EXPECT_LT(big.StepCount(), 20u);
}

TEST(CharacterHistory, ALongRandomRunUndoneToTheStartGivesTheFirstBytes) {
  std::mt19937 rng(7);
  TCharacterHistory h;
  std::string s(3000, '.');
  const std::string first = s;
  // Getting back to the first bytes needs each recorded step kept, so what these 300 turns record
  // has to fit within MaxSteps and MaxBytes.
  h.Reset(s, true);
  for (int i = 0; i < 300; ++i) {
    // The + 1 allows a place right at the end, where the edit appends. Erase and put may both come
    // out empty, and such a turn changes nothing and adds no step.
    const std::size_t at = rng() % (s.size() + 1);
    const std::size_t erase = rng() % 8;
    std::string put(rng() % 8, static_cast<char>('a' + rng() % 26));
    s = Edit(s, at, erase, put);
    h.Record(s, "random");
    if (rng() % 10 == 0) {  // a few undos and redos on the way
      h.Undo();
      // Taking the text from Redo makes the next edit build on what the history gave back, so a
      // wrong byte would carry on into the later steps.
      s = h.Redo();
    }
  }
  EXPECT_EQ(h.Current(), s);
  while (h.CanUndo()) h.Undo();
  EXPECT_EQ(h.Current(), first);
  EXPECT_TRUE(h.AtSaved());
}

}  // namespace
