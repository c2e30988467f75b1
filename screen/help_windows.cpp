/*
 * Draws a boxed help page over the running screen, waits for a key and puts the covered rows back.
 * Both kinds of window take the same path: save the rows to a file, note the cursor, draw, wait,
 * restore. The save has to come before any drawing, and what is drawn has to stay within the saved
 * rows. One file name serves both windows, so only one can be open at a time.
 */
#include "screen/help_windows.h"

#include "screen/console_texts.h"
#include "screen/help_pages.h"
#include "screen/screen_locations.h"

namespace vocabolo {

namespace {

// Rows 10-15 for a filing page, rows 7-15 for a report page.
constexpr int kFilingSaveOffset = 1440;
// Offsets and lengths count bytes, 160 to a row of 80 cells: 1440 skips nine rows, 960 covers six.
constexpr int kFilingSaveLength = 960;
constexpr int kReportSaveOffset = 960;
constexpr int kReportSaveLength = 1440;

constexpr unsigned char kLeftHalf = 221, kRightHalf = 222, kUpperHalf = 223, kLowerHalf = 220;
constexpr unsigned char kDoubleTopLeft = 201, kDoubleTopRight = 187, kDoubleBottomLeft = 200,
                        kDoubleBottomRight = 188, kDoubleHorizontal = 205, kDoubleVertical = 186;

std::string bordered(unsigned char left, const std::string& middle, unsigned char right) {
  return std::string(1, static_cast<char>(left)) + middle +
         std::string(1, static_cast<char>(right));
}

// The program is on its way out already: a file that cannot be deleted
// (or was never made) is left as it is.
void removeQuietly(FileSystem& files, const char* name) {
  // An exception escaping from here would replace the one that withScreenFile is about to pass on.
  try {
    files.remove(name);
  } catch (...) {
  }
}

}  // namespace

HelpWindows::HelpWindows(TextConsole& console, FileSystem& files, Trap& trap)
    : console_(console), files_(files), trap_(trap) {}

template <class Steps>
void HelpWindows::withScreenFile(Steps steps) {
  try {
    steps();
  } catch (const ProgramEnd&) {
    removeQuietly(files_, kScreenSaveFile);
    throw;
  } catch (const std::exception&) {
    removeQuietly(files_, kScreenSaveFile);
    throw;
  }
}

void HelpWindows::saveUnder(int location, int offset, int length) {
  // Only colour text screens exist here, so the image is always from 0xB800.
  trap_.attempt(location,
                [&] { console_.saveScreenImage(kScreenSaveFile, offset, length, kColorSegment); });
}

void HelpWindows::restoreUnder(int location, int offset) {
  // Loaded before the file is deleted, which holds the only copy of the covered rows.
  trap_.attempt(location, [&] { console_.loadScreenImage(kScreenSaveFile, offset); });
  trap_.attempt(location, [&] { files_.remove(kScreenSaveFile); });
}

void HelpWindows::waitForAnyKey() {
  console_.waitKey();
}

void HelpWindows::showHelp(int page) {
  withScreenFile([&] { filingWindow(page); });
}

void HelpWindows::filingWindow(int page) {
  saveUnder(loc::kHelpSaveScreen, kFilingSaveOffset, kFilingSaveLength);
  const int row = console_.cursorRow();
  const int column = console_.cursorColumn();
  const FilingHelpBlock& block = findFilingHelp(page);

  console_.setColor(kHelpFrame);
  console_.locate(10, 15);
  console_.writeText(bordered(kLeftHalf, repeated(kUpperHalf, 52), kRightHalf));
  // Blanking the full width here lets the page's lines be written without padding.
  for (int r = 11; r <= 14; ++r) {
    console_.locate(r, 15);
    console_.writeText(bordered(kLeftHalf, std::string(52, ' '), kRightHalf));
  }
  console_.locate(15, 15);
  console_.writeText(bordered(kLeftHalf, repeated(kLowerHalf, 52), kRightHalf));

  console_.setColor(kHelpText);
  // Lines start at row 11; the key prompt is written over row 14 afterwards, which leaves three
  // rows for text.
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    console_.locate(10 + static_cast<int>(i) + 1, 17);
    console_.writeText(block.lines[i]);
  }
  console_.setColor(kHelpFrame);
  console_.locate(14, 17, 0);
  console_.writeText("         (press any key to continue...)            ");
  // Comes after the page's text because the figures are written over places in it.
  if (page == kTechnicalInfoPage) fillTechnicalInfo();

