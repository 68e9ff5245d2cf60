#include "picture/fonts.h"

#include "screen/screen.h"

namespace irtl::picture {

namespace {

#ifdef ANSILOVE_FONT_SPLEEN
constexpr FontNumber kSpleen = ANSILOVE_FONT_SPLEEN;
#else
constexpr FontNumber kSpleen = 0;  // added to the library after the version built with
#endif

constexpr PictureFont kFonts[] = {
    kDefaultFont,
    {"80x50", ANSILOVE_FONT_CP437_80x50, 8, kPcShapes},
    {"cp737", ANSILOVE_FONT_CP737, 16, kPcShapes},
    {"cp775", ANSILOVE_FONT_CP775, 16, kPcShapes},
    {"cp850", ANSILOVE_FONT_CP850, 16, kPcShapes},
    {"cp852", ANSILOVE_FONT_CP852, 16, kFullNulShapes},
    {"cp855", ANSILOVE_FONT_CP855, 16, kPcShapes},
    {"cp857", ANSILOVE_FONT_CP857, 16, kPcShapes},
    {"cp860", ANSILOVE_FONT_CP860, 16, kPcShapes},
    {"cp861", ANSILOVE_FONT_CP861, 16, kPcShapes},
    {"cp862", ANSILOVE_FONT_CP862, 16, kPcShapes},
    {"cp863", ANSILOVE_FONT_CP863, 16, kPcShapes},
    {"cp865", ANSILOVE_FONT_CP865, 16, kPcShapes},
    {"cp866", ANSILOVE_FONT_CP866, 16, kPcShapes},
    {"cp869", ANSILOVE_FONT_CP869, 16, kPcShapes},
    {"terminus", ANSILOVE_FONT_TERMINUS, 16, kPcShapes},
    {"spleen", kSpleen, 16, kPcShapes},
    {"microknight", ANSILOVE_FONT_MICROKNIGHT, 16, kAmigaShapes},
    {"microknight+", ANSILOVE_FONT_MICROKNIGHT_PLUS, 16, kAmigaShapes},
    {"mosoul", ANSILOVE_FONT_MOSOUL, 16, kAmigaShapes},
    {"pot-noodle", ANSILOVE_FONT_POT_NOODLE, 16, kAmigaShapes},
    {"topaz", ANSILOVE_FONT_TOPAZ, 16, kAmigaShapes},
    {"topaz+", ANSILOVE_FONT_TOPAZ_PLUS, 16, kAmigaShapes},
    {"topaz500", ANSILOVE_FONT_TOPAZ500, 16, kAmigaShapes},
    {"topaz500+", ANSILOVE_FONT_TOPAZ500_PLUS, 16, kAmigaShapes},
};

// The SAUCE record's names of the fonts (FontName, for character art): the VGA fonts by their
// code page, the VGA's 8 by 8 font in code page 437 only (the library has no other), and the
// Amiga fonts.
struct SauceFont {
  std::string_view sauceName;
  std::string_view name;
};
constexpr SauceFont kSauceFonts[] = {
    {"IBM VGA", "80x25"},
    {"IBM VGA 437", "80x25"},
    {"IBM VGA50", "80x50"},
    {"IBM VGA50 437", "80x50"},
    {"IBM VGA 737", "cp737"},
    {"IBM VGA 775", "cp775"},
    {"IBM VGA 850", "cp850"},
    {"IBM VGA 852", "cp852"},
    {"IBM VGA 855", "cp855"},
    {"IBM VGA 857", "cp857"},
    {"IBM VGA 860", "cp860"},
    {"IBM VGA 861", "cp861"},
    {"IBM VGA 862", "cp862"},
    {"IBM VGA 863", "cp863"},
    {"IBM VGA 865", "cp865"},
    {"IBM VGA 866", "cp866"},
    {"IBM VGA 869", "cp869"},
    {"Amiga Topaz 1", "topaz500"},
    {"Amiga Topaz 1+", "topaz500+"},
    {"Amiga Topaz 2", "topaz"},
    {"Amiga Topaz 2+", "topaz+"},
    {"Amiga P0T-NOoDLE", "pot-noodle"},
    {"Amiga MicroKnight", "microknight"},
    {"Amiga MicroKnight+", "microknight+"},
    {"Amiga mOsOul", "mosoul"},
};

}  // namespace

std::span<const PictureFont> pictureFonts() {
  return kFonts;
}

const PictureFont* fontNamed(std::string_view name) {
  for (const PictureFont& font : kFonts) {
    if (font.name == name) return &font;
  }
  return nullptr;
}

const PictureFont& fontOf(FontNumber number) {
  for (const PictureFont& font : kFonts) {
    if (font.number == number && number != 0) return font;
  }
  return kFonts[0];
}

std::string fontNames() {
  std::string names;
  for (const PictureFont& font : kFonts) {
    if (!names.empty()) names.append(", ");
    names.append(font.name);
  }
  return names;
}

const PictureFont* fontOfSauceName(std::string_view sauceName) {
  for (const SauceFont& font : kSauceFonts) {
    if (font.sauceName == sauceName) return fontNamed(font.name);
  }
  return nullptr;
}

uint64_t pictureHeight(uint32_t rows, const DrawingOptions& options) {
  uint64_t height = uint64_t{rows} * fontOf(options.font).rowHeight;
  if (options.dosAspect) height = height * 135 / 100;
  return height * options.scale;
}

uint32_t pictureWidth(const DrawingOptions& options) {
  return screen::kColumns * options.bits * options.scale;
}

}  // namespace irtl::picture
