#include "checker/label_table.h"

#include <cstring>
#include <new>

namespace irtl::checker {

namespace {

constexpr size_t kInlineName = sizeof(LabelRecord{}.name);

uint64_t mixed(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

}  // namespace

uint32_t hashLabelName(std::string_view name) {
  // Eight bytes at a time: most names are one or two loads.
  uint64_t h = (name.size() + 1) * 0x9E3779B97F4A7C15ull;
  size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, name.data() + at, 8);
    h = mixed(h ^ word) * 0xC4CEB9FE1A85EC53ull;
  }
  if (at < name.size()) {
    uint64_t word = 0;
    std::memcpy(&word, name.data() + at, name.size() - at);
    h = h ^ word;
  }
  return static_cast<uint32_t>(mixed(h));
}

std::string_view LabelTable::nameOf(const LabelRecord& record) const {
  if (record.length <= kInlineName) {
    return {reinterpret_cast<const char*>(record.name), record.length};
  }
  const char* stored;
  std::memcpy(&stored, record.name, sizeof stored);
  return {stored, record.length};
}

uint32_t LabelTable::find(std::string_view name, uint32_t hash) const {
  return slots_.find(hash, [&](uint32_t label) {
    const LabelRecord& record = (*this)[label];
    return record.length == name.size() && nameOf(record) == name;
  });
}

uint32_t LabelTable::add(std::string_view name, uint32_t hash) {
  const uint32_t count = size();
  if (name.size() > kNameBlock || count == kNotFound) throw std::bad_alloc();
  // Everything that may fail comes first.
  // The hashes of the labels held are worked out again when the slots grow: a name is a load
  // or two.
  slots_.reserve(size_t{count} + 1, count,
                 [this](uint32_t label) { return hashLabelName(nameOf(label)); });
  records_.makeRoom(1);
  LabelRecord record{};
  record.length = static_cast<uint16_t>(name.size());
  if (name.size() <= kInlineName) {
    std::memcpy(record.name, name.data(), name.size());
  } else {
    if (kNameBlock - namesUsed_ < name.size()) {
      names_.push_back(std::make_unique_for_overwrite<char[]>(kNameBlock));
      namesUsed_ = 0;
    }
    char* stored = names_.back().get() + namesUsed_;
    std::memcpy(stored, name.data(), name.size());
    namesUsed_ += name.size();
    std::memcpy(record.name, &stored, sizeof stored);
  }
  records_.push_back(record);
  slots_.add(hash, count);
  return count;
}

void LabelSubset::add(const LabelTable& table, uint32_t label) {
  auto count = static_cast<uint32_t>(labels_.size());
  slots_.reserve(size_t{count} + 1, count,
                 [&](uint32_t member) { return hashLabelName(table.nameOf(labels_[member])); });
  labels_.push_back(label);
  slots_.add(hashLabelName(table.nameOf(label)), count);
}

uint32_t LabelSubset::find(const LabelTable& table, std::string_view name, uint32_t hash) const {
  uint32_t member = slots_.find(hash, [&](uint32_t at) {
    const LabelRecord& record = table[labels_[at]];
    return record.length == name.size() && table.nameOf(record) == name;
  });
  return member == NumberSlots::kNotFound ? LabelTable::kNotFound : labels_[member];
}

void LabelSubset::clear() {
  labels_.clear();
  labels_.shrink_to_fit();
  slots_.clear();
}

}  // namespace irtl::checker
