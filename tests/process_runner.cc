#include "tests/process_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace irtl::e2e {

namespace fs = std::filesystem;

namespace {

// Whether `dir` holds a file of more than 0 bytes that is not one of `before`.
bool newFileWritten(const fs::path& dir, const std::vector<fs::path>& before) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (std::find(before.begin(), before.end(), entry.path()) != before.end()) continue;
    if (entry.is_regular_file(error) && entry.file_size(error) > 0) return true;
  }
  return false;
}

// `name` looked up in PATH, unless it holds a '/'; empty when nothing executable is found.
std::string findExecutable(const std::string& name) {
  if (name.find('/') != name.npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == dirs.npos) return {};
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace

bool becomeAccount(const Account& account) {
  return setgroups(0, nullptr) == 0 && setgid(account.gid) == 0 && setuid(account.uid) == 0;
}

bool mayExecute(const Account& account, const fs::path& program) {
  pid_t pid = fork();
  if (pid == 0) {
    _exit(becomeAccount(account) && access(program.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The words of the environment variable `name`, split at blanks and TABs.
std::vector<std::string> wordsOf(const char* name) {
  std::vector<std::string> result;
  const char* text = std::getenv(name);
  std::string word;
  for (const char* c = text != nullptr ? text : "";; ++c) {
    if (*c == ' ' || *c == '\t' || *c == '\0') {
      if (!word.empty()) result.push_back(word);
      word.clear();
      if (*c == '\0') break;
    } else {
      word += *c;
    }
  }
  return result;
}

const std::vector<std::string>& wrapperWords() {
  static const std::vector<std::string> words = wordsOf("IRTL_E2E_WRAPPER");
  return words;
}

const std::vector<std::string>& emulatorWords() {
  static const std::vector<std::string> words = wordsOf("IRTL_E2E_EMULATOR");
  return words;
}

namespace {

// The emulator's option that hands the program the first argument entry to have, if it has one.
const std::vector<std::string>& nameOption() {
  static const std::vector<std::string> words = wordsOf("IRTL_E2E_EMULATOR_NAME_OPTION");
  return words;
}

}  // namespace

std::string_view programSystem() {
  const char* system = std::getenv("IRTL_E2E_SYSTEM");
  return system != nullptr && *system != '\0' ? system : "posix";
}

bool isWindows(std::string_view system) {
  return system == "windows" || system == "wine";
}

std::string programFile(std::string_view name, std::string_view system) {
  return std::string(name) + (isWindows(system) ? ".exe" : "");
}

std::string commandFor(const std::vector<std::string>& argv, const fs::path& programDir,
                       Command& command) {
  std::string program = (programDir / programFile(argv[0], programSystem())).string();
  std::vector<std::string> words = argv;
  const std::vector<std::string>& emulator = emulatorWords();
  if (!emulator.empty()) {
    words = emulator;
    if (!nameOption().empty()) {
      words.insert(words.end(), nameOption().begin(), nameOption().end());
      words.push_back(argv[0]);
    }
    words.push_back(program);
    words.insert(words.end(), argv.begin() + 1, argv.end());
  }
  const std::vector<std::string>& wrapper = wrapperWords();
  if (wrapper.empty()) {
    command = {emulator.empty() ? program : findExecutable(emulator[0]), words, {}};
    if (command.path.empty()) return "IRTL_E2E_EMULATOR: cannot find " + emulator[0];
    return {};
  }
  command.path = findExecutable(wrapper[0]);
  if (command.path.empty()) return "IRTL_E2E_WRAPPER: cannot find " + wrapper[0];
  command.argv = wrapper;
  command.argv.insert(command.argv.end(), words.begin(), words.end());
  command.extraPath = {programDir.string()};
  return {};
}

Outcome runProgram(const Command& command, const fs::path& dir, std::string_view input,
                   std::optional<Account> account, StdoutTarget target, const During& during) {
  Outcome outcome;
  bool holding = during.signal != 0 || during.beside != nullptr;
  std::vector<fs::path> before;
  std::error_code listError;
  for (const auto& entry : fs::directory_iterator(dir, listError)) before.push_back(entry.path());
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, exec[2] = {-1, -1};
  int fileIn = -1;  // the file that is the standard input instead of the pipe
  auto closeAll = [&] {
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], exec[0], exec[1], fileIn}) {
      if (fd >= 0) close(fd);
    }
  };
  bool stdoutIsPipe = target == StdoutTarget::kPipe || target == StdoutTarget::kBrokenPipe;
  if (pipe2(in, O_CLOEXEC) != 0 || (stdoutIsPipe && pipe2(out, O_CLOEXEC) != 0) ||
      pipe2(err, O_CLOEXEC) != 0 || pipe2(exec, O_CLOEXEC) != 0) {
    outcome.failure = std::string("pipe: ") + std::strerror(errno);
    closeAll();
    return outcome;
  }
  // The standard input is the pipe, or a file opened as a shell's redirection opens it.
  if (!during.stdinFrom.empty()) {
    fileIn = open((dir / during.stdinFrom).c_str(), O_RDONLY | O_CLOEXEC);
    if (fileIn < 0) {
      outcome.failure = "cannot open " + during.stdinFrom + ": " + std::strerror(errno);
      closeAll();
      return outcome;
    }
  }
  int childIn = fileIn >= 0 ? fileIn : in[0];
  // The descriptor that becomes the program's standard output; -1 leaves descriptor 1 closed.
  int childOut = out[1];
  if (target == StdoutTarget::kBrokenPipe) {
    // Closed before the program starts, so that no process holds the read end.
    close(out[0]);
    out[0] = -1;
  } else if (target == StdoutTarget::kFull) {
    out[1] = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (out[1] < 0) {
      outcome.failure = std::string("/dev/full: ") + std::strerror(errno);
      closeAll();
      return outcome;
    }
    childOut = out[1];
  }
  std::vector<char*> args;
  for (const auto& arg : command.argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> environment;
  std::vector<char*> envp;
  if (!command.extraPath.empty()) {
    std::string path = "PATH=";
    for (const auto& part : command.extraPath) path += part + ":";
    const char* old = std::getenv("PATH");
    path += old != nullptr ? old : "/usr/bin:/bin";
    environment.push_back(path);
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (!std::string_view(*entry).starts_with("PATH=")) environment.emplace_back(*entry);
    }
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
  }
  char** env = envp.empty() ? environ : envp.data();

  pid_t pid = fork();
  if (pid == 0) {
    // The child: only async-signal-safe calls from here to exec. A step that fails tells the
    // runner why through the exec pipe.
    auto cannotStart = [&] {
      int error = errno;
      (void)!write(exec[1], &error, sizeof error);
      _exit(127);
    };
    if (dup2(childIn, 0) < 0 ||
        (childOut >= 0 ? dup2(childOut, 1) < 0 : close(1) != 0 && errno != EBADF) ||
        dup2(err[1], 2) < 0 || chdir(dir.c_str()) != 0 || (account && !becomeAccount(*account))) {
      cannotStart();
    }
    rlimit memory = {static_cast<rlim_t>(during.memoryLimit),
                     static_cast<rlim_t>(during.memoryLimit)};
    if (during.memoryLimit != 0 && setrlimit(RLIMIT_AS, &memory) != 0) cannotStart();
    signal(SIGPIPE, SIG_DFL);
    if (during.fileSizeLimit != 0) {
      struct rlimit limit = {during.fileSizeLimit, during.fileSizeLimit};
      signal(SIGXFSZ, SIG_IGN);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) cannotStart();
    }
    umask(022);
    execve(command.path.c_str(), args.data(), env);
    cannotStart();
  }
  for (int* fd : {&in[0], &out[1], &err[1], &exec[1], &fileIn}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  if (pid < 0) {
    outcome.failure = std::string("fork: ") + std::strerror(errno);
    closeAll();
    return outcome;
  }

  // Feed standard input and drain both outputs together, so that no pipe can fill up and
  // block the program. A program that stops reading early just drops the rest of its input.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  size_t written = 0;
  int inFd = in[1];
  if (input.empty() && !holding) {
    close(inFd);
    inFd = -1;
  }
  // Waiting for the program to begin writing a file ends after 30 s, with the program killed.
  int waitsLeft = 3000;
  int outFds[2] = {out[0], err[0]};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  while (outFds[0] >= 0 || outFds[1] >= 0) {
    bool allWritten = written == input.size();
    if (holding && allWritten && (newFileWritten(dir, before) || --waitsLeft == 0)) {
      holding = false;
      if (waitsLeft == 0) {
        outcome.failure = "the program never began to write a new file";
        kill(pid, SIGKILL);
      } else if (during.signal != 0) {
        kill(pid, during.signal);
      } else {
        Outcome beside = runProgram(*during.beside, dir, {}, account, StdoutTarget::kPipe);
        outcome.besideStatus = beside.status;
        if (!beside.failure.empty()) outcome.failure = beside.failure;
      }
      close(inFd);
      inFd = -1;
    }
    pollfd fds[3] = {
        {allWritten ? -1 : inFd, POLLOUT, 0}, {outFds[0], POLLIN, 0}, {outFds[1], POLLIN, 0}};
    if (poll(fds, 3, holding ? 10 : -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (inFd >= 0 && fds[0].revents != 0) {
      ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) written = input.size();
      if (written == input.size() && !holding) {
        close(inFd);
        inFd = -1;
      }
    }
    for (int k = 0; k < 2; ++k) {
      if (outFds[k] < 0 || fds[k + 1].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(outFds[k], buffer, sizeof buffer);
      if (n > 0) {
        sinks[k]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(outFds[k]);
        outFds[k] = -1;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  while (waitpid(pid, &outcome.status, 0) < 0 && errno == EINTR) {
  }
  if (holding) outcome.failure = "the program ended before it began to write a new file";
  int execError = 0;
  if (read(exec[0], &execError, sizeof execError) == static_cast<ssize_t>(sizeof execError)) {
    outcome.failure = "cannot start " + command.path + ": " + std::strerror(execError);
  }
  close(exec[0]);
  return outcome;
}

std::string describeStatus(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace irtl::e2e
