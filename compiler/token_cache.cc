#include "compiler/token_cache.h"

#include <cstring>

#include "compiler/compiler_state.h"

namespace irtl {

void rememberToken(CompilerState& state, size_t tokenLength, const uint8_t* output, size_t count) {
  if (tokenLength > kCachedTokenLimit) return;
  // tokenText holds 256 bytes, so its first 32 may always be read.
  uint64_t hash = token_cache_detail::hashOf(state.tokenText, tokenLength);
  size_t set = token_cache_detail::setOf(hash);
  TokenCache::Head& head = state.tokenCache.heads[set];
  TokenCache::Way* ways = state.tokenCache.ways[set];
  // The newest goes first; the oldest of a full set is dropped.
  for (size_t way = TokenCache::kWays - 1; way > 0; --way) {
    head.tags[way] = head.tags[way - 1];
    head.lengths[way] = head.lengths[way - 1];
    ways[way] = ways[way - 1];
  }
  head.tags[0] = token_cache_detail::tagOf(hash);
  head.lengths[0] = static_cast<uint8_t>(tokenLength);
  ways[0] = TokenCache::Way{};
  std::memcpy(ways[0].text, state.tokenText, tokenLength);
  std::memcpy(ways[0].output, output, count);
  ways[0].outputLength = static_cast<uint8_t>(count);
}

}  // namespace irtl
