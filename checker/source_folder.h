// The note on an include or copy whose name the base resolves to another file than the
// source's folder would.
#pragma once

#include <string>
#include <string_view>

#include "checker/findings.h"

namespace irtl::checker {

struct SourceFolderNote {
  std::string text;  // empty: no note
  // Where the file is found only beside the source: the name by which irtc, run in the base,
  // reads that very file, when a directive can give it; else empty.
  std::string nameFromBase;
};

// The note for the include or copy file `name` (as the directive names it); none when the
// source's folder and the base give the same file, or neither has one, or the name is absolute.
// Looks at both files through `where.platform`: opened only when they are regular files, and
// compared a block at a time when they are not the same file.
SourceFolderNote noteOnSourceFolder(const IncludeBase& where, std::string_view name);

}  // namespace irtl::checker
