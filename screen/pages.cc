#include "screen/pages.h"

namespace irtl::screen {

namespace {

// Hands a page on; false once no more pages are wanted.
bool handOn(Pages& pages, const Screen& page, uint32_t number, bool more) {
  if (pages.done) return false;
  if (!pages.taken) {
    pages.taken = true;
    pages.several = more && pages.only == 0;
  }
  if (!pages.taker->takePage(page, number, pages.several ? number : 0, more)) pages.done = true;
  return !pages.done;
}

}  // namespace

void startPages(Pages& pages, PageTaker& taker, uint32_t only) {
  pages.taker = &taker;
  pages.only = only;
  pages.holding = pages.taken = pages.several = pages.done = false;
  pages.found = 0;
}

void pageAtPause(Pages& pages, Screen& screen) {
  ++pages.found;
  if (pages.only != 0) {
    if (pages.found == pages.only) {
      handOn(pages, screen, pages.found, false);
      pages.done = true;
      return;
    }
  } else if (pages.holding && !handOn(pages, pages.held, pages.found - 1, true)) {
    return;  // the screen stays stopped
  }
  // Only the rows written since the last pause are copied: a copy of the whole screen at each
  // pause would make the cost the pauses times the screen.
  holdScreen(pages.held, screen, pages.holding);
  pages.holding = true;
  resumeScreen(screen);
}

display::DecodeResult applyItemsInPages(Pages& pages, Screen& screen, display::Decoder& decoder) {
  display::Item item;
  while (!screen.stopped) {
    display::DecodeResult result = display::nextItem(decoder, item);
    if (result != display::DecodeResult::kItem) return result;
    applyItem(screen, item);
    if (screen.stopped) pageAtPause(pages, screen);
  }
  return display::DecodeResult::kItem;
}

uint32_t pagesAtEnd(Pages& pages, const Screen& screen, bool ice) {
  bool endPage =
      !pages.holding || (!sameCells(pages.held, screen) &&
                         !(screen.clears != pages.held.clears && showsNothing(screen, ice)));
  uint32_t count = pages.found + (endPage ? 1 : 0);
  if (pages.only != 0) {
    if (endPage && count == pages.only) handOn(pages, screen, count, false);
    return count;
  }
  if (pages.holding && !handOn(pages, pages.held, pages.found, endPage)) return count;
  if (endPage) handOn(pages, screen, count, false);
  return count;
}

}  // namespace irtl::screen
