// The book of a real platform's outputs that go to temporary files: those still written, and
// those closed that wait to be put in place, each with the name it is to take. The POSIX and the
// Windows platform keep their outputs in it alike; each gives it the calls of its system, which
// the book keeps:
//
//   struct System {
//     using Name = ...;   // a file name as the system takes it
//     using Held = ...;   // in scope, the program's ending handler waits (a change half made
//                         // is never seen by it)
//     Reason closeHandle(Handle);                       // kNoReason when the close succeeded
//     void removeFile(const Name&);
//     Reason moveOver(const Name& from, const Name& to);  // kNoReason when it was done
//   };
//
// The names of the temporary files not yet in place are also kept in a list that the ending
// handler walks without taking a lock or memory (temporaries): it changes only while Held.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace irtl {

template <typename Name>
struct TemporaryName {
  Name path;
  TemporaryName* next = nullptr;
  TemporaryName* previous = nullptr;
};

template <typename System>
class OutputBook {
 public:
  using Name = typename System::Name;
  using Temporary = TemporaryName<Name>;

  // What a system's create() found out about the output before it made the temporary file.
  struct Output {
    Handle handle = -1;              // -1 once closed
    Temporary* temporary = nullptr;  // its name, where the ending handler finds it
    Name target;                     // the name it is to take, links followed
    bool replaces = false;           // a file stands at `target`: this one
    FileIdentity replaced;
  };

  static constexpr uint64_t kWrittenDirectly = UINT64_MAX;

  explicit OutputBook(System system = {}) : system_(std::move(system)) {}
  ~OutputBook() { discardAll(); }
  OutputBook(const OutputBook&) = delete;
  OutputBook& operator=(const OutputBook&) = delete;

  // The list of temporary names that the ending handler removes.
  static inline Temporary* volatile temporaries = nullptr;

  // A new, unlinked temporary name; linked in by add() once its file is made.
  static std::unique_ptr<Temporary> newTemporary(Name path) {
    auto temporary = std::make_unique<Temporary>();
    temporary->path = std::move(path);
    return temporary;
  }

  // Takes in an output whose temporary file is made and open as `output.handle`. Called with
  // the ending handler held, so that the file never exists unlisted.
  void add(Output output, std::unique_ptr<Temporary> temporary) {
    // Linked in only when whole, so that the handler never follows a half-made entry.
    temporary->next = temporaries;
    if (temporaries != nullptr) temporaries->previous = temporary.get();
    temporaries = temporary.get();
    output.temporary = temporary.release();
    open_.push_back(std::move(output));
  }

  // Closes the output and moves its temporary file over its name; not done when either fails
  // (the temporary file is then removed). A handle written directly is only closed.
  DoneResult commit(Handle handle) {
    Output* output = find(handle);
    Reason failure = system_.closeHandle(handle);
    if (output == nullptr) return {failure == kNoReason, failure};
    typename System::Held held;
    // A file system that writes back late reports its failures at the close.
    DoneResult done{false, failure};
    if (failure == kNoReason) {
      done = putInPlace(*output);
    } else {
      drop(*output);
    }
    open_.erase(open_.begin() + (output - open_.data()));
    return done;
  }

  // Closes an output, which then waits under the number returned for finishWaiting; 0 when the
  // close fails (the temporary file is then removed). A handle written directly is only
  // closed, and its number finishes as done.
  WaitingResult closeWaiting(Handle handle) {
    Output* output = find(handle);
    Reason failure = system_.closeHandle(handle);
    if (failure == kNoReason) return {output == nullptr ? kWrittenDirectly : park(*output)};
    if (output != nullptr) {
      typename System::Held held;
      drop(*output);
      open_.erase(open_.begin() + (output - open_.data()));
    }
    return {0, failure};
  }

  // Moves a waiting output's temporary file over its name, or with `commit` false removes it.
  DoneResult finishWaiting(uint64_t waiting, bool commit) {
    if (waiting == kWrittenDirectly) return {commit, kNoReason};
    auto found = waiting_.find(waiting);
    if (found == waiting_.end()) return {false, EBADF};
    typename System::Held held;
    DoneResult done{false, kNoReason};
    if (commit) {
      done = putInPlace(found->second);
    } else {
      drop(found->second);
    }
    waiting_.erase(found);
    return done;
  }

  // Closes `handle` when it is an output written to a temporary file, which then stays until
  // discardAll; false for any other handle, which the caller closes.
  bool close(Handle handle) {
    Output* output = find(handle);
    if (output == nullptr) return false;
    system_.closeHandle(handle);
    park(*output);
    return true;
  }

  void discardAll() {
    typename System::Held held;
    for (Output& output : open_) {
      system_.closeHandle(output.handle);
      drop(output);
    }
    open_.clear();
    for (auto& [waiting, output] : waiting_) drop(output);
    waiting_.clear();
  }

  // Whether `handle` is an open output that is to replace the file of `identity`.
  bool replaces(Handle handle, const FileIdentity& identity) const {
    for (const Output& output : open_) {
      if (output.handle == handle && handle >= 0) {
        return output.replaces && identity == output.replaced;
      }
    }
    return false;
  }

 protected:
  System& system() { return system_; }

 private:
  Output* find(Handle handle) {
    for (Output& output : open_) {
      if (output.handle == handle && handle >= 0) return &output;
    }
    return nullptr;
  }

  // Unlinks the temporary file's name from the handler's list; the file itself is already gone
  // or has taken its name's place. Called with the ending handler held.
  void forget(Output& output) {
    Temporary* temporary = output.temporary;
    output.temporary = nullptr;
    if (temporary == nullptr) return;
    if (temporary->previous != nullptr) {
      temporary->previous->next = temporary->next;
    } else {
      temporaries = temporary->next;
    }
    if (temporary->next != nullptr) temporary->next->previous = temporary->previous;
    delete temporary;
  }

  // Removes an open output from the open ones and gives it a number to wait under.
  uint64_t park(Output& output) {
    uint64_t waiting = ++lastWaiting_;
    output.handle = -1;
    waiting_.emplace(waiting, std::move(output));
    open_.erase(open_.begin() + (&output - open_.data()));
    return waiting;
  }

  // Removes the temporary file of an output that will not take its name's place.
  void drop(Output& output) {
    system_.removeFile(output.temporary->path);
    forget(output);
  }

  DoneResult putInPlace(Output& output) {
    Reason failure = system_.moveOver(output.temporary->path, output.target);
    if (failure != kNoReason) {
      drop(output);
      return {false, failure};
    }
    forget(output);
    return {};
  }

  System system_;
  std::vector<Output> open_;            // still written; few at a time
  std::map<uint64_t, Output> waiting_;  // closed, by the number each waits under
  uint64_t lastWaiting_ = 0;
};

}  // namespace irtl
