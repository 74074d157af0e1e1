// A world read on a thread of its own, with that thread's own interface, and
// then swapped into the program's world, as the window's start does: the
// same world as one read directly, and the same refusal, said the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "WorldTestSupport.h"
#include "model/DNDUserInterface.h"
#include "support/RecordingUserInterface.h"

namespace {

struct TRead {
  bool Loaded = false;
  std::vector<std::string> Said;  // errors and messages, in order
  std::string FileName;
  std::string Bytes;  // the world's file bytes afterwards
};

TRead Direct(const std::string& path, TWorld& world) {
  RecordingUserInterface ui;
  TRead read;
  read.Loaded = world.LoadFromFile(path);
  read.Said = ui.messages;
  read.FileName = world.FileName;
  read.Bytes = WorldBytes(world);
  return read;
}

// Read on a worker into a world of its own; what it said passed on here.
TRead Preloaded(const std::string& path, TWorld& world) {
  RecordingUserInterface ui;
  TWorld own;
  own.CurrentGroup = world.CurrentGroup;
  TDeferredInterface kept;
  bool loaded = false;
  std::thread worker([&] {
    const TThreadInterfaceScope scope(kept);
    loaded = own.LoadFromFile(path);
  });
  worker.join();
  EXPECT_TRUE(ui.messages.empty()) << "said on the worker: " << ui.messages.front();
  kept.PassOn(UserInterface());
  if (loaded) world.SwapContents(own);
  TRead read;
  read.Loaded = loaded;
  read.Said = ui.messages;
  read.FileName = world.FileName;
  read.Bytes = WorldBytes(world);
  return read;
}

class PreloadedWorld : public ::testing::Test {
protected:
  void SetUp() override {
    TWorld small;
    small.CampaignName = "Shelf";
    small.ResourceGroups = {"Shelf Book"};
    small.FindOrCreateRace("Shelf Elf")->SetDescription("Tall");
    small.FindOrCreateClass("Shelf Warden");
    small.FindOrCreateFeat("Reach");
    good = dir.File("shelf.tw3");
    ASSERT_TRUE(small.SaveToFile(good));
    const std::string bytes = ReadBytes(good);
    damaged = dir.File("damaged.tw3");
    WriteBytes(damaged, bytes.substr(0, bytes.size() - 5));
    notAWorld = dir.File("notes.tw3");
    WriteBytes(notAWorld, "shopping list\n");
    core = std::string(TEST_BIN_DIR) + "/campaigns/corerules.tw3";
  }

  // Both ways from the same world before: `before` loaded first (or none).
  void ExpectTheSame(const std::string& path, const std::string& before) {
    SCOPED_TRACE(path);
    TWorld a, b;
    if (!before.empty()) {
      RecordingUserInterface quiet;
      ASSERT_TRUE(a.LoadFromFile(before));
      ASSERT_TRUE(b.LoadFromFile(before));
    }
    const TRead direct = Direct(path, a);
    const TRead preloaded = Preloaded(path, b);
    EXPECT_EQ(preloaded.Loaded, direct.Loaded);
    EXPECT_EQ(preloaded.Said, direct.Said);
    EXPECT_EQ(preloaded.FileName, direct.FileName);
    EXPECT_TRUE(preloaded.Bytes == direct.Bytes);
    lastDirect = direct;
  }

  TempDir dir;
  std::string good, damaged, notAWorld, core;
  TRead lastDirect;
};

TEST_F(PreloadedWorld, AGoodWorldEqualsOneReadDirectly) {
  ExpectTheSame(good, "");
  EXPECT_TRUE(lastDirect.Loaded);
  EXPECT_TRUE(lastDirect.Said.empty());
  EXPECT_EQ(lastDirect.FileName, good);
  if (!std::filesystem::exists(core)) GTEST_SKIP() << "the core rules world is not built";
  ExpectTheSame(core, good);
  EXPECT_TRUE(lastDirect.Loaded);
}

TEST_F(PreloadedWorld, ARefusedFileIsRefusedTheSameWayAndChangesNothing) {
  for (const std::string& path : {damaged, notAWorld, dir.File("gone.tw3")}) {
    ExpectTheSame(path, good);
    EXPECT_FALSE(lastDirect.Loaded);
    ASSERT_EQ(lastDirect.Said.size(), 1u);
    EXPECT_EQ(lastDirect.FileName, good);  // still the world before
  }
  ExpectTheSame(damaged, "");
  EXPECT_NE(lastDirect.Said.at(0).find("damaged or truncated"), std::string::npos) << lastDirect.Said.at(0);
}

}  // namespace
