// The help pages built into the program: one list for the filing program and
// one for the dictionary report, searched in order.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace vocabolo {

inline constexpr int kTechnicalInfoPage = 600;
inline constexpr int kBlankKeyPage = 862;
inline constexpr int kKeyOverflowPage = 860;
inline constexpr int kDefaultFilingPage = 999;  // ends every search of the filing list
inline constexpr int kNoReportHelpPage = 1;     // shown, titled "NO HELP FOUND", for a missing page

struct FilingHelpBlock {
  int page;
  std::vector<std::string> lines;
};

struct ReportHelpBlock {
  int page;
  std::string title;
  std::vector<std::string> lines;  // none: the end marker of the list
};

std::span<const FilingHelpBlock> filingHelp();
std::span<const ReportHelpBlock> reportHelp();

// The filing page for a context: the first block whose page is the context
// or the default page 999.
const FilingHelpBlock& findFilingHelp(int helpContext);

// The report page for a context; a context with no block becomes 1 (the list
// is searched again from the top after its end marker).
const ReportHelpBlock& findReportHelp(int& helpContext);

}  // namespace vocabolo
