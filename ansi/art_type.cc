#include "ansi/art_type.h"

#include <cstring>
#include <iterator>
#include <string>

#include "toolkit/file_names.h"

namespace irtl::ansi {

namespace {

using namespace screen::sauce_layout;

struct TypeNames {
  ArtType type;
  std::string_view name;   // in messages
  std::string_view value;  // of --type
};
constexpr TypeNames kTypes[] = {
    {ArtType::kAnsi, "ANSI", "ans"},        {ArtType::kBin, "BIN", "bin"},
    {ArtType::kXBin, "XBin", "xb"},         {ArtType::kPcBoard, "PCBoard", "pcb"},
    {ArtType::kTundra, "Tundra", "tnd"},    {ArtType::kArtWorx, "ArtWorx", "adf"},
    {ArtType::kIceDraw, "iCE Draw", "idf"},
};

struct Extension {
  std::string_view extension;  // lower case, without the dot
  ArtType type;
  PackEntryKind kind;
};
constexpr Extension kExtensions[] = {
    {"ans", ArtType::kAnsi, PackEntryKind::kArt},
    {"ice", ArtType::kAnsi, PackEntryKind::kArt},
    {"asc", ArtType::kAnsi, PackEntryKind::kArt},
    {"diz", ArtType::kAnsi, PackEntryKind::kText},
    {"nfo", ArtType::kAnsi, PackEntryKind::kText},
    {"txt", ArtType::kAnsi, PackEntryKind::kText},
    {"bin", ArtType::kBin, PackEntryKind::kArt},
    {"xb", ArtType::kXBin, PackEntryKind::kArt},
    {"xbin", ArtType::kXBin, PackEntryKind::kArt},
    {"pcb", ArtType::kPcBoard, PackEntryKind::kArt},
    {"tnd", ArtType::kTundra, PackEntryKind::kArt},
    {"adf", ArtType::kArtWorx, PackEntryKind::kArt},
    {"idf", ArtType::kIceDraw, PackEntryKind::kArt},
};

constexpr uint8_t kXBinData = 6;
// Character art's file types.
constexpr uint8_t kAsciiFile = 0;
constexpr uint8_t kAnsiFile = 1;
constexpr uint8_t kAnsiMationFile = 2;
constexpr uint8_t kPcBoardFile = 4;
constexpr uint8_t kTundraFile = 8;

bool startsWith(const uint8_t* head, size_t size, std::string_view signature) {
  return size >= signature.size() && std::memcmp(head, signature.data(), signature.size()) == 0;
}

const Extension* extensionOf(std::string_view name) {
  std::string_view part = name.substr(name.find_last_of("/\\") + 1);
  size_t at = toolkit::extensionAt(part);
  if (at == part.size()) return nullptr;
  std::string lower(part.substr(at + 1));
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  for (const Extension& extension : kExtensions) {
    if (extension.extension == lower) return &extension;
  }
  return nullptr;
}

}  // namespace

std::string_view artTypeName(ArtType type) {
  for (const TypeNames& names : kTypes) {
    if (names.type == type) return names.name;
  }
  return "ANSI";
}

bool readArtType(std::string_view value, ArtType* type) {
  for (const TypeNames& names : kTypes) {
    if (names.value == value) {
      *type = names.type;
      return true;
    }
  }
  return false;
}

ArtType typeBySignature(const uint8_t* head, size_t size) {
  if (startsWith(head, size, std::string_view("XBIN\x1A", 5))) return ArtType::kXBin;
  if (startsWith(head, size, "\x18TUNDRA24")) return ArtType::kTundra;
  if (startsWith(head, size,
                 "\x04"
                 "1.4"))
    return ArtType::kIceDraw;
  return ArtType::kFound;
}

ArtType typeByName(std::string_view name) {
  const Extension* extension = extensionOf(name);
  return extension != nullptr ? extension->type : ArtType::kFound;
}

bool namesArt(std::string_view name) {
  const Extension* extension = extensionOf(name);
  return extension != nullptr && extension->kind == PackEntryKind::kArt;
}

ArtType typeBySauce(const Sauce& sauce) {
  if (!sauce.present) return ArtType::kFound;
  switch (sauce.dataType) {
    case kCharacterData:
      switch (sauce.fileType) {
        case kAsciiFile:
        case kAnsiFile:
        case kAnsiMationFile:
          return ArtType::kAnsi;
        case kPcBoardFile:
          return ArtType::kPcBoard;
        case kTundraFile:
          return ArtType::kTundra;
        default:
          return ArtType::kFound;
      }
    case kBinaryTextData:
      return ArtType::kBin;
    case kXBinData:
      return ArtType::kXBin;
    default:
      return ArtType::kFound;
  }
}

ArtType decideArtType(ArtType given, const uint8_t* head, size_t size, std::string_view name,
                      const Sauce& sauce) {
  for (ArtType type : {given, typeBySignature(head, size), typeByName(name), typeBySauce(sauce)}) {
    if (type != ArtType::kFound) return type;
  }
  return ArtType::kAnsi;
}

PackEntryKind packEntryKind(const uint8_t* head, size_t size, std::string_view name,
                            const Sauce& sauce) {
  if (typeBySignature(head, size) != ArtType::kFound) return PackEntryKind::kArt;
  if (const Extension* extension = extensionOf(name)) return extension->kind;
  return typeBySauce(sauce) != ArtType::kFound ? PackEntryKind::kArt : PackEntryKind::kOther;
}

}  // namespace irtl::ansi
