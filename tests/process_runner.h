// Runs one program as a process, without a shell: its standard input fed from bytes, its
// standard output and standard error read to their ends (or standard output given a fault),
// with limits on its memory and file sizes, as another user, and with an action taken once it
// has begun to write a new file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace irtl::e2e {

// Where the program's standard output goes. Only a pipe is read back; the others are faults
// the program must report.
enum class StdoutTarget {
  kPipe,        // a pipe that the runner reads to its end
  kBrokenPipe,  // a pipe whose read end the runner has closed: every write fails with EPIPE
  kClosed,      // descriptor 1 closed: the program's first open may land on it
  kFull,        // /dev/full: every write fails with ENOSPC
};

// The user a program runs as instead of the runner's.
struct Account {
  uid_t uid;
  gid_t gid;
};

// Drops root for `account` in a child process; async-signal-safe.
bool becomeAccount(const Account& account);

// True when `account` may start `program`: every folder above it open to search, and the file
// to execute.
bool mayExecute(const Account& account, const std::filesystem::path& program);

// What to start for one run: the program itself, the wrapper named by IRTL_E2E_WRAPPER with
// the program's name and arguments after its own words, or the emulator of IRTL_E2E_EMULATOR.
struct Command {
  std::string path;                    // what execve starts
  std::vector<std::string> argv;       // its argument vector
  std::vector<std::string> extraPath;  // directories put in front of PATH; none: environ as is
};

// The words of IRTL_E2E_WRAPPER (split at blanks and TABs), such as
// "valgrind --error-exitcode=99 -q"; empty when it is not set.
const std::vector<std::string>& wrapperWords();

// The words of IRTL_E2E_EMULATOR, the command that runs the programs of a cross build on this
// machine, such as "qemu-aarch64 -L /usr/aarch64-linux-gnu": after its words come the program's
// file and its arguments; and before them, where IRTL_E2E_EMULATOR_NAME_OPTION names the
// emulator's option that hands the program its first argument entry ("-0" for qemu), that
// option and the program's bare name. Empty when it is not set.
const std::vector<std::string>& emulatorWords();

// The system of the programs the cases run: IRTL_E2E_SYSTEM, "posix" when it is not set;
// "windows", or "wine" for Windows programs run under Wine (which lacks a few things Windows has).
std::string_view programSystem();
// Whether `system` is Windows, under Wine or not.
bool isWindows(std::string_view system);

// The file of the program `name` of `system`: NAME, or NAME.exe for Windows programs.
std::string programFile(std::string_view name, std::string_view system);

// The command that starts the program argv[0] of `programDir` with `argv`: directly, behind
// the wrapper, or under the emulator (with the wrapper in front of it, if both are set).
// Behind the wrapper the program is named by its bare name and found through PATH, so that it
// still gets that bare name as its first argument entry. Returns an error, empty on success.
std::string commandFor(const std::vector<std::string>& argv,
                       const std::filesystem::path& programDir, Command& command);

// What a run does besides starting its program: limits on its address space and on the size
// of the files it writes (with SIGXFSZ ignored, so that a write beyond it fails), and an action
// once the program has begun to write a new file.
struct During {
  uint64_t fileSizeLimit = 0;       // 0: none
  uint64_t memoryLimit = 0;         // bytes of address space; 0: none
  std::string stdinFrom;            // the file that is the standard input; empty: the pipe
  int signal = 0;                   // sent to the program
  const Command* beside = nullptr;  // run to its end in the same directory
};

struct Outcome {
  std::string failure;  // why the program could not be run; empty when it ran
  int status = 0;       // as from waitpid
  std::string out, err;
  int besideStatus = 0;  // of the run beside it (During::beside)
};

// Runs `command` in `dir`: standard input is a pipe fed with `input`, standard error a pipe
// read to its end, standard output as `target` says (read to its end when it is a pipe). With
// an action in `during`, the standard input stays open after its bytes until the action is
// done; a program that writes no new file within 30 seconds is killed.
Outcome runProgram(const Command& command, const std::filesystem::path& dir, std::string_view input,
                   std::optional<Account> account, StdoutTarget target,
                   const During& during = During());

// "exit code N", "killed by signal N": a status from waitpid in words.
std::string describeStatus(int status);

}  // namespace irtl::e2e
