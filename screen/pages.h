// The pages of a display file: the screen at each pause and at the end, found as the file is
// applied to a screen that stops at each pause, and handed on one at a time. Whoever shows a
// display file's pages (the viewer, the language server's preview) takes them from here, so
// that all of them find the same pages.
//
// A page is known to be followed by another only when the next one is found: the last page
// found is held until then. The end of the file is a page too, unless nothing changed since
// the last pause, or the screen was cleared since and shows nothing (a file that ends by
// clearing the screen after its last pause). A file without a pause always has its one page.
#pragma once

#include <cstdint>

#include "display/decoder.h"
#include "screen/screen.h"

namespace irtl::screen {

class PageTaker {
 public:
  // Page `number` (from 1). `mark` is the number its mark shows: 0 when the pages go unmarked
  // (one page alone, or the one page asked for). `more` tells that another page follows. False
  // when no more pages are wanted.
  virtual bool takePage(const Screen& page, uint32_t number, uint32_t mark, bool more) = 0;

 protected:
  ~PageTaker() = default;
};

struct Pages {
  PageTaker* taker = nullptr;
  uint32_t only = 0;  // the one page wanted (from 1); 0: every page
  Screen held;        // the last page found, held until it is known whether another follows
  bool holding = false;
  uint32_t found = 0;    // pages found at pauses so far
  bool taken = false;    // a page has been handed on
  bool several = false;  // the pages are marked: more than one is handed on
  bool done = false;     // no more pages are wanted
};

// Starts finding the pages of a screen started with stopAtPause set.
void startPages(Pages& pages, PageTaker& taker, uint32_t only);

// Applies the decoder's items to `screen` until it has none left, no more pages are wanted, or
// it needs bytes that have not come yet; each pause makes a page.
display::DecodeResult applyItemsInPages(Pages& pages, Screen& screen, display::Decoder& decoder);

// The pause that stopped `screen` makes a page; the screen goes on, unless no more pages are
// wanted.
void pageAtPause(Pages& pages, Screen& screen);

// The end of the file: the pages not yet handed on are. Returns the number of pages the file
// has (with `only`, that page is handed on only when the file has it). `ice`: whether the
// screen shows nothing is judged with iCE colours, known only once the whole input is read.
uint32_t pagesAtEnd(Pages& pages, const Screen& screen, bool ice);

}  // namespace irtl::screen
