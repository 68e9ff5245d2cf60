// Writes the benchmark inputs (see usage below). Output goes through raw POSIX writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/inputs.h"

namespace {

using irtl::bench::ByteSink;

constexpr char kUsage[] =
    "usage: gen_inputs art SIZE OUT        display-art text (no tokens)\n"
    "       gen_inputs tokens SIZE OUT     token-dense source\n"
    "       gen_inputs labels N OUT        N labels, defined first, referenced twice\n"
    "       gen_inputs longlabels N OUT    the same with names of 14 to 17 bytes\n"
    "       gen_inputs denseansi ROWS OUT  ANSI art with colours every few cells\n"
    "       gen_inputs empty OUT           an empty source\n"
    "       gen_inputs includes N DIR      DIR/main.irt with N include/copy directives\n"
    "       gen_inputs random SIZE OUT     random bytes\n"
    "       gen_inputs ansi ROWS OUT       ANSI art of ROWS rows\n"
    "       gen_inputs pages N OUT         a source of N pages, each ending in [pause]\n"
    "SIZE and N take an optional binary suffix K, M or G.\n";

class FileSink final : public ByteSink {
 public:
  explicit FileSink(const std::string& name)
      : name_(name), fd_(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666)) {
    if (fd_ < 0) report("cannot create");
  }
  ~FileSink() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  bool ok() const { return fd_ >= 0; }

  bool write(const uint8_t* data, size_t size) override {
    while (size > 0) {
      const ssize_t done = ::write(fd_, data, size);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) {
        report("cannot write");
        return false;
      }
      data += done;
      size -= static_cast<size_t>(done);
    }
    return true;
  }

  bool close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
      report("cannot close");
      return false;
    }
    return true;
  }

 private:
  void report(const char* what) {
    std::fprintf(stderr, "gen_inputs: %s %s: %s\n", what, name_.c_str(), std::strerror(errno));
  }

  std::string name_;
  int fd_;
};

template <typename Generate>
int writeFile(const std::string& name, Generate generate) {
  FileSink sink(name);
  if (!sink.ok()) return 2;
  const bool written = generate(sink);
  return sink.close() && written ? 0 : 2;
}

int writeIncludes(uint64_t directives, const std::string& directory) {
  if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "gen_inputs: cannot create %s: %s\n", directory.c_str(),
                 std::strerror(errno));
    return 2;
  }
  for (const irtl::bench::InputFile& file : irtl::bench::generateIncludes(directives)) {
    const int code = writeFile(directory + "/" + file.name, [&](ByteSink& sink) {
      return sink.write(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
    });
    if (code != 0) return code;
  }
  return 0;
}

int usage() {
  std::fputs(kUsage, stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string kind = argv[1];
  if (kind == "empty") {
    if (argc != 3) return usage();
    return writeFile(argv[2], [](ByteSink&) { return true; });
  }
  uint64_t amount = 0;
  if (argc != 4 || !irtl::bench::parseSize(argv[2], &amount)) return usage();
  const std::string target = argv[3];
  if (kind == "art") {
    return writeFile(target,
                     [&](ByteSink& sink) { return irtl::bench::generateArt(amount, sink); });
  }
  if (kind == "tokens") {
    return writeFile(target,
                     [&](ByteSink& sink) { return irtl::bench::generateTokens(amount, sink); });
  }
  if (kind == "labels") {
    return writeFile(target,
                     [&](ByteSink& sink) { return irtl::bench::generateLabels(amount, sink); });
  }
  if (kind == "longlabels") {
    return writeFile(target,
                     [&](ByteSink& sink) { return irtl::bench::generateLongLabels(amount, sink); });
  }
  if (kind == "denseansi") {
    return writeFile(
        target, [&](ByteSink& sink) { return irtl::bench::generateDenseAnsiArt(amount, sink); });
  }
  if (kind == "random") {
    return writeFile(target,
                     [&](ByteSink& sink) { return irtl::bench::generateRandom(amount, sink); });
  }
  if (kind == "ansi") {
    return writeFile(target,
                     [&](ByteSink& sink) { return irtl::bench::generateAnsiArt(amount, sink); });
  }
  if (kind == "pages") {
    return writeFile(target,
                     [&](ByteSink& sink) { return irtl::bench::generatePages(amount, sink); });
  }
  if (kind == "includes") return writeIncludes(amount, target);
  return usage();
}
