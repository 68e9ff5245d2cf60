// The floor under irtc's time on plain text: its system calls alone, with no work between them.
// Reads INPUT twice in reads of 32 KiB, as irtc's two passes do, and while reading it the second
// time writes SIZE bytes (irtc's output size) to OUTPUT in blocks of 32 KiB, as irtc's writing
// pass writes a named output that is a regular file (BLOCK 1024: as it writes the standard
// output), each block as soon as as much of the input has been read.
//   io_floor INPUT OUTPUT SIZE [BLOCK]
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kReadSize = 32768;

bool writeBlock(int fd, const uint8_t* bytes, size_t size) {
  return ::write(fd, bytes, size) == static_cast<ssize_t>(size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fputs("usage: io_floor INPUT OUTPUT SIZE [BLOCK]\n", stderr);
    return 2;
  }
  const uint64_t size = std::strtoull(argv[3], nullptr, 10);
  const size_t block = argc == 5 ? std::strtoull(argv[4], nullptr, 10) : 32768;
  if (block == 0 || block > kReadSize) {
    std::fputs("io_floor: BLOCK must be 1 to 32768\n", stderr);
    return 2;
  }
  const int in = ::open(argv[1], O_RDONLY);
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0) {
    std::perror("io_floor");
    return 1;
  }
  std::vector<uint8_t> buffer(kReadSize);
  uint64_t length = 0;
  for (ssize_t got; (got = ::read(in, buffer.data(), kReadSize)) > 0;) length += got;
  if (::lseek(in, 0, SEEK_SET) != 0) return 1;
  // The second pass: the output keeps pace with the input, a block at a time.
  uint64_t read = 0;
  uint64_t written = 0;
  for (ssize_t got; (got = ::read(in, buffer.data(), kReadSize)) > 0;) {
    read += static_cast<uint64_t>(got);
    const uint64_t due = length == 0 ? 0 : size * read / length / block * block;
    for (; written + block <= due; written += block) {
      if (!writeBlock(out, buffer.data(), block)) return 1;
    }
  }
  if (written < size && !writeBlock(out, buffer.data(), static_cast<size_t>(size - written))) {
    return 1;
  }
  return ::close(out) == 0 && ::close(in) == 0 ? 0 : 1;
}
