// The server run as an editor runs it: a child process with its standard input and output on
// pipes, spoken to a message at a time.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

namespace irtl::lsp::test {

class ServerProcess {
 public:
  // Starts `program` with `arguments` in the directory `directory`.
  ServerProcess(const std::string& program, const std::string& directory,
                const std::vector<std::string>& arguments = {}) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
      ADD_FAILURE() << "no pipes";
      return;
    }
    signal(SIGPIPE, SIG_IGN);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[0]);
      close(toChild[1]);
      close(fromChild[0]);
      close(fromChild[1]);
      if (chdir(directory.c_str()) != 0) _exit(126);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
  }

  ~ServerProcess() {
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  void sendRaw(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t wrote = write(input_, bytes.data(), bytes.size());
      if (wrote <= 0) {
        ADD_FAILURE() << "the server takes no more input";
        return;
      }
      bytes.remove_prefix(static_cast<size_t>(wrote));
    }
  }

  // One message, with its header.
  void send(std::string_view body) {
    sendRaw("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    sendRaw(body);
  }

  // The body of the next message the server writes; empty when none comes within ten seconds.
  std::string receive() {
    size_t headerEnd;
    while ((headerEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
      if (!readMore()) return {};
    }
    std::string header = pending_.substr(0, headerEnd);
    const std::string kLength = "Content-Length: ";
    if (header.rfind(kLength, 0) != 0) {
      ADD_FAILURE() << "a header without Content-Length: " << header;
      return {};
    }
    size_t length = std::stoul(header.substr(kLength.size()));
    while (pending_.size() < headerEnd + 4 + length) {
      if (!readMore()) return {};
    }
    std::string body = pending_.substr(headerEnd + 4, length);
    pending_.erase(0, headerEnd + 4 + length);
    return body;
  }

  // Whether the server has written nothing more once its output has ended.
  bool nothingMore() {
    while (readMore()) {
    }
    return pending_.empty();
  }

  // Ends the input and waits for the server's exit code (-1 when it did not exit).
  int finish() {
    if (input_ >= 0) close(input_);
    input_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  bool readMore() {
    pollfd ready{output_, POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) return false;
    char buffer[65536];
    ssize_t got = read(output_, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool waited_ = false;
  std::string pending_;
};

}  // namespace irtl::lsp::test
