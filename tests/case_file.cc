#include "tests/case_file.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace irtl::e2e {

namespace {

constexpr std::pair<std::string_view, StdoutTarget> kStdoutTargets[] = {
    {"broken-pipe", StdoutTarget::kBrokenPipe},
    {"closed", StdoutTarget::kClosed},
    {"/dev/full", StdoutTarget::kFull},
};

// The signals a case may name, by the names it uses for them.
constexpr std::pair<std::string_view, int> kSignals[] = {
    {"HUP", SIGHUP}, {"INT", SIGINT}, {"KILL", SIGKILL}, {"TERM", SIGTERM}};

int signalNamed(std::string_view name) {
  for (auto [known, number] : kSignals) {
    if (known == name) return number;
  }
  return 0;
}

// A name inside the run directory: relative, and never climbing out of it.
bool isLocalName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\0') != name.npos) return false;
  for (const auto& part : std::filesystem::path(name)) {
    if (part == "..") return false;
  }
  return true;
}

// A whole number written in `base`, from `lowest` to `most`; false for anything else.
bool readNumber(std::string_view text, int base, uint64_t lowest, uint64_t most, uint64_t* number) {
  std::string digits(text);
  char* stop = nullptr;
  errno = 0;
  *number = std::strtoull(digits.c_str(), &stop, base);
  return !digits.empty() && *stop == '\0' && errno == 0 && *number >= lowest && *number <= most;
}

// Whether `name` is one of the blank-separated `programs`.
bool isProgram(std::string_view name, std::string_view programs) {
  while (!programs.empty()) {
    size_t blank = programs.find(' ');
    if (programs.substr(0, blank) == name) return true;
    if (blank == programs.npos) break;
    programs.remove_prefix(blank + 1);
  }
  return false;
}

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.remove_prefix(1);
  return text;
}

}  // namespace

