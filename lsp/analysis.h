// One compilation of a document, as irtlcheck compiles a source: the checker's findings, the
// labels with every place that defines or references them, the files met and the size of the
// display file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/findings.h"
#include "compiler/compile.h"
#include "lsp/token_index.h"
#include "platform/platform.h"

namespace irtl::lsp {

// A token's "[" in a file of the compile.
struct CompilePlace {
  uint32_t file = 0;  // in Analysis::files
  uint64_t offset = 0;
  uint64_t line = 1;    // from 1, counting LF bytes
  uint64_t column = 1;  // from 1, in bytes
};

// The places of a label of one kind, in the order the compile met them. Most labels have one
// of each, held in the list itself; the others stand after it, in a block of their own.
class PlaceList {
 public:
  PlaceList() = default;
  PlaceList(const PlaceList& other) { *this = other; }
  PlaceList& operator=(const PlaceList& other);
  PlaceList(PlaceList&&) noexcept = default;
  PlaceList& operator=(PlaceList&&) noexcept = default;

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  const CompilePlace& operator[](size_t at) const { return at == 0 ? first_ : more_[at - 1]; }
  const CompilePlace& front() const { return first_; }
  const CompilePlace& back() const { return (*this)[size_ - 1]; }
  void push_back(const CompilePlace& place);

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CompilePlace;
    using difference_type = std::ptrdiff_t;
    using pointer = const CompilePlace*;
    using reference = const CompilePlace&;
    const_iterator() = default;
    const_iterator(const PlaceList* list, size_t at) : list_(list), at_(at) {}
    const CompilePlace& operator*() const { return (*list_)[at_]; }
    const CompilePlace* operator->() const { return &(*list_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    const PlaceList* list_ = nullptr;
    size_t at_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  CompilePlace first_;
  std::unique_ptr<CompilePlace[]> more_;
  uint32_t size_ = 0;
  uint32_t room_ = 0;  // in more_
};

struct LabelFacts {
  uint64_t value = 0;          // the position the first definition marks
  bool fits = true;            // five digits hold it
  uint32_t number = kNoLabel;  // that the tokens' label words give it (TokenIndex)
  // Every place, once, in the order the compile first met them: the first definition wins.
  PlaceList definitions;
  PlaceList references;
};

// Which words of a label a finding on it concerns.
enum class LabelRole : uint8_t { kAny, kDefinition, kReference };

struct Finding {
  CompilePlace place;
  std::string message;  // as irtlcheck writes it after the severity
  std::string label;    // the label it concerns, if any
  checker::FindingKind kind = checker::FindingKind::kToken;
  checker::Severity severity = checker::Severity::kWarning;
  LabelRole role = LabelRole::kAny;
  // kOtherFile, found only beside the source: the name by which irtc, run in the base, reads
  // that file; empty when no directive can give one.
  std::string nameFromBase;
};

// A change to a file of the compile: the bytes from `start` to `end` become `text` (source
// bytes).
struct FileEdit {
  uint64_t start = 0;
  uint64_t end = 0;
  std::string text;
};

// What mends a finding, in the file it stands in: whatever adds a finding whose mending it knows
// adds this beside it, and the editor offers it as a quick fix.
struct FindingFix {
  uint32_t finding = 0;  // in Analysis::findings
  std::string title;     // what the editor offers: "Change 'yelow' to 'yellow'"
  std::vector<FileEdit> edits;
};

// The labels of a compile by name (lower-cased as the compiler takes it), as a map of them:
// found by name, and gone through in the order of their names. A source may have a million
// labels, so each entry stands in blocks of entries, where it stays from its adding on, and the
// map holds a list of them in order besides.
class LabelMap {
 public:
  using value_type = std::pair<const std::string, LabelFacts>;
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = LabelMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;
    const_iterator() = default;
    explicit const_iterator(value_type* const* at) : at_(at) {}
    const value_type& operator*() const { return **at_; }
    const value_type* operator->() const { return *at_; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator& other) const = default;

   private:
    value_type* const* at_ = nullptr;
  };
  using iterator = const_iterator;

  LabelMap() = default;
  LabelMap(const LabelMap& other) { *this = other; }
  LabelMap& operator=(const LabelMap& other);
  LabelMap(LabelMap&& other) noexcept { swap(other); }
  LabelMap& operator=(LabelMap&& other) noexcept;
  ~LabelMap();

  // The entry of `name`, added when it is new (*added tells). While labels are added, the
  // entries stand in the order they were added.
  value_type& entryOf(std::string_view name, bool* added = nullptr);
  // Puts the entries in the order of their names, once every label is added.
  void finish();

  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  const_iterator begin() const { return const_iterator(order_.data()); }
  const_iterator end() const { return const_iterator(order_.data() + order_.size()); }
  const_iterator find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != end(); }
  // As std::map::at: std::out_of_range when there is no such label.
  const LabelFacts& at(std::string_view name) const;

 private:
  static constexpr size_t kPerBlock = 1024;
  struct Block {
    alignas(value_type) std::byte bytes[kPerBlock * sizeof(value_type)];
  };
  void swap(LabelMap& other) noexcept;
  value_type* entryAt(size_t entry) const;  // in the order of adding
  value_type* lookUp(std::string_view name, uint32_t hash) const;
  // Where `name` stands once the entries are sorted; size() when it is not there.
  size_t sortedIndex(std::string_view name) const;

  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<value_type*> order_;
  checker::NumberSlots slots_;  // while labels are added
  bool sorted_ = false;
};

struct Analysis {
  // The files by the names the compile gave them (the source's own name first).
  std::vector<std::string> files;
  LabelMap labels;
  std::vector<Finding> findings;  // sorted by file and position
  std::vector<FindingFix> fixes;  // in the order of their findings
  // The tokens of each file (by its place in `files`; none for a file read by no token), as the
  // compile read them: the source's own, and each included file's the first time it was read.
  std::vector<TokenIndex> tokens;
  // The labels of the tokens' label words, by the numbers the words give them.
  std::vector<const LabelMap::value_type*> wordLabels;
};

// A label's value as a reference writes it: five digits.
std::string fiveDigits(uint64_t value);

// What is compiled: the editor's text of a source, with the name the compile gives it, the
// directory its includes and copies are taken from, and the path of its file on the disk
// (empty when it has none).
struct SourceText {
  std::string_view bytes;
  std::string_view name;
  std::string_view directory;
  std::string_view path;
};

// Compiles `source` over `platform`, as irtc compiles the file when it runs in `directory`:
// the editor's text stands for the file on the disk, so that an include of that file is
// refused as a source including itself, and its includes and copies are read from the disk.
// Nothing is written. Memory that runs out in the compile is thrown on (std::bad_alloc), so that
// the message that asked for it fails as one that runs out anywhere else does.
CompileResult compileDocument(Platform& platform, const SourceText& source,
                              CompileObserver* observer, DisplaySink* display);

// Compiles `source` over `platform` (which reads the other files). `reportAll` adds the notes
// on labels never referenced. A source that is a file gets the notes on includes and copies for
// which its folder holds another file than the one the directory gives.
Analysis analyse(Platform& platform, const SourceText& source, bool reportAll);

}  // namespace irtl::lsp
