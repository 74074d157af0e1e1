/*
 * Decides where the program keeps and finds its files, from the folder its executable lies in.
 * FindUserFolders first tests for an installed tree, then for a writable program folder, and
 * otherwise falls back to the XDG data folder. The campaign lists are derived from that result,
 * and MakeUserFolders creates the folders to be written.
 */
#include "model/DNDUserFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string Normal(const fs::path& path) { return path.lexically_normal().string(); }

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}
}  // namespace

std::string XdgDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return WithoutTrailingSlash(xdg);
  const char* home = std::getenv("HOME");
  return WithoutTrailingSlash(std::string(home && home[0] ? home : "/") + "/.local/share");
}

bool FolderIsWritable(const std::string& folder) {
  return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

TUserFolders FindUserFolders(const std::string& programFolder) {
  TUserFolders folders;
  const fs::path program = fs::path(programFolder.empty() ? std::string(".") : programFolder);
  const fs::path share = program.parent_path() / "share" / "tamsholt3e";
  // Both tests must hold: /opt/bin counts as installed only when /opt/share/tamsholt3e is a
  // folder, so a build folder that happens to be called bin does not.
  folders.Installed = program.filename() == "bin" && IsFolder(share);
  if (!folders.Installed && FolderIsWritable(program.string())) {
    folders.Data = Normal(program);
    folders.Bundled = Normal(program / "campaigns");
    folders.Help = Normal(program / "tamsholt3e.html");
    return folders;
  }
  folders.Data = XdgDataHome() + "/tamsholt3e";
  if (folders.Installed) {
    folders.Bundled = Normal(share / "campaigns");
    folders.Help = Normal(share / "tamsholt3e.html");
  } else {
    folders.Bundled = Normal(program / "campaigns");
    folders.Help = Normal(program / "tamsholt3e.html");
  }
  return folders;
}

std::vector<std::string> TUserFolders::CampaignFolders() const {
  std::vector<std::string> list{Campaigns()};
  for (const std::string& folder : FallbackCampaignFolders()) list.push_back(folder);
  return list;
}

std::vector<std::string> TUserFolders::FallbackCampaignFolders() const {
  // The paths are normalised before comparing, so two spellings of one folder do not list its
  // worlds twice.
  if (Bundled.empty() || Normal(Bundled) == Normal(Campaigns())) return {};
  return {Bundled};
}

bool MakeUserFolders(const TUserFolders& folders) {
  bool ok = true;
  for (const std::string& folder : {folders.Campaigns(), folders.Characters(), folders.Sheets()}) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The result is judged by whether the folder is there, so one that already existed counts as
    // made; after a failure the remaining folders are still tried.
    ok = ok && IsFolder(folder);
  }
  return ok;
}
