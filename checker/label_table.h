// The labels a check meets, each name held once, numbered in the order they were first met.
//
// A source may hold a million labels, so a label costs little: a record of 16 bytes that holds
// a name of up to 8 bytes itself (a longer one stands in blocks of names that never move), the
// facts the check keeps of it, and its slot. The records stand in blocks too, so that the table
// grows without moving them or asking for twice their room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "checker/block_list.h"
#include "checker/number_slots.h"

namespace irtl::checker {

struct LabelRecord {
  uint8_t name[8];      // the name itself, or where it stands (a pointer) when it is longer
  uint32_t definition;  // see FindingCollector
  uint16_t length;
  uint8_t flags;  // the collector's
  uint8_t spare;
};
static_assert(sizeof(LabelRecord) == 16);

// The hash of a label's name.
uint32_t hashLabelName(std::string_view name);

class LabelTable {
 public:
  static constexpr uint32_t kNotFound = NumberSlots::kNotFound;

  uint32_t size() const { return static_cast<uint32_t>(records_.size()); }
  LabelRecord& operator[](uint32_t label) { return records_[label]; }
  const LabelRecord& operator[](uint32_t label) const { return records_[label]; }
  std::string_view nameOf(uint32_t label) const { return nameOf((*this)[label]); }
  std::string_view nameOf(const LabelRecord& record) const;

  // The label named `name` (whose hash is `hash`), or kNotFound.
  uint32_t find(std::string_view name, uint32_t hash) const;
  // Lets go of what finds the labels by name: they are only read by number after it, and no
  // label is added.
  void forgetLookUps() { slots_.clear(); }
  // Starts loading what a lookup of `hash` reads: its slot, and then (once the slot has come)
  // the record it most likely finds.
  void prefetchSlot(uint32_t hash) const { slots_.prefetch(hash); }
  void prefetchRecord(uint32_t hash) const {
    uint32_t label = slots_.likely(hash);
    if (label != kNotFound) __builtin_prefetch(&(*this)[label]);
  }
  // Adds the label `name`, which the table does not hold, with its flags and definition 0.
  // Throws std::bad_alloc, changing nothing, when memory runs out.
  uint32_t add(std::string_view name, uint32_t hash);

 private:
  static constexpr size_t kNameBlock = 65536;

  BlockList<LabelRecord> records_;
  std::vector<std::unique_ptr<char[]>> names_;  // the names longer than a record holds
  size_t namesUsed_ = kNameBlock;               // in the last block of names
  NumberSlots slots_;
};

// Some labels of a table, found by name: those a pass still looks for.
class LabelSubset {
 public:
  // Throws std::bad_alloc when memory runs out.
  void add(const LabelTable& table, uint32_t label);
  bool empty() const { return labels_.empty(); }
  // The label named `name` among them (its hash is `hash`), or LabelTable::kNotFound.
  uint32_t find(const LabelTable& table, std::string_view name, uint32_t hash) const;
  void clear();

 private:
  std::vector<uint32_t> labels_;
  NumberSlots slots_;
};

}  // namespace irtl::checker
