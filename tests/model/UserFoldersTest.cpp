// Where the program writes and reads: beside itself in a writable build
// tree, in the user's data folder when installed or unwritable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "model/DNDUserFolders.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the length of a scope.
class TEnvironment {
public:
  // A null value unsets the variable, while an empty string sets it to empty; the tests need both.
  TEnvironment(const char* name, const char* value) : Name(name) {
    // Copied into a string before the change, since setenv may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) Old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~TEnvironment() {
    if (Old) ::setenv(Name, Old->c_str(), 1);
    else ::unsetenv(Name);
  }

private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* Name;
  // Without a value the variable was unset before, which is not the same as set but empty; the
  // destructor restores either state.
  std::optional<std::string> Old;
};

class UserFolders : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the path and rely on TearDown to empty it.
    root = fs::temp_directory_path() / ("tamsholt-folders-" + std::to_string(::getpid()));
    fs::create_directories(root);
  }
  void TearDown() override {
    // With an error code remove_all reports trouble instead of throwing, so a failed clean-up does
    // not fail the test.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

}  // namespace

TEST_F(UserFolders, TheUsersDataFolderFollowsXdgDataHome) {
  {
    TEnvironment xdg("XDG_DATA_HOME", "/data/of/user/");
    EXPECT_EQ(XdgDataHome(), "/data/of/user");
  }
  TEnvironment home("HOME", "/home/ann");
  // Unset, empty and relative values all count as no value, and the path is then built from HOME.
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    TEnvironment xdg("XDG_DATA_HOME", unusable);
    EXPECT_EQ(XdgDataHome(), "/home/ann/.local/share") << (unusable ? unusable : "(unset)");
  }
}

TEST_F(UserFolders, AWritableBuildTreeKeepsTheFoldersBesideTheProgram) {
  TEnvironment xdg("XDG_DATA_HOME", (root / "xdg").c_str());
  const fs::path program = root / "build" / "bin";
  // The folder has to exist before the lookup, because a missing one counts as unwritable and
  // would send the files to the user's data folder.
  fs::create_directories(program);
  const TUserFolders folders = FindUserFolders(program.string());
  EXPECT_FALSE(folders.Installed);
  EXPECT_EQ(folders.Data, program.string());
  EXPECT_EQ(folders.Characters(), (program / "characters").string());
  EXPECT_EQ(folders.Sheets(), (program / "charactersheets").string());
  EXPECT_EQ(folders.Help, (program / "tamsholt3e.html").string());
  // The bundled worlds are the user's: looked up once.
  EXPECT_EQ(folders.CampaignFolders(), std::vector<std::string>{(program / "campaigns").string()});
  EXPECT_TRUE(folders.FallbackCampaignFolders().empty());
}

TEST_F(UserFolders, AnInstalledProgramWritesOnlyIntoTheUsersDataFolder) {
  TEnvironment xdg("XDG_DATA_HOME", (root / "xdg").c_str());
  const fs::path prefix = root / "usr";
  fs::create_directories(prefix / "bin");
  // This share folder beside bin is what sets the layout apart from the build tree of the test
  // before.
  fs::create_directories(prefix / "share" / "tamsholt3e" / "campaigns");
  // Writable or not (root installs into a prefix it can write), the tree is not the user's.
  const TUserFolders folders = FindUserFolders((prefix / "bin").string());
  EXPECT_TRUE(folders.Installed);
  EXPECT_EQ(folders.Data, (root / "xdg" / "tamsholt3e").string());
  EXPECT_EQ(folders.Characters(), (root / "xdg" / "tamsholt3e" / "characters").string());
  EXPECT_EQ(folders.Help, (prefix / "share" / "tamsholt3e" / "tamsholt3e.html").string());
  // The order matters: the user's own campaigns come first, the installed ones after them.
  const std::vector<std::string> expected = {(root / "xdg" / "tamsholt3e" / "campaigns").string(),
                                             (prefix / "share" / "tamsholt3e" / "campaigns").string()};
  EXPECT_EQ(folders.CampaignFolders(), expected);

  // The test never makes the xdg folder itself, so the missing parents have to be created along
  // with the three subfolders.
  EXPECT_TRUE(MakeUserFolders(folders));
  for (const char* sub : {"campaigns", "characters", "charactersheets"})
    EXPECT_TRUE(fs::is_directory(root / "xdg" / "tamsholt3e" / sub)) << sub;
  EXPECT_FALSE(fs::exists(prefix / "bin" / "characters"));
}

TEST_F(UserFolders, AProgramFolderThatCannotBeWrittenSendsTheFilesToTheUser) {
  TEnvironment xdg("XDG_DATA_HOME", (root / "xdg").c_str());
  // A folder that is not there cannot be written by anyone, root included.
  const fs::path gone = root / "gone" / "bin";
  EXPECT_FALSE(FolderIsWritable(gone.string()));
  const TUserFolders folders = FindUserFolders(gone.string());
  // Installed stays false even though Data is the user's folder, so Data alone does not tell which
  // case applied.
  EXPECT_FALSE(folders.Installed);
  EXPECT_EQ(folders.Data, (root / "xdg" / "tamsholt3e").string());
  // The worlds beside the program are still read.
  const std::vector<std::string> expected = {(root / "xdg" / "tamsholt3e" / "campaigns").string(),
                                             (gone / "campaigns").string()};
  EXPECT_EQ(folders.CampaignFolders(), expected);
  EXPECT_TRUE(FolderIsWritable(root.string()));
  // Root ignores permission bits, so for root the folder would still be writable and the check
  // would fail.
  if (::geteuid() != 0) {
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(FolderIsWritable(root.string()));
    // Write permission must be back before TearDown, which could not delete what lies in the
    // folder without it.
    fs::permissions(root, fs::perms::owner_all);
  }
}

TEST_F(UserFolders, UserFoldersThatCannotBeMadeAreReported) {
  TUserFolders folders;
  // A plain file in the place of a parent folder stops the creation for every user, root included,
  // so no permission bits are needed here.
  const fs::path file = root / "a-file";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  folders.Data = (file / "tamsholt3e").string();
  EXPECT_FALSE(MakeUserFolders(folders));
}
