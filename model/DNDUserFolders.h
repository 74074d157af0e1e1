#pragma once
// Where the program and the tool read and write their files. Run from a
// folder it can write that is no installed tree (the build tree), the program
// keeps campaigns/, characters/ and charactersheets/ beside itself. Installed
// (PREFIX/bin beside PREFIX/share/tamsholt3e), or from a folder it cannot
// write, it writes only under $XDG_DATA_HOME/tamsholt3e/ and reads the
// bundled worlds from PREFIX/share/tamsholt3e/campaigns/.
#include <string>
#include <vector>

struct TUserFolders {
  bool Installed = false;
  std::string Data;     // holds campaigns/, characters/ and charactersheets/ that are written
  std::string Bundled;  // the bundled worlds, read only (may equal Campaigns())
  std::string Help;     // the user guide tamsholt3e.html

  std::string Campaigns() const { return Data + "/campaigns"; }
  std::string Characters() const { return Data + "/characters"; }
  std::string Sheets() const { return Data + "/charactersheets"; }
  // Folders a world is looked up in, the user's first; no folder twice.
  std::vector<std::string> CampaignFolders() const;
  // The bundled worlds when they are not the user's folder, else none.
  std::vector<std::string> FallbackCampaignFolders() const;
};

// The folders for a program whose executable lies in `programFolder`.
TUserFolders FindUserFolders(const std::string& programFolder);

// $XDG_DATA_HOME, or $HOME/.local/share when it is unset or not absolute.
std::string XdgDataHome();

// True when the user may create files in `folder` (false on a read-only
// mount even for root).
bool FolderIsWritable(const std::string& folder);

// Makes campaigns/, characters/ and charactersheets/ under Data; false when
// one of them cannot be made.
bool MakeUserFolders(const TUserFolders& folders);
