#include "checker/report.h"

#include <string_view>

#include "toolkit/shown_text.h"

namespace irtl::checker {

namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kColourEnd = "\x1b[m";

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::kNote:
      return "note";
    case Severity::kWarning:
      return "warning";
    default:
      return "error";
  }
}

std::string_view severityColour(Severity severity) {
  switch (severity) {
    case Severity::kNote:
      return "\x1b[1;36m";  // bold cyan
    case Severity::kWarning:
      return "\x1b[1;35m";  // bold magenta
    default:
      return "\x1b[1;31m";  // bold red
  }
}

std::string plural(uint64_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

std::string findingLine(const FindingCollector& collector, const Finding& finding, bool colour) {
  const Place& place = collector.places()[finding.place];
  std::string_view bold = colour ? kBold : "";
  std::string_view end = colour ? kColourEnd : "";
  std::string_view severity = colour ? severityColour(finding.severity) : "";
  std::string line;
  line.assign(bold).append(toolkit::shownName(collector.fileName(place.file)));
  line.append(":").append(std::to_string(place.line));
  line.append(":").append(std::to_string(place.column)).append(":").append(end);
  line.append(" ").append(severity).append(severityName(finding.severity)).append(":");
  line.append(end).append(" ").append(collector.textWithTimes(finding));
  line.push_back('\n');
  return line;
}

void countFinding(FindingCounts& counts, const Finding& finding) {
  switch (finding.severity) {
    case Severity::kNote:
      ++counts.notes;
      break;
    case Severity::kWarning:
      ++counts.warnings;
      break;
    default:
      ++counts.errors;
      break;
  }
}

std::string summaryLine(const FindingCounts& counts, uint64_t displayBytes) {
  return plural(counts.errors, "error") + ", " + plural(counts.warnings, "warning") + ", " +
         plural(counts.notes, "note") + "; the display file would be " +
         plural(displayBytes, "byte") + "\n";
}

}  // namespace irtl::checker
