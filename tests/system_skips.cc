#include "tests/system_skips.h"

#include "tests/process_runner.h"

namespace irtl::e2e {

std::string whyCaseCannotHold(const Case& c, const Programs& programs) {
  if (c.needsPictures && !programs.pictures) return "they are built without pictures";
  if (c.needsPacks && !programs.packs) return "they are built without ZIP packs";
  if (c.needsNoPictures && programs.pictures) return "they draw pictures";
  if (c.needsNoPacks && programs.packs) return "they read ZIP packs";
  std::string_view system = programs.system;
  if (!isWindows(system)) return c.windowsOnly.empty() ? "" : "Windows only: " + c.windowsOnly;
  if (!c.notOnWindows.empty()) return c.notOnWindows;
  if (system == "wine" && !c.notUnderWine.empty()) return "under Wine, " + c.notUnderWine;
  if (c.asNobody) return "it runs the program as the user nobody, of POSIX's users";
  if (c.killedBy != 0 || (c.meanwhile && c.meanwhile->signal != 0)) {
    return "it sends the program a POSIX signal";
  }
  if (c.fileSizeLimit != 0)
    return "it sets a file-size limit (RLIMIT_FSIZE), which Windows has not";
  for (const SetupStep& step : c.setup) {
    switch (step.kind) {
      case SetupStep::kFifo:
      case SetupStep::kFedFifo:
        return "it makes a FIFO, which Windows has not";
      case SetupStep::kLink:
        return "it makes a symbolic link, which needs a privilege on Windows";
      case SetupStep::kMode:
        return "it sets POSIX permission bits";
      default:
        break;
    }
  }
  return {};
}

std::string whyRunCannotHold(const RunLine& run, std::string_view system) {
  if (!isWindows(system)) return {};
  for (size_t i = 1; i < run.argv.size(); ++i) {
    std::string_view argument = run.argv[i];
    if (argument.starts_with("/dev/") || argument.starts_with("/proc/")) {
      return "it names " + std::string(argument) + ", a device file of POSIX";
    }
  }
  return {};
}

std::string whyTargetCannotHold(StdoutTarget target, std::string_view system) {
  if (isWindows(system) && target == StdoutTarget::kFull) return "Windows has no /dev/full";
  return {};
}

}  // namespace irtl::e2e
