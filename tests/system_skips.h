// The cases that cannot hold for the programs the runner runs, and why: programs built without
// what a case needs (needs: pictures, packs) or with what it needs them to be built without
// (needs: no-pictures, no-packs); and for the programs of another system than POSIX (Windows,
// run under Wine by a cross build's tests), what the runner makes or does that has no meaning
// there, and what a case says of itself (not-on-windows:). Such a case is skipped with its
// reason, never passed. What Wine lacks is told by not-under-wine:, and a case for Windows alone
// (its device names) by windows-only:.
#pragma once

#include <string>
#include <string_view>

#include "tests/case_file.h"

namespace irtl::e2e {

// The programs the cases run: their system (programSystem(), tests/process_runner.h), and
// whether they draw pictures and read ZIP packs.
struct Programs {
  std::string_view system = "posix";
  bool pictures = true;
  bool packs = true;
};

// Why the case cannot hold for `programs`; empty when it can.
std::string whyCaseCannotHold(const Case& c, const Programs& programs);
// Why one run line of it cannot (it names a POSIX device file, such as /dev/stdin).
std::string whyRunCannotHold(const RunLine& run, std::string_view system);
// Why a standard output target cannot (/dev/full).
std::string whyTargetCannotHold(StdoutTarget target, std::string_view system);

}  // namespace irtl::e2e