std::string readCase(std::string_view source, std::string_view programs, Case& result) {
  Bytes* continued = nullptr;                       // the value that a '+' line extends
  std::vector<size_t>* continuedNumbers = nullptr;  // and where its \d stand, if it may hold them
  bool sawStdin = false, sawStdout = false, sawStderr = false, sawStdoutTo = false;
  int lineNumber = 0;
  size_t position = 0;
  while (position < source.size()) {
    size_t end = source.find('\n', position);
    if (end == source.npos) end = source.size();
    std::string_view line = source.substr(position, end - position);
    position = end + 1;
    ++lineNumber;
    auto fail = [&](const std::string& what) { return std::to_string(lineNumber) + ": " + what; };

    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
      line.remove_suffix(1);
    }
    if (line.empty() || line[0] == '#') continue;

    if (line[0] == '+') {
      if (continued == nullptr) return fail("'+' line without a value before it");
      std::string error =
          decodeValue(skipBlanks(line.substr(1)), *continued, true, continuedNumbers);
      if (!error.empty()) return fail(error);
      continue;
    }

    size_t colon = line.find(':');
    if (colon == line.npos) return fail("expected 'directive: value'");
    std::string key(line.substr(0, colon));
    std::string_view rest = skipBlanks(line.substr(colon + 1));
    continued = nullptr;
    continuedNumbers = nullptr;

    auto value = [&](Bytes& target, std::vector<size_t>* numbers = nullptr) {
      target.clear();
      continued = &target;
      continuedNumbers = numbers;
      return decodeValue(rest, target, true, numbers);
    };
    // A file name: escapes allowed, no macros; relative and never climbing out of the run
    // directory.
    auto localName = [&](std::string_view text, std::string& error) {
      Bytes name;
      error = decodeValue(text, name, false);
      if (error.empty() && !isLocalName(name)) error = "bad name '" + name + "' (relative, no ..)";
      return name;
    };
    auto startsWith = [&](std::string_view prefix) { return key.starts_with(prefix); };

    std::string error;
    if (key == "run") {
      RunLine run{lineNumber, std::string(line), {}};
      error = splitArguments(rest, run.argv);
      if (error.empty() && (run.argv.empty() || !isProgram(run.argv[0], programs))) {
        error = "run: needs a program first, one of: " + std::string(programs);
      }
      result.runs.push_back(std::move(run));
    } else if (key == "memory-limit" && result.memoryLimit == 0) {
      uint64_t mib = 0;
      if (!readNumber(rest, 10, 1, 65536, &mib)) {
        error = "memory-limit: needs a number of MiB, 1 to 65536";
      }
      result.memoryLimit = mib << 20;
    } else if (key == "needs") {
      std::vector<std::string> names;
      error = splitArguments(rest, names);
      for (const auto& name : names) {
        if (name == "pictures") {
          result.needsPictures = true;
        } else if (name == "packs") {
          result.needsPacks = true;
        } else if (name == "no-pictures") {
          result.needsNoPictures = true;
        } else if (name == "no-packs") {
          result.needsNoPacks = true;
        } else {
          error = "needs: names pictures, packs, no-pictures or no-packs, not '" + name + "'";
        }
      }
    } else if (key == "user") {
      if (rest != "nobody") error = "user: only nobody is supported";
      result.asNobody = true;
    } else if (key == "stdin" && !std::exchange(sawStdin, true)) {
      error = value(result.stdinBytes);
    } else if (key == "stdin-from" && !std::exchange(sawStdin, true)) {
      result.stdinFrom = localName(rest, error);
    } else if (key == "stdout" && !std::exchange(sawStdout, true)) {
      error = value(result.expectedStdout, &result.stdoutNumbers);
    } else if (key == "stdout-to" && !std::exchange(sawStdoutTo, true)) {
      std::vector<std::string> names;
      error = splitArguments(rest, names);
      result.stdoutTargets.clear();
      for (const auto& name : names) {
        auto known = std::find_if(std::begin(kStdoutTargets), std::end(kStdoutTargets),
                                  [&](const auto& entry) { return entry.first == name; });
        if (known == std::end(kStdoutTargets)) {
          error = "stdout-to: needs broken-pipe, closed or /dev/full, not '" + name + "'";
          break;
        }
        result.stdoutTargets.push_back(known->second);
      }
      if (names.empty()) error = "stdout-to: needs at least one of broken-pipe, closed, /dev/full";
    } else if (key == "stderr" && !std::exchange(sawStderr, true)) {
      error = value(result.expectedStderr, &result.stderrNumbers);
    } else if (startsWith("file ")) {
      SetupStep step{SetupStep::kFile, localName(std::string_view(key).substr(5), error), {}, 0};
      if (error.empty()) error = value(step.content);
      result.setup.push_back(std::move(step));
      continued = &result.setup.back().content;
    } else if (key == "dir") {
      result.setup.push_back({SetupStep::kDir, localName(rest, error), {}, 0});
    } else if (key == "fifo") {
      result.setup.push_back({SetupStep::kFifo, localName(rest, error), {}, 0});
    } else if (startsWith("fifo ")) {
      SetupStep step{SetupStep::kFedFifo, localName(std::string_view(key).substr(5), error), {}, 0};
      if (error.empty()) error = value(step.content);
      result.setup.push_back(std::move(step));
      continued = &result.setup.back().content;
    } else if (startsWith("link ")) {
      SetupStep step{SetupStep::kLink, localName(std::string_view(key).substr(5), error), {}, 0};
      if (error.empty()) error = decodeValue(rest, step.content, false);
      if (error.empty() && step.content.empty()) error = "link: needs a target";
      result.setup.push_back(std::move(step));
    } else if (startsWith("mode ")) {
      std::string name = localName(std::string_view(key).substr(5), error);
      uint64_t mode = 0;
      if (!readNumber(rest, 8, 0, 07777, &mode)) error = "mode: needs octal digits";
      result.setup.push_back({SetupStep::kMode, name, {}, static_cast<mode_t>(mode)});
    } else if (key == "exit" && !result.exitCode && rest.starts_with("killed by ")) {
      result.killedBy = signalNamed(rest.substr(10));
      result.exitCode = 0;
      if (result.killedBy == 0) error = "exit: killed by needs HUP, INT, KILL or TERM";
    } else if (key == "meanwhile" && !result.meanwhile) {
      std::vector<std::string> words;
      error = splitArguments(rest, words);
      Meanwhile meanwhile;
      if (words.size() == 2 && words[0] == "kill") {
        meanwhile.signal = signalNamed(words[1]);
      } else if (words.size() >= 2 && words[0] == "run" && isProgram(words[1], programs)) {
        meanwhile.run = {lineNumber, std::string(line), {words.begin() + 1, words.end()}};
      }
      if (meanwhile.signal == 0 && meanwhile.run.argv.empty()) {
        error = "meanwhile: needs 'kill SIGNAL' or 'run PROGRAM ARG...'";
      }
      result.meanwhile = std::move(meanwhile);
    } else if (key == "file-size-limit" && result.fileSizeLimit == 0) {
      if (!readNumber(rest, 10, 1, UINT64_MAX, &result.fileSizeLimit)) {
        error = "file-size-limit: needs a number of bytes above 0";
      }
    } else if (key == "files" && !result.files) {
      result.files.emplace();
      error = splitArguments(rest, *result.files);
    } else if (key == "exit" && !result.exitCode) {
      uint64_t code = 0;
      if (!readNumber(rest, 10, 0, 255, &code)) error = "exit: needs 0 to 255";
      result.exitCode = static_cast<int>(code);
    } else if (startsWith("output ")) {
      result.outputs.emplace_back(localName(std::string_view(key).substr(7), error), Bytes());
      if (error.empty()) error = value(result.outputs.back().second);
    } else if (key == "no-file") {
      result.absent.push_back(localName(rest, error));
    } else if (key == "not-on-windows" && result.notOnWindows.empty()) {
      result.notOnWindows = rest;
      if (rest.empty()) error = "not-on-windows: needs the reason";
    } else if (key == "not-under-wine" && result.notUnderWine.empty()) {
      result.notUnderWine = rest;
      if (rest.empty()) error = "not-under-wine: needs the reason";
    } else if (key == "windows-only" && result.windowsOnly.empty()) {
      result.windowsOnly = rest;
      if (rest.empty()) error = "windows-only: needs the reason";
    } else {
      error = "unknown or repeated directive '" + key + "'";
    }
    if (!error.empty()) return fail(error);
  }
  if (result.runs.empty()) return " the case has no run: line";
  if (!result.exitCode) return " the case has no exit: line";
  if (sawStdout && sawStdoutTo) return " stdout: cannot be compared when stdout-to: is given";
  return {};
}

std::string_view targetName(StdoutTarget target) {
  for (auto [name, value] : kStdoutTargets) {
    if (value == target) return name;
  }
  return "pipe";
}

}  // namespace irtl::e2e
