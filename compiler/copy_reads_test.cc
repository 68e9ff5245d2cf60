// A copied file is read only where its bytes go somewhere: a library compile counts it by its
// size in its sizing pass, and in a writing pass without a display sink; the bytes it gives
// and the size it tells are those of reading it. irtc reads it in both passes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compiler/compile.h"
#include "compiler/irtc.h"
#include "platform/forwarding_platform.h"
#include "platform/memory_platform.h"

namespace irtl {
namespace {

// Counts the bytes read from the files named "big.bin".
class CountingReads final : public ForwardingPlatform {
 public:
  explicit CountingReads(Platform& real) : ForwardingPlatform(real) {}

  OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) override {
    OpenResult opened = ForwardingPlatform::openForReading(name, length, mode);
    if (opened.ok() && std::string_view(reinterpret_cast<const char*>(name), length) == "big.bin") {
      counted.insert(opened.handle);
    }
    return opened;
  }
  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override {
    ReadResult got = ForwardingPlatform::read(handle, buffer, size);
    if (counted.contains(handle) && !got.failed) bytesRead += got.count;
    return got;
  }
  void close(Handle handle) override {
    counted.erase(handle);
    ForwardingPlatform::close(handle);
  }

  std::set<Handle> counted;
  uint64_t bytesRead = 0;
};

class Collected final : public DisplaySink {
 public:
  void take(const uint8_t* bytes, size_t size) override {
    text.append(reinterpret_cast<const char*>(bytes), size);
  }
  std::string text;
};

std::string bigFile() {
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 7 % 251));
  return bytes;
}

// The label after the copy is defined at 1 + 70000: the sizing pass counts the copy whole.
const std::string kSource = "a[copy big.bin][/after]b[after]";

TEST(CopyReads, ALibraryCompileReadsACopyOnlyForItsDisplaySink) {
  const std::string big = bigFile();
  const std::string expected = "a" + big + "b70001";
  for (bool withSink : {false, true}) {
    SCOPED_TRACE(withSink ? "a display sink" : "no display sink");
    MemoryPlatform files;
    files.addFile("big.bin", big);
    CountingReads platform(files);
    Collected display;
    CompileRequest request;
    request.source.kind = SourceKind::kHeld;
    request.source.name = "in.irt";
    request.source.bytes = kSource;
    request.display = withSink ? &display : nullptr;
    CompileResult result = compile(platform, request);
    ASSERT_EQ(result.outcome, CompileOutcome::kCompleted);
    EXPECT_EQ(result.displayBytes, expected.size());
    EXPECT_EQ(display.text, withSink ? expected : "");
    EXPECT_EQ(platform.bytesRead, withSink ? big.size() : 0u);
    EXPECT_EQ(files.openHandleCount(), 0u);
  }
}

TEST(CopyReads, IrtcReadsACopyInBothPasses) {
  const std::string big = bigFile();
  MemoryPlatform files;
  files.addFile("big.bin", big);
  files.addFile("in.irt", kSource);
  CountingReads platform(files);
  const std::string tail = "in.irt out.bin";
  EXPECT_EQ(runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size()),
            kExitCompleted);
  ASSERT_NE(files.file("out.bin"), nullptr);
  EXPECT_EQ(*files.file("out.bin"), "a" + big + "b70001");
  EXPECT_EQ(platform.bytesRead, 2 * big.size());
}

}  // namespace
}  // namespace irtl
