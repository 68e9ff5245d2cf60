// Documents are named by URIs; the files they include are paths on the disk.
#pragma once

#include <string>
#include <string_view>

namespace irtl::lsp {

// The path of a file: URI ("file:///a%20b/c.irt" is "/a b/c.irt"; on Windows
// "file:///c%3A/a.irt" is "c:/a.irt"), or empty when the URI names no local file. Paths are
// spelled as the system spells names (platform/name_syntax.h).
std::string pathOfUri(std::string_view uri);

// The file: URI of an absolute path, every byte but the unreserved ones and "/" escaped (and on
// Windows each "\\" made a "/").
std::string uriOfPath(std::string_view path);

// An absolute path with its "." and ".." steps and doubled separators taken out.
std::string normalPath(std::string_view path);

}  // namespace irtl::lsp