  waitForAnyKey();
  restoreUnder(loc::kHelpRestoreScreen, kFilingSaveOffset);
  console_.locate(row, column, 1);
  console_.setColor(kInputField);
}

void HelpWindows::fillTechnicalInfo() {
  // Calling an empty std::function would throw, so without a source the page shows an empty name
  // and zeros.
  TechnicalInfo info = technicalInfo_ ? technicalInfo_() : TechnicalInfo{};
  console_.locate(11, 42);
  console_.writeText(info.programName + ":");
  console_.locate(12, 17);
  console_.writeUsing("##,###", {info.activeCount});
  console_.locate(12, 40);
  console_.writeUsing("##,###", {info.nodesUsed - info.activeCount});
  console_.locate(13, 17);
  console_.writeUsing("##", {info.fieldCount});
  console_.locate(13, 34);
  console_.writeUsing("#,###", {info.recordLength});
}

void HelpWindows::showTechnicalInfo() {
  showHelp(kTechnicalInfoPage);
}

void HelpWindows::showReportHelp(int& helpContext) {
  withScreenFile([&] { reportWindow(helpContext); });
}

void HelpWindows::reportWindow(int& helpContext) {
  saveUnder(loc::kReportHelpSaveScreen, kReportSaveOffset, kReportSaveLength);
  const int row = console_.cursorRow();
  const int column = console_.cursorColumn();
  // Must run before the title is chosen: for a context with no page it sets helpContext to 1,
  // which the next line tests and the caller sees.
  const ReportHelpBlock& page = findReportHelp(helpContext);
  const std::string title = helpContext == kNoReportHelpPage ? "NO HELP FOUND" : page.title;

  console_.setColor(kHelpText);
  const int lineCount = static_cast<int>(page.lines.size());
  // Centres the box on the saved rows. Six lines give top 8: frame on row 7, text on 8-13, prompt
  // on 14, bottom on 15, exactly rows 7-15; a seventh would put the bottom on row 16, which is not
  // saved.
  const int top = 11 - lineCount / 2;  // the first text row
  console_.locate(top - 1, 13);
  // Brackets, title and rule fill the 54 cells between the corners: a title of 13 characters
  // leaves a rule of 39. A title over 52 gets none, as a negative count would turn into a huge
  // string length.
  const int rule = 52 - static_cast<int>(title.size());
  console_.writeText(bordered(kDoubleTopLeft,
                              "[" + title + "]" + repeated(kDoubleHorizontal, rule > 0 ? rule : 0),
                              kDoubleTopRight));
  for (int i = 0; i < lineCount; ++i) {
    std::string line = page.lines[static_cast<std::size_t>(i)];
    if (line.size() < 52) line.resize(52, ' ');
    console_.locate(top + i, 13);
    console_.writeText(bordered(kDoubleVertical, " " + line + " ", kDoubleVertical));
  }
  // Written in three parts because the prompt has its own colour; each part continues at the
  // cursor, so the prompt's 54 characters place the right border.
  console_.locate(top + lineCount, 13);
  console_.writeText(std::string(1, static_cast<char>(kDoubleVertical)));
  console_.setColor(kHelpFrame);
  console_.writeText("           (press any key to continue...)             ");
  console_.setColor(kHelpText);
  console_.writeText(std::string(1, static_cast<char>(kDoubleVertical)));
  console_.locate(top + lineCount + 1, 13);
  console_.writeText(
      bordered(kDoubleBottomLeft, repeated(kDoubleHorizontal, 54), kDoubleBottomRight));

  waitForAnyKey();
  restoreUnder(loc::kReportHelpRestoreScreen, kReportSaveOffset);
  console_.locate(row, column, 1);
  console_.setColor(kInputField);
}

}  // namespace vocabolo
