#include "platform/windows_names.h"

#include <windows.h>

namespace irtl::windows {

namespace {

// The length of the UTF-8 sequence that `lead` starts, or 0 for a byte that starts none.
size_t sequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool toWide(const uint8_t* name, size_t length, std::wstring* wide) {
  wide->clear();
  if (length == 0) return false;
  wide->reserve(length);
  for (size_t at = 0; at < length;) {
    uint8_t lead = name[at];
    size_t size = sequenceLength(lead);
    if (size == 0 || at + size > length) return false;
    uint32_t value = size == 1 ? lead : lead & (0x7F >> size);
    for (size_t k = 1; k < size; ++k) {
      uint8_t next = name[at + k];
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    // The shortest form only; surrogates stand alone (see the header), above U+10FFFF is none.
    constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[size] || value > 0x10FFFF || value == 0) return false;
    if (value >= 0x10000) {
      value -= 0x10000;
      wide->push_back(static_cast<wchar_t>(0xD800 + (value >> 10)));
      wide->push_back(static_cast<wchar_t>(0xDC00 + (value & 0x3FF)));
    } else {
      wide->push_back(static_cast<wchar_t>(value));
    }
    at += size;
  }
  return true;
}

std::string toUtf8(std::wstring_view wide) {
  std::string text;
  text.reserve(wide.size());
  for (size_t at = 0; at < wide.size(); ++at) {
    uint32_t value = static_cast<uint16_t>(wide[at]);
    bool high = value >= 0xD800 && value <= 0xDBFF;
    if (high && at + 1 < wide.size()) {
      uint32_t low = static_cast<uint16_t>(wide[at + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
        ++at;
      }
    }
    if (value < 0x80) {
      text.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
      text.push_back(static_cast<char>(0xC0 | (value >> 6)));
      text.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
      text.push_back(static_cast<char>(0xE0 | (value >> 12)));
      text.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xF0 | (value >> 18)));
      text.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
  }
  return text;
}

size_t lastPartAt(const std::wstring& name) {
  size_t separator = name.find_last_of(L"\\/");
  if (separator != std::wstring::npos) return separator + 1;
  return name.size() >= 2 && name[1] == L':' ? 2 : 0;
}

std::wstring fullNameOf(const std::wstring& name) {
  std::wstring whole(MAX_PATH, L'\0');
  for (int tries = 0; tries < 3; ++tries) {
    DWORD size =
        ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr);
    if (size == 0) return name;
    if (size < whole.size()) {
      whole.resize(size);
      return whole;
    }
    whole.resize(size);  // the size it needs, its NUL counted
  }
  return name;
}

bool isDeviceName(const std::wstring& name) {
  // The system makes a device name whole as \\.\NAME; any other whole name is a path.
  return name.size() > 4 && name.compare(0, 4, L"\\\\.\\") == 0;
}

}  // namespace irtl::windows
