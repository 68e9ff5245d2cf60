#include "compiler/token_cache.h"

#include <cstring>

#include "compiler/compiler_state.h"

namespace irtl::compiler {

void rememberToken(CompilerState& state, size_t tokenLength, const uint8_t* output, size_t count) {
  if (tokenLength > kCachedTokenLimit || state.tokenCache == nullptr) return;
  // tokenText holds 256 bytes, so its first 32 may always be read.
  const TokenKey key = token_cache_detail::keyOf(state.token.tokenText, tokenLength);
  uint64_t hash = token_cache_detail::hashOf(key);
  TokenCache::Slot* slot = &state.tokenCache->slots[token_cache_detail::firstSlotOf(hash)];
  // The first slot when it is free, else the second when that is; a text that finds both
  // taken takes the place of the first one's.
  if (slot->length != 0) {
    TokenCache::Slot* second = &state.tokenCache->slots[token_cache_detail::secondSlotOf(hash)];
    if (second->length == 0) slot = second;
  }
  *slot = TokenCache::Slot{};
  std::memcpy(slot->text, key.bytes, kCachedTokenLimit);
  std::memcpy(slot->output, output, count);
  slot->length = static_cast<uint8_t>(tokenLength);
  slot->outputLength = static_cast<uint8_t>(count);
}

}  // namespace irtl::compiler
