#include "platform/windows_handles.h"

#include <windows.h>

namespace irtl::windows {

namespace {

void* standardHandle(DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

Handles::Handles()
    : slots_{standardHandle(STD_INPUT_HANDLE), standardHandle(STD_OUTPUT_HANDLE),
             standardHandle(STD_ERROR_HANDLE)} {}

Handle Handles::add(void* system) {
  for (size_t slot = kStderrHandle + 1; slot < slots_.size(); ++slot) {
    if (slots_[slot] == nullptr) {
      slots_[slot] = system;
      return static_cast<Handle>(slot);
    }
  }
  slots_.push_back(system);
  return static_cast<Handle>(slots_.size() - 1);
}

void* Handles::get(Handle handle) const {
  if (handle < 0 || static_cast<size_t>(handle) >= slots_.size()) return nullptr;
  return slots_[handle];
}

void* Handles::take(Handle handle) {
  void* system = get(handle);
  if (system != nullptr) slots_[handle] = nullptr;
  return system;
}

}  // namespace irtl::windows
