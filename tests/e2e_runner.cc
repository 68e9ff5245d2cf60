// End-to-end runner: every *.case file under the case directory is one test. A case names a
// program and its arguments, the files to make before the run, and the exact bytes the run must
// leave behind (exit code, standard output, standard error, files). The program runs as a real
// process in a fresh temporary directory. tests/e2e/README.md describes the case format; this
// file makes the tests and takes each case through its runs.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/case_file.h"
#include "tests/case_setup.h"
#include "tests/process_runner.h"
#include "tests/run_check.h"
#include "tests/run_directory.h"
#include "tests/system_skips.h"

namespace irtl::e2e {
namespace {

namespace fs = std::filesystem;

// A program built with AddressSanitizer reserves far more address space than any limit a
// case sets, so such cases are skipped there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

void runOnce(const Case& c, const RunLine& run, std::optional<Account> account, StdoutTarget target,
             const Place& place) {
  RunDirectory dir(place.runParent);
  if (dir.path().empty()) FAIL() << "cannot make a temporary directory";
  std::string error = prepare(c, dir.path(), account);
  if (!error.empty()) FAIL() << error;
  Command command;
  error = commandFor(run.argv, place.programDir, command);
  if (!error.empty()) FAIL() << error;

  During during;
  during.fileSizeLimit = c.fileSizeLimit;
  during.memoryLimit = c.memoryLimit;
  during.stdinFrom = c.stdinFrom;
  Command beside;
  if (c.meanwhile) {
    during.signal = c.meanwhile->signal;
    if (!c.meanwhile->run.argv.empty()) {
      error = commandFor(c.meanwhile->run.argv, place.programDir, beside);
      if (!error.empty()) FAIL() << error;
      during.beside = &beside;
    }
  }
  Outcome outcome;
  {
    FifoWriters writers(c, dir.path());
    outcome = runProgram(command, dir.path(), c.stdinBytes, account, target, during);
  }
  if (!outcome.failure.empty()) FAIL() << outcome.failure;
  std::string report = checkRun(c, outcome, during.beside != nullptr, dir.path());
  if (!report.empty()) ADD_FAILURE() << report;
}

struct CaseFile {
  std::string name;  // the path below the case directory, as a test name
  fs::path path;
};

void PrintTo(const CaseFile& file, std::ostream* out) {
  *out << file.path.string();
}

std::vector<CaseFile> findCaseFiles() {
  std::vector<CaseFile> files;
  std::error_code error;
  fs::path root = IRTL_E2E_CASE_DIR;
  for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".case") continue;
    std::string name = entry.path().lexically_relative(root).replace_extension().string();
    for (char& c : name) {
      bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (!keep) c = '_';
    }
    files.push_back({name, entry.path()});
  }
  std::sort(files.begin(), files.end(),
            [](const CaseFile& a, const CaseFile& b) { return a.name < b.name; });
  return files;
}

class CaseTest : public testing::TestWithParam<CaseFile> {};

TEST_P(CaseTest, Run) {
  const fs::path& path = GetParam().path;
  Bytes source;
  if (!readFile(path, source)) FAIL() << "cannot read " << path;
  Case c;
  std::string error = readCase(source, IRTL_PROGRAMS, c);
  if (!error.empty()) FAIL() << path.string() << ":" << error;

  std::string_view system = programSystem();
  std::string cannot = whyCaseCannotHold(c, {system, IRTL_E2E_PICTURES, IRTL_E2E_PACKS});
  if (!cannot.empty()) GTEST_SKIP() << "not for these " << system << " programs: " << cannot;
  if (c.memoryLimit != 0 && (!wrapperWords().empty() || !emulatorWords().empty() || kSanitized)) {
    GTEST_SKIP() << "a memory limit cannot hold under a wrapper, an emulator or a sanitizer";
  }
  std::optional<Account> account;
  Place place{IRTL_PROGRAM_DIR, fs::temp_directory_path()};
  std::optional<RunDirectory> stage;  // nobody's place, removed after the case's last run
  if (c.asNobody) {
    if (geteuid() != 0) GTEST_SKIP() << "running as nobody needs root";
    const passwd* entry = getpwnam("nobody");
    if (entry == nullptr) GTEST_SKIP() << "this machine has no user nobody";
    account = Account{entry->pw_uid, entry->pw_gid};
    stage.emplace(place.runParent);
    if (stage->path().empty()) FAIL() << "cannot make a temporary directory";
    error = stageForNobody(c, IRTL_PROGRAM_DIR, stage->path(), place);
    if (!error.empty()) FAIL() << error;
    if (!mayExecute(*account, place.programDir / c.runs[0].argv[0])) {
      GTEST_SKIP() << "nobody cannot reach " << stage->path().string()
                   << ": a folder above it is closed to others (point TMPDIR at a folder "
                      "open to all, such as /tmp)";
    }
  }
  signal(SIGPIPE, SIG_IGN);  // a program that does not read its input must not kill the runner
  // Runs that cannot hold for the system's programs are left out, each named with its reason;
  // a case left with none is skipped.
  int ran = 0;
  std::string leftOut;
  for (const RunLine& run : c.runs) {
    for (StdoutTarget target : c.stdoutTargets) {
      std::string where = path.string() + ":" + std::to_string(run.line) + ": " + run.source;
      if (target != StdoutTarget::kPipe) {
        where += " (stdout to " + std::string(targetName(target)) + ")";
      }
      cannot = whyRunCannotHold(run, system);
      if (cannot.empty()) cannot = whyTargetCannotHold(target, system);
      if (!cannot.empty()) {
        leftOut += "\n  " + where + ": " + cannot;
        continue;
      }
      SCOPED_TRACE(where);
      runOnce(c, run, account, target, place);
      ++ran;
    }
  }
  if (ran == 0) GTEST_SKIP() << "not for these " << system << " programs:" << leftOut;
  if (!leftOut.empty())
    std::cout << "runs left out for these " << system << " programs:" << leftOut << "\n";
}

INSTANTIATE_TEST_SUITE_P(e2e, CaseTest, testing::ValuesIn(findCaseFiles()),
                         [](const testing::TestParamInfo<CaseFile>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace irtl::e2e
