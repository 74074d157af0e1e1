// The notice routine the requirement checks write through.
#include <gtest/gtest.h>

#include "model/DNDUserInterface.h"
#include "support/RecordingUserInterface.h"

namespace {

TEST(Notice, TitleJoiningAndReset) {
  RecordingUserInterface ui;
  EXPECT_FALSE(ui.Notice().Visible);
  PostNotice("Str 13+");
  PostNotice("Dodge");
  EXPECT_TRUE(ui.Notice().Visible);
  EXPECT_EQ(ui.Notice().Title, "Unmet Requirements");
  EXPECT_EQ(ui.Notice().Text, "Str 13+, Dodge");

  PostNotice();  // hides and clears the title; the text stays until the next notice
  EXPECT_FALSE(ui.Notice().Visible);
  EXPECT_EQ(ui.Notice().Title, "");
  EXPECT_EQ(ui.Notice().Text, "Str 13+, Dodge");

  PostNotice("Cleave");  // a first notice starts a fresh text
  EXPECT_EQ(ui.Notice().Text, "Cleave");
  ASSERT_FALSE(ui.notices.empty());
  EXPECT_EQ(ui.notices.back().Text, "Cleave");
}

}  // namespace
