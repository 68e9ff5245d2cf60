// The fixes of the checker's findings that have one: a word one edit away from a keyword
// becomes the keyword, a colour phrase in the wrong order is written in the right one, a
// reference to a label that is defined only in another case of its PC letters takes the
// defined name, and an include or copy of a file found only beside the source names it as irtc,
// run in the base, reads it.
#pragma once

#include "lsp/analysis.h"

namespace irtl::lsp {

// Adds to `analysis.fixes` the fix of each finding in the source itself (whose bytes are
// `source`) that has one, from the tokens and labels of the compile. A fix that would make its
// token longer than a token can be is left out.
void addFindingFixes(Analysis& analysis, std::string_view source);

// `name` with each PC letter in its lower case: A to Z, as the compiler folds them, and the
// letters beyond ASCII (0x8E 'Ä' is 0x84 'ä', 0x9A 'Ü' is 0x81 'ü', ...), which it keeps apart.
std::string pcLowerCase(std::string_view name);

}  // namespace irtl::lsp
