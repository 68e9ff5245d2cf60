// The numbers of libansilove's interface that the tools name: its header's, or in a build
// without pictures (IRTL_PICTURES 0, for a machine that may lack the header) the same numbers
// written out, so that --font and a SAUCE record's font still choose a font and the size its
// picture would have. Its version is empty there: no library is built with.
#pragma once

#if IRTL_PICTURES
#include <ansilove.h>
#else
#define ANSILOVE_VERSION ""
#define ANSILOVE_FONT_CP437 1
#define ANSILOVE_FONT_CP437_80x50 2
#define ANSILOVE_FONT_CP737 3
#define ANSILOVE_FONT_CP775 4
#define ANSILOVE_FONT_CP850 5
#define ANSILOVE_FONT_CP852 6
#define ANSILOVE_FONT_CP855 7
#define ANSILOVE_FONT_CP857 8
#define ANSILOVE_FONT_CP860 9
#define ANSILOVE_FONT_CP861 10
#define ANSILOVE_FONT_CP862 11
#define ANSILOVE_FONT_CP863 12
#define ANSILOVE_FONT_CP865 13
#define ANSILOVE_FONT_CP866 14
#define ANSILOVE_FONT_CP869 15
#define ANSILOVE_FONT_TERMINUS 20
#define ANSILOVE_FONT_MICROKNIGHT 30
#define ANSILOVE_FONT_MICROKNIGHT_PLUS 31
#define ANSILOVE_FONT_MOSOUL 32
#define ANSILOVE_FONT_POT_NOODLE 33
#define ANSILOVE_FONT_TOPAZ 34
#define ANSILOVE_FONT_TOPAZ_PLUS 35
#define ANSILOVE_FONT_TOPAZ500 36
#define ANSILOVE_FONT_TOPAZ500_PLUS 37
#endif
