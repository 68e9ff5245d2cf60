// What the editor says of a keyword: the name of its group, the bytes it compiles to, and what
// it does, in a line.
#pragma once

#include <string>
#include <string_view>

#include "language/keyword_table.h"

namespace irtl::lsp {

std::string_view groupName(KeywordGroup group);

// The bytes of the keyword alone as hexadecimal pairs ("16 02"); a colour's as the
// foreground's attribute; empty for the keywords that give none of their own.
std::string keywordBytes(const Keyword& keyword);
// The same with `code` in place of the keyword's own (its attribute, for a colour).
std::string keywordBytes(const Keyword& keyword, uint8_t code);

// One line on what the keyword does.
std::string keywordMeaning(const Keyword& keyword);

// "0F 41": bytes as upper-case hexadecimal pairs.
std::string hexBytes(const uint8_t* bytes, size_t count);

}  // namespace irtl::lsp
