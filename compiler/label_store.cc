#include "compiler/label_store.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>

#include "compiler/byte_search.h"
#include "compiler/messages.h"
#include "compiler/output_writer.h"

namespace irtl::compiler {

namespace {

// The table's blocks hold 1,024 buckets each (compiler_state.h has their layout).
constexpr uint32_t kBucketsPerBlock = kBlockSize / sizeof(LabelBucket);
constexpr size_t kSlotsPerBucket = std::size(LabelBucket{}.slots);
constexpr size_t kSlotName = sizeof(LabelSlot{}.name);
// A short name's slot is told by its length and its name, the bytes before its state: the
// first eight of them and the eight that end there.
constexpr size_t kIdentity = offsetof(LabelSlot, state);
static_assert(offsetof(LabelSlot, name) == 1 && kIdentity == 1 + kSlotName);
// Where a long name's hash and place stand in the name bytes of its slot.
constexpr size_t kHashAt = 0;
constexpr size_t kPlaceAt = 4;
// The table takes a bucket more whenever it holds twice as many labels as it has buckets, so
// that nearly every chain ends in its first bucket at any number of labels.
constexpr uint32_t kLabelsPerBucket = 2;

enum LabelState : uint8_t {
  kUndefined = 0,
  kDefined = 1,  // the value holds digits
  kNoValue = 2,  // defined where the position does not fit five digits: the value stays "?????"
};

constexpr uint8_t kUnknownValue[5] = {'?', '?', '?', '?', '?'};

uint32_t wordAt(const uint8_t* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

void setWord(uint8_t* bytes, uint32_t word) {
  std::memcpy(bytes, &word, sizeof word);
}

// The slot's bytes as they stand in memory, for the loads that compare names.
const uint8_t* bytesOf(const LabelSlot& slot) {
  return reinterpret_cast<const uint8_t*>(&slot);
}

// The hash of a name, a byte at a time.
constexpr uint32_t kHashStart = 2166136261u;
uint32_t hashStep(uint32_t hash, uint8_t byte) {
  return (hash ^ byte) * 16777619u;
}
uint32_t hashEnd(uint32_t hash) {
  // The multiplications carry differences only upwards; the table takes the low bits, so the
  // high ones are folded down into them.
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  return hash;
}
uint32_t hashName(const uint8_t* name, size_t length) {
  uint32_t hash = kHashStart;
  for (size_t i = 0; i < length; ++i) hash = hashStep(hash, name[i]);
  return hashEnd(hash);
}

// A name being looked up, with its hash and, when it is short enough to stand in a slot, the
// slot's first bytes as they hold it.
struct LabelKey {
  const uint8_t* name;
  size_t length;
  uint32_t hash;
  uint64_t identity[2];  // the slot's bytes 0 to 7 and 6 to 13
};

// The key of a name in a buffer that may be read up to kSlotName bytes from its start (the word
// buffer), whatever stands past the name.
LabelKey keyOf(const uint8_t* name, size_t length) {
  LabelKey key{name, length, hashName(name, length), {}};
  if (length > kSlotName) return key;
  if constexpr (std::endian::native == std::endian::little) {
    // From two loads, the bytes past the name masked off: no store of single bytes that the
    // loads would have to wait for.
    key.identity[0] = length | loadFirst(name, length) << 8;
    key.identity[1] = length > kIdentity - 8 - 1
                          ? loadFirst(name + kIdentity - 8 - 1, length - (kIdentity - 8 - 1))
                          : 0;
  } else {
    uint8_t identity[kIdentity] = {static_cast<uint8_t>(length)};
    std::memcpy(identity + offsetof(LabelSlot, name), name, length);
    key.identity[0] = load8(identity);
    key.identity[1] = load8(identity + kIdentity - 8);
  }
  return key;
}

LabelBucket* bucketAt(const std::vector<LabelBucket*>& table, uint32_t bucket) {
  return table[bucket / kBucketsPerBlock] + bucket % kBucketsPerBlock;
}

LabelBucket* overflowAt(const LabelStore& store, uint32_t link) {
  return bucketAt(store.overflow, link - 1);
}

const uint8_t* nameOf(const LabelStore& store, const LabelSlot& slot) {
  if (slot.length <= kSlotName) return slot.name;
  uint32_t at = wordAt(slot.name + kPlaceAt);
  return store.names[at >> 16] + (at & 0xFFFF);
}

uint32_t hashOf(const LabelStore& store, const LabelSlot& slot) {
  return slot.length <= kSlotName ? hashName(nameOf(store, slot), slot.length)
                                  : wordAt(slot.name + kHashAt);
}

bool matches(const LabelStore& store, const LabelSlot& slot, const LabelKey& key) {
  if (key.length <= kSlotName) {
    return load8(bytesOf(slot)) == key.identity[0] &&
           load8(bytesOf(slot) + kIdentity - 8) == key.identity[1];
  }
  return slot.length == key.length && wordAt(slot.name + kHashAt) == key.hash &&
         std::memcmp(nameOf(store, slot), key.name, key.length) == 0;
}

// The bucket that starts the chain of `hash`: by the finer mask once its bucket has been split.
uint32_t bucketOf(const LabelStore& store, uint32_t hash) {
  // Without a branch: which side of the split a hash falls on is as good as random.
  const uint32_t coarse = hash & (store.level - 1);
  const uint32_t fine = hash & (2 * store.level - 1);
  const uint32_t finer = 0u - static_cast<uint32_t>(coarse < store.split);
  return (fine & finer) | (coarse & ~finer);
}

// Where a lookup ends: the label's slot, or the first empty slot of its chain, or (slot
// nullptr) the last bucket of a chain with no empty slot.
struct Place {
  LabelSlot* slot;
  LabelBucket* bucket;
};

Place placeOf(const LabelStore& store, const LabelKey& key) {
  LabelBucket* bucket = bucketAt(store.table, bucketOf(store, key.hash));
  for (;;) {
    for (LabelSlot& slot : bucket->slots) {
      if (slot.length == 0 || matches(store, slot, key)) return {&slot, bucket};
    }
    if (bucket->link == 0) return {nullptr, bucket};
    bucket = overflowAt(store, bucket->link);
  }
}

// Makes room in a list of the store's blocks before a block is taken for it: the list's
// std::bad_alloc must not leave a block that no list holds, which would never be given back.
template <typename Block>
void makeRoomForBlock(std::vector<Block*>& blocks) {
  if (blocks.size() == blocks.capacity()) blocks.reserve(blocks.empty() ? 1 : 2 * blocks.size());
}

// A new block of empty buckets for the store, or nullptr when none can be had.
LabelBucket* newBlock(CompilerState& state) {
  uint8_t* block = state.platform.allocateBlock();
  if (block == nullptr) return nullptr;
  std::memset(block, 0, kBlockSize);
  return reinterpret_cast<LabelBucket*>(block);
}

// An empty overflow bucket, as its number + 1; 0 when no block can be had for it.
uint32_t newOverflowBucket(CompilerState& state) {
  LabelStore& store = state.labels;
  uint32_t link = store.freeOverflow;
  if (link != 0) {
    store.freeOverflow = overflowAt(store, link)->link;
    *overflowAt(store, link) = LabelBucket{};
    return link;
  }
  if (store.overflow.empty() || store.overflowUsed == kBucketsPerBlock) {
    makeRoomForBlock(store.overflow);
    LabelBucket* block = newBlock(state);
    if (block == nullptr) return 0;
    store.overflow.push_back(block);
    store.overflowUsed = 0;
  }
  return static_cast<uint32_t>(store.overflow.size() - 1) * kBucketsPerBlock +
         store.overflowUsed++ + 1;
}

void freeOverflowBucket(LabelStore& store, uint32_t link) {
  overflowAt(store, link)->link = store.freeOverflow;
  store.freeOverflow = link;
}

// Slots of one chain in order, for moving its labels: where the next slot stands, and the
// bucket it is in.
struct ChainCursor {
  LabelBucket* bucket;
  size_t slot = 0;

  LabelSlot* at() const { return &bucket->slots[slot]; }
};

// Splits the next bucket of this round in two, by one more bit of each label's hash, and takes
// the new bucket into the table; false when the memory for it cannot be had (the table stays as
// it is, and its chains grow longer instead).
bool splitBucket(CompilerState& state) {
  LabelStore& store = state.labels;
  const uint32_t from = store.split;
  const uint32_t to = store.level + from;
  const uint32_t mask = 2 * store.level - 1;
  if (to / kBucketsPerBlock == store.table.size()) {
    makeRoomForBlock(store.table);
    LabelBucket* block = newBlock(state);
    if (block == nullptr) return false;
    store.table.push_back(block);
  }
  // The labels that move may need more buckets than the new one: they are taken first, so that
  // the split is done whole or not at all (the buckets the old chain no longer needs are given
  // back after it). A chain of one bucket moves at most a bucket's worth.
  uint32_t moving = 0;
  if (bucketAt(store.table, from)->link != 0) {
    for (LabelBucket* bucket = bucketAt(store.table, from);;
         bucket = overflowAt(store, bucket->link)) {
      for (size_t i = 0; i < kSlotsPerBucket && bucket->slots[i].length != 0; ++i) {
        moving += (hashOf(store, bucket->slots[i]) & mask) == to;
      }
      if (bucket->link == 0) break;
    }
  }
  LabelBucket* last = bucketAt(store.table, to);
  for (uint32_t taken = kSlotsPerBucket; taken < moving; taken += kSlotsPerBucket) {
    uint32_t link = newOverflowBucket(state);
    if (link == 0) {
      for (uint32_t given = bucketAt(store.table, to)->link; given != 0;) {
        uint32_t next = overflowAt(store, given)->link;
        freeOverflowBucket(store, given);
        given = next;
      }
      bucketAt(store.table, to)->link = 0;
      return false;
    }
    last->link = link;
    last = overflowAt(store, link);
  }
  // The old chain is compacted in place as its labels are read; the new one filled in order.
  ChainCursor read{bucketAt(store.table, from)};
  ChainCursor kept{read.bucket};
  ChainCursor moved{bucketAt(store.table, to)};
  auto advance = [&store](ChainCursor& cursor) {
    if (++cursor.slot == kSlotsPerBucket) {
      uint32_t link = cursor.bucket->link;
      cursor.bucket = link == 0 ? nullptr : overflowAt(store, link);
      cursor.slot = 0;
    }
  };
  uint32_t keptCount = 0;
  while (read.bucket != nullptr && read.at()->length != 0) {
    LabelSlot* slot = read.at();
    bool moves = (hashOf(store, *slot) & mask) == to;
    ChainCursor& target = moves ? moved : kept;
    if (target.at() != slot) *target.at() = *slot;
    advance(target);
    advance(read);
    keptCount += !moves;
  }
  // The old chain keeps the buckets its labels fill; the rest of the last one is emptied and
  // the buckets after it are given back.
  LabelBucket* bucket = bucketAt(store.table, from);
  for (uint32_t full = kSlotsPerBucket; full < keptCount; full += kSlotsPerBucket) {
    bucket = overflowAt(store, bucket->link);
  }
  const size_t inLast = keptCount == 0 ? 0 : (keptCount - 1) % kSlotsPerBucket + 1;
  for (size_t i = inLast; i < kSlotsPerBucket; ++i) bucket->slots[i] = LabelSlot{};
  for (uint32_t link = bucket->link; link != 0;) {
    uint32_t next = overflowAt(store, link)->link;
    freeOverflowBucket(store, link);
    link = next;
  }
  bucket->link = 0;
  if (++store.split == store.level) {
    store.level *= 2;
    store.split = 0;
  }
  return true;
}

void reportNoMemory(CompilerState& state) {
  writeWarning(state, CompileWarning::kLabelMemory, nullptr, 0);
  if (state.observer != nullptr) state.observer->labelMemoryExhausted(state.tokenPosition);
}

// A new undefined label, or nullptr when it cannot be stored (reported each time).
LabelSlot* addLabel(CompilerState& state, const LabelKey& key) {
  LabelStore& store = state.labels;
  // The table takes a bucket more before the label; when it cannot, chains grow longer.
  if (store.count >= kLabelsPerBucket * store.buckets()) splitBucket(state);
  LabelSlot slot{};
  slot.length = static_cast<uint8_t>(key.length);
  slot.state = kUndefined;
  std::memcpy(slot.value, kUnknownValue, sizeof kUnknownValue);
  if (key.length <= kSlotName) {
    std::memcpy(slot.name, key.name, key.length);
  } else {
    if (store.names.empty() || store.namesUsed + key.length > kBlockSize) {
      makeRoomForBlock(store.names);
      uint8_t* block = state.platform.allocateBlock();
      if (block == nullptr) {
        reportNoMemory(state);
        return nullptr;
      }
      store.names.push_back(block);
      store.namesUsed = 0;
    }
    setWord(slot.name + kHashAt, key.hash);
    setWord(slot.name + kPlaceAt,
            static_cast<uint32_t>(store.names.size() - 1) << 16 | store.namesUsed);
    std::memcpy(store.names.back() + store.namesUsed, key.name, key.length);
    store.namesUsed += static_cast<uint32_t>(key.length);
  }
  Place place = placeOf(store, key);
  if (place.slot == nullptr) {
    // The chain goes on in a new overflow bucket, whose first slot takes the label.
    uint32_t link = newOverflowBucket(state);
    if (link == 0) {
      reportNoMemory(state);
      return nullptr;
    }
    place.bucket->link = link;
    place.slot = &overflowAt(store, link)->slots[0];
  }
  *place.slot = slot;
  ++store.count;
  return place.slot;
}

// The label's slot, stored now when it is new; nullptr when it cannot be stored.
LabelSlot* labelSlot(CompilerState& state, const uint8_t* name, size_t length) {
  LabelStore& store = state.labels;
  if (!store.used()) {
    makeRoomForBlock(store.table);
    LabelBucket* block = newBlock(state);
    if (block == nullptr) {
      reportNoMemory(state);
      return nullptr;
    }
    store.table.push_back(block);
    store.level = kBucketsPerBlock;
  }
  LabelKey key = keyOf(name, length);
  Place place = placeOf(store, key);
  if (place.slot != nullptr && place.slot->length != 0) return place.slot;
  return addLabel(state, key);
}

// The position as five zero-padded digits; false when it does not fit in five digits.
bool formatPosition(uint64_t position, uint8_t digits[5]) {
  if (position >= kFirstUnwritablePosition) return false;
  for (int i = 4; i >= 0; --i) {
    digits[i] = static_cast<uint8_t>('0' + position % 10);
    position /= 10;
  }
  return true;
}

void defineLabel(CompilerState& state, LabelSlot& slot, const uint8_t* name, size_t length) {
  // Values are recorded once: in the sizing pass, or in the single pass of a one-pass run. The
  // first definition wins.
  if (!state.sizingPass && state.twoPassRun) return;
  if (slot.state != kUndefined) return;
  if (formatPosition(state.output.byteCounter, slot.value)) {
    slot.state = kDefined;
    return;
  }
  slot.state = kNoValue;
  writeWarning(state, CompileWarning::kLabelBeyondReach, name, length);
}

// For the guess of the next label: each byte as a label word holds it (A to Z lower-cased),
// and kGuessEnds where it ends a word or stands between words.
constexpr uint16_t kGuessEnds = 0x100;
constexpr auto kGuessBytes = [] {
  std::array<uint16_t, 256> table{};
  for (size_t byte = 0; byte < table.size(); ++byte) {
    bool ends = byte == ' ' || byte == ']' || byte == '[' || byte == '/' || byte == '\t' ||
                byte == '\r' || byte == '\n';
    table[byte] = static_cast<uint16_t>(ends                         ? kGuessEnds
                                        : byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A')
                                                                     : byte);
  }
  return table;
}();

// The bucket of a label that the source most likely names soon, as far as the input buffer
// shows it: the second word from here, in this token or in the tokens after it (the word
// before it was guessed by the label use before, whose guess, made in the same filling of the
// buffer, ended where this one starts); nullptr when none is seen. Only a guess, for a load started
// early: a large table lies mostly outside the caches. A wrong one costs a load and nothing else.
const LabelBucket* bucketToPrefetch(CompilerState& state) {
  constexpr size_t kLookAhead = 128;
  // A table that the caches hold needs no guess.
  constexpr uint32_t kPrefetchFrom = 8 * kBucketsPerBlock;
  LabelStore& store = state.labels;
  if (state.input.count == 0 || store.buckets() < kPrefetchFrom) return nullptr;
  size_t from = state.input.position;
  size_t words = 2;
  if (store.guessFill == state.input.fills && store.guessEnd >= from &&
      store.guessEnd < state.input.count) {
    from = store.guessEnd;
    words = 1;
  }
  const uint8_t* at = state.input.buffer + from;
  const uint8_t* end = state.input.buffer + state.input.count;
  if (static_cast<size_t>(end - at) > kLookAhead) end = at + kLookAhead;
  uint32_t hash = kHashStart;
  for (size_t word = 0; word < words; ++word) {
    while (at < end && kGuessBytes[*at] == kGuessEnds) ++at;
    const uint8_t* start = at;
    hash = kHashStart;
    for (uint16_t byte; at < end && (byte = kGuessBytes[*at]) != kGuessEnds; ++at) {
      hash = hashStep(hash, static_cast<uint8_t>(byte));
    }
    if (at == end || at == start) return nullptr;  // the word may go on past what is seen
  }
  store.guessEnd = static_cast<uint32_t>(at - state.input.buffer);
  store.guessFill = state.input.fills;
  return bucketAt(store.table, bucketOf(store, hashEnd(hash)));
}

}  // namespace

void useLabel(CompilerState& state) {
  const uint8_t* name = state.token.wordText;
  size_t length = state.token.wordSize - 1u;
  LabelSlot* slot = labelSlot(state, name, length);

  if (state.observer != nullptr) {
    std::string_view label(reinterpret_cast<const char*>(name), length);
    if ((state.token.tokenFlags & DefineMark) != 0) {
      state.observer->labelDefined(state.tokenPosition, label, state.output.byteCounter,
                                   state.output.byteCounter < kFirstUnwritablePosition);
    } else {
      state.observer->labelReferenced(state.tokenPosition, label);
    }
  }
  if ((state.token.tokenFlags & DefineMark) != 0) {
    // A label that could not be stored is defined nowhere: no other label changes.
    if (slot != nullptr) defineLabel(state, *slot, name, length);
  } else {
    // A reference is five bytes whatever it holds, so both passes stay the same length.
    const uint8_t* value = slot != nullptr ? slot->value : kUnknownValue;
    emitBytes(state, value, 5);
  }
  // Started now, the load of a label met soon is on its way while this token is finished.
  if (const LabelBucket* bucket = bucketToPrefetch(state)) __builtin_prefetch(bucket);
}

void releaseLabels(CompilerState& state) {
  LabelStore& store = state.labels;
  for (std::vector<LabelBucket*>* blocks : {&store.table, &store.overflow}) {
    for (LabelBucket* block : *blocks) {
      state.platform.releaseBlock(reinterpret_cast<uint8_t*>(block));
    }
    blocks->clear();
  }
  for (uint8_t* block : store.names) state.platform.releaseBlock(block);
  store.names.clear();
}

}  // namespace irtl::compiler
