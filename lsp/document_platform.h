// The platform a document is compiled over: the source is the editor's text, held in memory,
// while the files it includes and copies are read from the disk through the real platform,
// their names taken relative to the source's directory (as irtc reads them when it runs there).
// Nothing is written, as in a check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "checker/quiet_platform.h"

namespace irtl::lsp {

// The name a file of a compile goes by on the disk: relative names below `directory`.
std::string diskName(std::string_view directory, std::string_view name);

class DocumentPlatform final : public checker::QuietPlatform {
 public:
  // `mainName` is the name the compile opens the source by; `directory` may be empty (the
  // current directory).
  DocumentPlatform(Platform& real, std::string_view mainName, std::string_view directory,
                   std::string_view source, DisplaySink* listener)
      : QuietPlatform(real, listener),
        mainName_(mainName),
        directory_(directory),
        source_(source) {}

  OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) override;
  bool namesOpenFile(Handle handle, const uint8_t* name, size_t length) override;
  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override;
  SeekResult seekFromStart(Handle handle, uint64_t offset) override;
  SeekResult seekToEnd(Handle handle) override;
  void close(Handle handle) override;

 private:
  // The source's handle: no descriptor of the real platform is ever this high.
  static constexpr Handle kSourceHandle = 0x7FFFFFF0;

  std::string_view mainName_;
  std::string_view directory_;
  std::string_view source_;
  bool sourceOpened_ = false;
  uint64_t position_ = 0;
};

}  // namespace irtl::lsp
