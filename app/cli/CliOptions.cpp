#include "app/cli/CliCommands.h"

bool ParseCliOptions(const CliArgs& args, std::size_t first, bool allowOutput, bool allowCampaigns,
                     CliOptions& options, std::string& error) {
  options.Campaigns = ExecutableDir() + "/campaigns";
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "-o" && allowOutput) || (a == "--campaigns" && allowCampaigns)) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      if (a == "-o")
        options.Output = args[++i];
      else
        options.Campaigns = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else if (options.Input.empty()) {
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
