// A list that grows a block at a time: its items never move, and it never holds room for more
// than a block beyond them, however long it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace irtl::checker {

template <typename Item>
class BlockList {
 public:
  static constexpr size_t kPerBlock = 4096;

  size_t size() const { return count_; }
  Item& operator[](size_t at) { return blocks_[at / kPerBlock][at % kPerBlock]; }
  const Item& operator[](size_t at) const { return blocks_[at / kPerBlock][at % kPerBlock]; }

  // Makes room for `more` items after those held: an allocation that fails does so here,
  // before anything is changed, and push_back() then asks for none.
  void makeRoom(size_t more) {
    while (blocks_.size() * kPerBlock < count_ + more) {
      if (blocks_.size() == blocks_.capacity()) blocks_.reserve(2 * blocks_.size() + 16);
      blocks_.push_back(std::make_unique_for_overwrite<Item[]>(kPerBlock));
    }
  }
  // Adds an item; room must have been made for it.
  void push_back(const Item& item) {
    (*this)[count_] = item;
    ++count_;
  }

 private:
  std::vector<std::unique_ptr<Item[]>> blocks_;
  size_t count_ = 0;
};

}  // namespace irtl::checker
