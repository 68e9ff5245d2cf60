#include "compiler/label_store.h"

#include <cstring>
#include <string_view>

#include "compiler/messages.h"
#include "compiler/output_writer.h"

namespace irtl {

namespace {

// An entry, packed in a block:
//   chain link (4 bytes): reference of the next older entry in the same index chain, 0 = none
//   state (1 byte), value (5 bytes), name length (1 byte), name (without its NUL).
// A reference is (block index << 16 | offset) + 1, so that 0 means none.
constexpr size_t kEntryHeader = 11;
constexpr size_t kStateOffset = 4;
constexpr size_t kValueOffset = 5;
constexpr size_t kLengthOffset = 10;

enum LabelState : uint8_t {
  kUndefined = 0,
  kDefined = 1,  // the value holds digits
  kNoValue = 2,  // defined where the position does not fit five digits: the value stays "?????"
};

constexpr uint8_t kUnknownValue[5] = {'?', '?', '?', '?', '?'};
constexpr char kNoMemory[] = "Not enough memory to process all labels.\r\n\n";
constexpr char kTooFar[] = "\a: Label position beyond 99999.\r\n\n";
constexpr uint64_t kFirstUnwritablePosition = 100000;

uint32_t hashName(const uint8_t* name, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ name[i]) * 16777619u;
  return hash;
}

uint8_t* entryAt(LabelStore& store, uint32_t reference) {
  uint32_t at = reference - 1;
  return store.blocks[at >> 16] + (at & 0xFFFF);
}

uint32_t linkOf(const uint8_t* entry) {
  uint32_t link;
  std::memcpy(&link, entry, sizeof link);
  return link;
}

uint8_t* findLabel(LabelStore& store, uint32_t bucket, const uint8_t* name, size_t length) {
  for (uint32_t reference = store.buckets[bucket]; reference != 0;) {
    uint8_t* entry = entryAt(store, reference);
    if (entry[kLengthOffset] == length && std::memcmp(entry + kEntryHeader, name, length) == 0) {
      return entry;
    }
    reference = linkOf(entry);
  }
  return nullptr;
}

// A new undefined label, or nullptr when no block can be had for it (reported each time).
uint8_t* addLabel(CompilerState& state, uint32_t bucket, const uint8_t* name, size_t length) {
  LabelStore& store = state.labels;
  size_t size = kEntryHeader + length;
  if (store.blocks.empty() || store.nextFree + size > kBlockSize) {
    uint8_t* block = state.platform.allocateBlock();
    if (block == nullptr) {
      writeDiagnostic(state, reinterpret_cast<const uint8_t*>(kNoMemory), sizeof kNoMemory - 1);
      if (state.observer != nullptr) state.observer->labelMemoryExhausted(state.tokenPosition);
      return nullptr;
    }
    store.blocks.push_back(block);
    store.nextFree = 0;
  }
  uint32_t offset = store.nextFree;
  uint8_t* entry = store.blocks.back() + offset;
  store.nextFree += static_cast<uint32_t>(size);

  uint32_t link = store.buckets[bucket];
  std::memcpy(entry, &link, sizeof link);
  entry[kStateOffset] = kUndefined;
  std::memcpy(entry + kValueOffset, kUnknownValue, sizeof kUnknownValue);
  entry[kLengthOffset] = static_cast<uint8_t>(length);
  std::memcpy(entry + kEntryHeader, name, length);
  store.buckets[bucket] = ((static_cast<uint32_t>(store.blocks.size() - 1) << 16) | offset) + 1;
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
  uint8_t warning[kWordTextSize + sizeof kTooFar];
  std::memcpy(warning, name, length);
  std::memcpy(warning + length, kTooFar, sizeof kTooFar - 1);
  writeDiagnostic(state, warning, length + sizeof kTooFar - 1);
}

}  // namespace

void useLabel(CompilerState& state) {
  const uint8_t* name = state.wordText;
  size_t length = state.wordSize - 1u;
  uint32_t bucket = hashName(name, length) & (LabelStore::kBucketCount - 1);
  uint8_t* entry = findLabel(state.labels, bucket, name, length);
  if (entry == nullptr) entry = addLabel(state, bucket, name, length);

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
}

}  // namespace irtl
