// libansilove, the renderer that ANSI art galleries draw their pictures with, loaded when a
// picture is first wanted: the programs that never draw one never load it, nor the image
// libraries it needs. A build without pictures (IRTL_PICTURES 0, for a machine that lacks the
// library) never loads it: the library is taken for one that is not installed.
#pragma once

#if IRTL_PICTURES
#include <ansilove.h>
#else
struct ansilove_ctx;
struct ansilove_options;
#endif

#include "platform/platform.h"

namespace irtl::picture {

// The library's file, as its runtime package installs it.
inline constexpr const char* kAnsiloveFile = "libansilove.so.1";
// Whether this build draws pictures at all.
inline constexpr bool kPicturesBuilt = IRTL_PICTURES != 0;

struct AnsiloveLibrary {
  int (*init)(ansilove_ctx*, ansilove_options*) = nullptr;
  int (*ansi)(ansilove_ctx*, ansilove_options*) = nullptr;
  int (*binary)(ansilove_ctx*, ansilove_options*) = nullptr;
  int (*clean)(ansilove_ctx*) = nullptr;
};

// Finds the library's functions; false when it is not installed (or lacks one of them), or the
// build draws no pictures.
bool loadAnsilove(Platform& platform, AnsiloveLibrary& library);

}  // namespace irtl::picture
