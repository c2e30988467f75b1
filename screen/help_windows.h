// The help windows: a page over the middle of the screen until a key is
// pressed, with the screen under it saved to the file "$$$$$$$$.$$$" and put
// back exactly afterwards (the file is deleted). Each returns with the cursor
// where it was, shown, and the colours yellow on black. The file never
// outlives its window: a way out of the program while the window opens,
// stands or closes (a full disk as the screen is saved, an end signal while
// it waits) deletes it first.
#pragma once

#include <functional>
#include <string>

#include "console/text_console.h"
#include "platform/file_system.h"
#include "platform/trap.h"

namespace vocabolo {

inline constexpr const char* kScreenSaveFile = "$$$$$$$$.$$$";

// The figures of the technical-information page, taken when it is shown.
struct TechnicalInfo {
  std::string programName;
  long activeCount = 0;
  long nodesUsed = 0;
  long fieldCount = 0;
  long recordLength = 0;
};

class HelpWindows {
 public:
  HelpWindows(TextConsole& console, FileSystem& files, Trap& trap);

  // Where the technical-information page gets its figures.
  void setTechnicalInfoSource(std::function<TechnicalInfo()> source) {
    technicalInfo_ = std::move(source);
  }

  // The filing page `page` (page 999 when it has none).
  void showHelp(int page);
  // Page 600 with the counts of the moment.
  void showTechnicalInfo();
  // The report page for `helpContext`; a context with no page shows page 1
  // titled "NO HELP FOUND" and leaves helpContext at 1.
  void showReportHelp(int& helpContext);

 private:
  // Runs a window's steps; an end of the program among them deletes the
  // screen file before it goes on.
  template <class Steps>
  void withScreenFile(Steps steps);
  // The windows themselves: saved, drawn, waited on, put back.
  void filingWindow(int page);
  void reportWindow(int& helpContext);
  void saveUnder(int location, int offset, int length);
  void restoreUnder(int location, int offset);
  void waitForAnyKey();
  void fillTechnicalInfo();

  TextConsole& console_;
  FileSystem& files_;
  Trap& trap_;
  std::function<TechnicalInfo()> technicalInfo_;
};

}  // namespace vocabolo
