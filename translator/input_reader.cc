#include "translator/input_reader.h"

namespace irtl::translator {

void startReader(InputReader& reader, Platform& platform, Handle handle) {
  reader.platform = &platform;
  reader.handle = handle;
  reader.count = 0;
}

ReadOutcome readBlock(InputReader& reader) {
  ReadResult result = reader.platform->read(reader.handle, reader.bytes, kReaderSize);
  reader.count = result.failed ? 0 : result.count;
  if (result.failed) return ReadOutcome::kFailed;
  return result.count == 0 ? ReadOutcome::kEnd : ReadOutcome::kBytes;
}

}  // namespace irtl::translator
