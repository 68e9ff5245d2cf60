#include "compiler/token_cache.h"

#include <cstring>

#include "compiler/compiler_state.h"

namespace irtl {

void rememberToken(CompilerState& state, size_t tokenLength, const uint8_t* output, size_t count) {
  if (tokenLength > kCachedTokenLimit) return;
  // tokenText holds 256 bytes, so its first 32 may always be read.
  TokenCache::Entry* set =
      state.tokenCache.entries[token_cache_detail::setOf(state.tokenText, tokenLength)];
  // The newest goes first; the oldest of a full set is dropped.
  std::memmove(set + 1, set, sizeof(TokenCache::Entry) * (TokenCache::kWays - 1));
  TokenCache::Entry& entry = set[0];
  entry = TokenCache::Entry{};
  entry.length = static_cast<uint8_t>(tokenLength);
  entry.outputLength = static_cast<uint8_t>(count);
  std::memcpy(entry.output, output, count);
  std::memcpy(entry.text, state.tokenText, tokenLength);
}

}  // namespace irtl
