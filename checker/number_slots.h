// The slots of a hash table whose entries are kept elsewhere, numbered, found by linear probing
// from their hashes. At most half the slots are taken, so a lookup mostly reads one slot, and
// the slots cost 8 to 16 bytes an entry.
//
// A slot holds its entry's number + 1 (0 is empty) in its low bits, as many as the slots need
// to number every entry, and the top bits of the entry's hash in the others: a slot whose entry
// has another hash is passed over without reading the entry, which is most often a cache miss.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace irtl::checker {

class NumberSlots {
 public:
  static constexpr uint32_t kNotFound = UINT32_MAX;

  // The number for which `isIt(number)` holds among those added with `hash`, or kNotFound.
  template <typename IsIt>
  uint32_t find(uint32_t hash, IsIt isIt) const {
    if (slots_.empty()) return kNotFound;
    const uint32_t tag = tagOf(hash);
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      uint32_t slot = slots_[at];
      if (slot == 0) return kNotFound;
      uint32_t number = (slot & numberMask_) - 1;
      if ((slot & ~numberMask_) == tag && isIt(number)) return number;
    }
  }

  // Starts loading the slot where a lookup of `hash` begins.
  void prefetch(uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask_]);
  }
  // The number in that slot when its hash may be `hash`, else kNotFound: the entry that a
  // lookup most likely reads next.
  uint32_t likely(uint32_t hash) const {
    if (slots_.empty()) return kNotFound;
    uint32_t slot = slots_[hash & mask_];
    return slot != 0 && (slot & ~numberMask_) == tagOf(hash) ? (slot & numberMask_) - 1 : kNotFound;
  }

  // Makes room for `count` numbers, taking the numbers 0 to `taken` - 1 over by their hashes
  // (`hashOf(number)`) when the slots grow. Throws std::bad_alloc, changing nothing, when memory
  // runs out; add() then asks for none.
  template <typename HashOf>
  void reserve(size_t count, uint32_t taken, HashOf hashOf) {
    if (2 * count <= slots_.size()) return;
    size_t size = slots_.empty() ? 16 : slots_.size();
    while (2 * count > size) size *= 2;
    std::vector<uint32_t> grown(size, 0);
    slots_.swap(grown);
    mask_ = size - 1;
    // Numbers up to size / 2, and the slot's 0: as many bits as the positions take.
    numberMask_ = static_cast<uint32_t>(mask_);
    // A large table lies outside the caches: each slot's load starts a few numbers ahead.
    constexpr uint32_t kAhead = 16;
    uint32_t hashes[kAhead];
    for (uint32_t number = 0; number < taken + kAhead; ++number) {
      if (number >= kAhead) put(hashes[number % kAhead], number - kAhead);
      if (number < taken) {
        hashes[number % kAhead] = hashOf(number);
        prefetch(hashes[number % kAhead]);
      }
    }
  }

  // Adds `number` (not added before) with `hash`; room must have been made for it.
  void add(uint32_t hash, uint32_t number) { put(hash, number); }

  void clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    mask_ = 0;
    numberMask_ = 0;
  }

 private:
  // The hash's bits that the position does not use, where the slot keeps them.
  uint32_t tagOf(uint32_t hash) const { return hash & ~numberMask_; }

  void put(uint32_t hash, uint32_t number) {
    size_t at = hash & mask_;
    while (slots_[at] != 0) at = (at + 1) & mask_;
    slots_[at] = tagOf(hash) | (number + 1);
  }

  std::vector<uint32_t> slots_;
  size_t mask_ = 0;
  uint32_t numberMask_ = 0;
};

}  // namespace irtl::checker
