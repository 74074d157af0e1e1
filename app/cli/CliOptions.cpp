/*
 * Shared argument handling for the command groups: it turns a verb's arguments into CliOptions,
 * tests that an input can be read, and words the errors and usage text. ParseCliOptions leaves the
 * input path unopened, so a caller runs CheckInputFile on it afterwards. Both return false with a
 * reason in `error` and print nothing, leaving the caller to add its own prefix and choose the
 * exit status. UnknownWord gives wrong options, verbs and names one common wording.
 */
#include "app/cli/CliCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "character/CharacterJson.h"
#include "model/DNDUserFolders.h"

bool ParseCliOptions(const CliArgs& args, std::size_t first, bool allowOutput, bool allowCampaigns,
                     CliOptions& options, std::string& error, bool allowMissing) {
  // The defaults go in before the loop so that a "--campaigns" found later replaces them.
  const TUserFolders folders = FindUserFolders(ExecutableDir());
  options.Campaigns = folders.Campaigns();
  options.FallbackCampaigns = folders.FallbackCampaignFolders();
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "-o" && allowOutput) || (a == "--campaigns" && allowCampaigns)) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      if (a == "-o")
        options.Output = args[++i];
      else {
        options.Campaigns = args[++i];
        // A folder named by the user stands alone: with the fallbacks kept, a world absent from
        // DIR could be taken from the bundled ones.
        options.FallbackCampaigns.clear();
      }
    } else if (a == "--allow-missing" && allowMissing) {
      options.AllowMissing = true;
    } else if (!a.empty() && a[0] == '-') {
      // The suggestion is drawn from the options this verb accepts, so it never proposes one that
      // would be refused next.
      std::vector<std::string> known;
      if (allowOutput) known.push_back("-o");
      if (allowCampaigns) known.push_back("--campaigns");
      if (allowMissing) known.push_back("--allow-missing");
      error = UnknownWord("option", a, known);
      return false;
    } else if (options.Input.empty()) {
      // An empty argument also lands here and leaves Input empty, so it ends as "no input given"
      // below.
      options.Input = a;
    } else {
      error = "more than one input (" + options.Input + ", " + a + ")";
      return false;
    }
  }
  if (options.Input.empty()) {
    error = "no input given";
    return false;
  }
  return true;
}

bool CheckInputFile(const std::string& path, std::string& error) {
  struct stat st {};
  std::string why;
  if (::stat(path.c_str(), &st) != 0) {
    // ENOTDIR means that a part of the path before the last is itself a file, as in "a.tw3/b"; to
    // the user that is a missing file too.
    why = errno == ENOENT || errno == ENOTDIR ? "no such file" : std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = "is a folder, not a file";
  } else if (S_ISFIFO(st.st_mode)) {
    why = "is a named pipe, not a file";
  } else if (S_ISSOCK(st.st_mode)) {
    why = "is a socket, not a file";
  } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    why = "is a device, not a file";
  } else {
    // Opening is the real test of permission. O_NONBLOCK keeps the call from waiting for a writer
    // should the path have become a pipe since stat looked at it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
      why = errno == EACCES ? "permission denied" : std::strerror(errno);
    } else {
      ::close(fd);
      return true;
    }
  }
  error = "cannot read " + path + ": " + why;
  return false;
}

std::string UnknownWord(const char* what, const std::string& word, const std::vector<std::string>& known) {
  std::string text = std::string("unknown ") + what + " \"" + word + "\"";
  const std::vector<std::string> close = ClosestNames(word, known);
  if (!close.empty()) text += "; did you mean \"" + close[0] + "\"?";
  return text;
}

bool AsksForHelp(const CliArgs& args, std::size_t first) {
  for (std::size_t i = first; i < args.size(); ++i)
    if (args[i] == "--help" || args[i] == "-h") return true;
  return false;
}

bool IsVerb(const std::vector<TVerbUsage>& verbs, const std::string& word) {
  for (const TVerbUsage& usage : verbs)
    if (usage.Verb == word) return true;
  return false;
}

void PrintVerbUsage(std::FILE* out, const std::vector<TVerbUsage>& verbs, const std::string& verb,
                    const char* footer) {
  // An empty or unknown verb makes `known` false, so the filter below lets every line through.
  const bool known = IsVerb(verbs, verb);
  bool first = true;
  for (const TVerbUsage& usage : verbs) {
    if (known && usage.Verb != verb) continue;
    // The seven spaces are as wide as "usage: ", which lines up the following verbs under the
    // first.
    std::fprintf(out, "%s%s\n", first ? "usage: " : "       ", usage.Line.c_str());
    first = false;
  }
  std::fputs(footer, out);
}
