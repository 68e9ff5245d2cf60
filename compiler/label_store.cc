#include "compiler/label_store.h"

#include <cstring>
#include <string_view>

#include "compiler/messages.h"
#include "compiler/output_writer.h"

namespace irtl::compiler {

namespace {

// An entry, packed in a block:
//   chain link (4 bytes): reference of the next older entry in the same index chain, 0 = none
//   hash (4 bytes) of the name, state (1 byte), value (5 bytes), name length (1 byte), name
//   (without its NUL).
// A reference is (block index << 16 | offset) + 1, so that 0 means none.
constexpr size_t kEntryHeader = 15;
constexpr size_t kHashOffset = 4;
constexpr size_t kStateOffset = 8;
constexpr size_t kValueOffset = 9;
constexpr size_t kLengthOffset = 14;

enum LabelState : uint8_t {
  kUndefined = 0,
  kDefined = 1,  // the value holds digits
  kNoValue = 2,  // defined where the position does not fit five digits: the value stays "?????"
};

constexpr uint8_t kUnknownValue[5] = {'?', '?', '?', '?', '?'};

uint32_t hashName(const uint8_t* name, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ name[i]) * 16777619u;
  // The multiplications carry differences only upwards; the index takes the low bits, so the
  // high ones are folded down into them.
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  return hash;
}

uint8_t* entryAt(LabelStore& store, uint32_t reference) {
  uint32_t at = reference - 1;
  return store.blocks[at >> 16] + (at & 0xFFFF);
}

uint32_t wordAt(const uint8_t* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

void setWord(uint8_t* bytes, uint32_t word) {
  std::memcpy(bytes, &word, sizeof word);
}

uint32_t bucketOf(const LabelStore& store, uint32_t hash) {
  return hash & (store.indexSize - 1);
}

uint8_t* findLabel(LabelStore& store, uint32_t hash, const uint8_t* name, size_t length) {
  for (uint32_t reference = store.head(bucketOf(store, hash)); reference != 0;) {
    uint8_t* entry = entryAt(store, reference);
    if (wordAt(entry + kHashOffset) == hash && entry[kLengthOffset] == length &&
        std::memcmp(entry + kEntryHeader, name, length) == 0) {
      return entry;
    }
    reference = wordAt(entry);
  }
  return nullptr;
}

// Doubles the index once it holds as many labels as heads, so that chains stay short. Its
// blocks come from the platform; when they cannot be had, the index stays as it is and only
// its chains grow longer: no label is lost for it.
void growIndex(CompilerState& state) {
  LabelStore& store = state.labels;
  uint32_t size = store.indexSize * 2;
  std::vector<uint32_t*> blocks;
  for (uint32_t i = 0; i < size / LabelStore::kHeadsPerBlock; ++i) {
    uint8_t* block = state.platform.allocateBlock();
    if (block == nullptr) {
      for (uint32_t* taken : blocks) state.platform.releaseBlock(reinterpret_cast<uint8_t*>(taken));
      return;
    }
    std::memset(block, 0, kBlockSize);
    blocks.push_back(reinterpret_cast<uint32_t*>(block));
  }
  LabelStore grown;  // only its index is used, to move the chains over
  grown.indexSize = size;
  grown.indexBlocks = std::move(blocks);
  for (uint32_t bucket = 0; bucket < store.indexSize; ++bucket) {
    for (uint32_t reference = store.head(bucket); reference != 0;) {
      uint8_t* entry = entryAt(store, reference);
      uint32_t older = wordAt(entry);
      uint32_t& head = grown.head(bucketOf(grown, wordAt(entry + kHashOffset)));
      setWord(entry, head);
      head = reference;
      reference = older;
    }
  }
  for (uint32_t* block : store.indexBlocks) {
    state.platform.releaseBlock(reinterpret_cast<uint8_t*>(block));
  }
  store.indexBlocks = std::move(grown.indexBlocks);
  store.indexSize = size;
}

// A new undefined label, or nullptr when no block can be had for it (reported each time).
uint8_t* addLabel(CompilerState& state, uint32_t hash, const uint8_t* name, size_t length) {
  LabelStore& store = state.labels;
  size_t size = kEntryHeader + length;
  if (store.blocks.empty() || store.nextFree + size > kBlockSize) {
    uint8_t* block = state.platform.allocateBlock();
    if (block == nullptr) {
      writeWarning(state, CompileWarning::kLabelMemory, nullptr, 0);
      if (state.observer != nullptr) state.observer->labelMemoryExhausted(state.tokenPosition);
      return nullptr;
    }
    store.blocks.push_back(block);
    store.nextFree = 0;
  }
  if (store.count >= store.indexSize) growIndex(state);
  uint32_t offset = store.nextFree;
  uint8_t* entry = store.blocks.back() + offset;
  store.nextFree += static_cast<uint32_t>(size);
  ++store.count;

  uint32_t& head = store.head(bucketOf(store, hash));
  setWord(entry, head);
  setWord(entry + kHashOffset, hash);
  entry[kStateOffset] = kUndefined;
  std::memcpy(entry + kValueOffset, kUnknownValue, sizeof kUnknownValue);
  entry[kLengthOffset] = static_cast<uint8_t>(length);
  std::memcpy(entry + kEntryHeader, name, length);
  head = ((static_cast<uint32_t>(store.blocks.size() - 1) << 16) | offset) + 1;
  return entry;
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

void defineLabel(CompilerState& state, uint8_t* entry, const uint8_t* name, size_t length) {
  // Values are recorded once: in the sizing pass, or in the single pass of a one-pass run. The
  // first definition wins.
  if (state.passFlag == 0 && state.twoPassRun) return;
  if (entry[kStateOffset] != kUndefined) return;
  if (formatPosition(state.outputByteCounter, entry + kValueOffset)) {
    entry[kStateOffset] = kDefined;
    return;
  }
  entry[kStateOffset] = kNoValue;
  writeWarning(state, CompileWarning::kLabelBeyondReach, name, length);
}

}  // namespace

void useLabel(CompilerState& state) {
  const uint8_t* name = state.wordText;
  size_t length = state.wordSize - 1u;
  uint32_t hash = hashName(name, length);
  uint8_t* entry = findLabel(state.labels, hash, name, length);
  if (entry == nullptr) entry = addLabel(state, hash, name, length);

  if (state.observer != nullptr) {
    std::string_view label(reinterpret_cast<const char*>(name), length);
    if ((state.tokenFlags & DefineMark) != 0) {
      state.observer->labelDefined(state.tokenPosition, label, state.outputByteCounter,
                                   state.outputByteCounter < kFirstUnwritablePosition);
    } else {
      state.observer->labelReferenced(state.tokenPosition, label);
    }
  }
  if ((state.tokenFlags & DefineMark) != 0) {
    // A label that could not be stored is defined nowhere: no other label changes.
    if (entry != nullptr) defineLabel(state, entry, name, length);
    return;
  }
  // A reference is five bytes whatever it holds, so both passes stay the same length.
  const uint8_t* value = entry != nullptr ? entry + kValueOffset : kUnknownValue;
  for (size_t i = 0; i < 5; ++i) emitRun(state, value[i], 1);
}

void releaseLabels(CompilerState& state) {
  for (uint8_t* block : state.labels.blocks) state.platform.releaseBlock(block);
  state.labels.blocks.clear();
  for (uint32_t* block : state.labels.indexBlocks) {
    state.platform.releaseBlock(reinterpret_cast<uint8_t*>(block));
  }
  state.labels.indexBlocks.clear();
}

}  // namespace irtl::compiler
