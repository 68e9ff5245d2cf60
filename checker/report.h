// The lines of irtlcheck's report, for every program that shows what the check finds: a finding
// as FILE:LINE:COLUMN: SEVERITY: TEXT, and the count at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "checker/findings.h"

namespace irtl::checker {

// How many findings there are of each severity.
struct FindingCounts {
  size_t notes = 0;
  size_t warnings = 0;
  size_t errors = 0;
};

// One finding of `collector` (finished) as the report shows it, ending in LF. With `colour`, as
// compilers colour theirs: the place bold, the severity word in the colour of its severity.
std::string findingLine(const FindingCollector& collector, const Finding& finding, bool colour);

// Counts `finding` in `counts`.
void countFinding(FindingCounts& counts, const Finding& finding);

// The report's last line: the findings counted and the size of the display file, ending in LF.
std::string summaryLine(const FindingCounts& counts, uint64_t displayBytes);

}  // namespace irtl::checker
