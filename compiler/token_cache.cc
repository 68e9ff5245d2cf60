#include "compiler/token_cache.h"

#include <cstring>

#include "compiler/compiler_state.h"

namespace irtl {

void rememberToken(CompilerState& state, size_t tokenLength, const uint8_t* output, size_t count) {
  if (tokenLength > kCachedTokenLimit) return;
  // tokenText holds 256 bytes, so its first 32 may always be read.
  uint64_t hash = token_cache_detail::hashOf(state.tokenText, tokenLength);
  TokenCache::Set& set = state.tokenCache.sets[token_cache_detail::setOf(hash)];
  // The newest goes first; the oldest of a full set is dropped.
  for (size_t way = TokenCache::kWays - 1; way > 0; --way) {
    set.tags[way] = set.tags[way - 1];
    set.lengths[way] = set.lengths[way - 1];
    set.outputLengths[way] = set.outputLengths[way - 1];
    std::memcpy(set.outputs[way], set.outputs[way - 1], kLongestCommand);
    std::memcpy(set.texts[way], set.texts[way - 1], kCachedTokenLimit);
  }
  set.tags[0] = token_cache_detail::tagOf(hash);
  set.lengths[0] = static_cast<uint8_t>(tokenLength);
  set.outputLengths[0] = static_cast<uint8_t>(count);
  std::memset(set.outputs[0], 0, kLongestCommand);
  std::memcpy(set.outputs[0], output, count);
  std::memcpy(set.texts[0], state.tokenText, tokenLength);
}

}  // namespace irtl
