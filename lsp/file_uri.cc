#include "lsp/file_uri.h"

#include <vector>

#include "platform/name_syntax.h"

namespace irtl::lsp {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string pathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size()) return {};
  for (size_t i = 0; i < kScheme.size(); ++i) {
    char c = uri[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != kScheme[i]) return {};
  }
  std::string_view rest = uri.substr(kScheme.size());
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return {};
  std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return {};
  rest = rest.substr(slash);
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 &&
        hexValue(rest[i + 2]) >= 0) {
      path.push_back(static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2])));
      i += 2;
    } else {
      path.push_back(rest[i]);
    }
  }
  // A path holding NUL names no file.
  if (path.find('\0') != std::string::npos) return {};
  // On a system with drives the path /c:/dir/file is the name c:/dir/file.
  if (path.size() >= 3 && startsWithDrive(std::string_view(path).substr(1))) path.erase(0, 1);
  return path;
}

std::string uriOfPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // A name that begins with its drive is the path /c:/...
  if (startsWithDrive(path)) uri.push_back('/');
  for (char c : path) {
    if (isNameSeparator(c)) c = '/';
    auto byte = static_cast<unsigned char>(c);
    if (unreserved(byte)) {
      uri.push_back(c);
    } else {
      uri.push_back('%');
      uri.push_back(kHex[byte >> 4]);
      uri.push_back(kHex[byte & 15]);
    }
  }
  return uri;
}

std::string normalPath(std::string_view path) {
  // The root stays as the system spells it ("/", or a drive: "c:/"), then one "/" between steps.
  std::string_view drive = startsWithDrive(path) ? path.substr(0, 2) : std::string_view();
  std::vector<std::string_view> steps;
  size_t i = drive.size();
  while (i <= path.size()) {
    size_t end = i;
    while (end < path.size() && !isNameSeparator(path[end])) ++end;
    std::string_view step = path.substr(i, end - i);
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    i = end + 1;
  }
  std::string normal(drive);
  for (std::string_view step : steps) normal.append("/").append(step);
  return normal.size() == drive.size() ? normal + "/" : normal;
}

}  // namespace irtl::lsp
