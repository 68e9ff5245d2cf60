// Text taken from a file, made safe to show on a terminal or in a page: a title, a token, a
// name that a source holds could otherwise carry escape sequences (ESC [ 2 J, a window title)
// to whoever reads the message.
#pragma once

#include <string>
#include <string_view>

namespace irtl::toolkit {

// Printable ASCII (0x20 to 0x7E) as it stands; every other byte, and the backslash, as \xHH
// (upper-case hex), so that the text shows every byte unambiguously on one line.
std::string shownText(std::string_view bytes);

// The same for a file name, which the system shows in UTF-8: a well-formed UTF-8 sequence of
// a character from U+00A0 on also stands as it is. Control characters (C0, DEL, C1), bytes
// that are not UTF-8, and the backslash are \xHH.
std::string shownName(std::string_view bytes);

}  // namespace irtl::toolkit
