// What the report tests share: the texts the report shows, the printed line
// of an entry as the page layout lays it out, and a harness that runs the
// report on its own with a field table and a printer of the test's choosing.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/script_console.h"
#include "console/text_console.h"
#include "filing/filing_program.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/random_source.h"
#include "platform/text_trim.h"
#include "report/report_program.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::testing {

inline const std::string kReportMenuPrompt =
    "    <G>et Record, <S>earch, Sort, Select, <D>ata Entry Screen or <E>nd: ";
inline const std::string kGetPrompt = "     Enter the key to get...";
inline const std::string kSearchKindPrompt =
    "    Search in a <F>ield, <A>nywhere or <R>etrieve all records? ";
inline const std::string kFilingMenuPrompt =
    "    <A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program: ";

// Long enough for any walk of the tests to end before the next key: a poll
// that does not wait moves the script clock on by 0.1 ms.
inline constexpr double kPause = 1.0;
inline constexpr double kPeekSeconds = 0.0001;

// Key scripts for the report's prompts, each answer ended by Enter.
namespace keys {
// S and R: every entry.
inline std::string retrieveAll() {
  return "s\rr\r";
}
// S and A, then the search string.
inline std::string searchAnywhere(const std::string& text) {
  return "s\ra\r" + text + "\r";
}
// S and F, Enter past the field search's first prompt and past the fields
// before `field`: its input waits.
inline std::string toField(int field) {
  return "s\rf\r\r" + std::string(static_cast<std::size_t>(field - 1), '\r');
}
// The same, then the search text typed into the field.
inline std::string searchInField(int field, const std::string& text) {
  return toField(field) + text + "\r";
}
// The sort question declined.
inline std::string unsorted() {
  return "n\r";
}
// The sort question answered yes, then the field to sort on.
inline std::string sortedOn(int field) {
  return "y\r" + std::to_string(field) + "\r";
}
// The same, then the direction: 'f' forward, 'r' reverse.
inline std::string sortedOn(int field, char direction) {
  return sortedOn(field) + direction + "\r";
}
// "another copy (Y/N)?" declined.
inline std::string noOtherCopy() {
  return "n\r";
}
}  // namespace keys

// The printed line of an entry: columns 5, 31 and 57, each field 20 wide.
inline std::string entryLine(std::string_view english, std::string_view italian,
                             std::string_view soundsLike) {
  auto field = [](std::string_view text) {
    std::string out(text);
    out.resize(20, ' ');
    return out;
  };
  return "    " + field(english) + " " + "     " + field(italian) + " " + "     " +
         field(soundsLike) + "  \r\n";
}

// The printed header of page 1 (a later page has four empty lines first).
inline std::string firstPageHeader(const std::string& date = "12/20/26") {
  return "\r\n    ENGLISH/ITALIAN/ENGLISH DICTIONARY  Page - 1 \n    Date: " + date +
         "\r\n \r\n \r\n    ENGLISH                   ITALIAN                   SOUNDS LIKE  \r\n"
         "    " +
         std::string(75, '=') + "\r\n";
}

// The printed header of page `page`: after page 1, four empty lines first.
inline std::string pageHeader(int page, const std::string& date = "12/20/26") {
  std::string header = firstPageHeader(date);
  if (page == 1) return header;
  header.replace(header.find("Page - 1 "), 9, "Page - " + std::to_string(page) + " ");
  return "\r\n\r\n\r\n\r\n" + header;
}

// "word01", "parola01", "uord01" and so on, `count` entries (three
// figures from 100 entries on).
inline std::vector<EntryTexts> numberedEntries(int count) {
  std::vector<EntryTexts> entries;
  for (int n = 1; n <= count; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, count > 99 ? "%03d" : "%02d", n);
    entries.push_back({std::string("word") + number, std::string("parola") + number,
                       std::string("uord") + number});
  }
  return entries;
}

// The pages that print `entries` in this order, 55 to a page.
inline std::string pagesOf(const std::vector<EntryTexts>& entries) {
  std::string bytes;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i % 55 == 0) bytes += pageHeader(static_cast<int>(i / 55) + 1);
    bytes += entryLine(entries[i][0], entries[i][1], entries[i][2]);
  }
  return bytes;
}

// The English words of the entry lines among printed bytes (the lines of
// 78 characters), in the order they were printed.
inline std::vector<std::string> printedWords(const std::string& bytes) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = bytes.substr(start, end - start);
    if (line.size() != 78 || line.find('\n') != std::string::npos) continue;
    words.emplace_back(withoutTrailingBlanks(std::string_view(line).substr(4, 20)));
  }
  return words;
}

// A file of tests/report/fixtures as text.
inline std::string fixtureText(const std::string& name) {
  std::ifstream in(std::string(VOCABOLO_TEST_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A printer whose `failingWrite`-th write takes only `accepted` bytes; every
// other write goes through whole.
class OnceFailingPrinter : public PrinterPort {
 public:
  OnceFailingPrinter(int failingWrite, std::size_t accepted)
      : failingWrite_(failingWrite), accepted_(accepted) {}
  std::size_t write(std::string_view bytes) override {
    const std::size_t taken =
        ++writes_ == failingWrite_ ? std::min(accepted_, bytes.size()) : bytes.size();
    bytes_ += bytes.substr(0, taken);
    return taken;
  }
  bool finish() override { return true; }
  const std::string& bytes() const { return bytes_; }

 private:
  int failingWrite_;
  std::size_t accepted_;
  int writes_ = 0;
  std::string bytes_;
};

// The report alone on the test console in a fresh directory: its four
// places are run as the program's loop runs them, until the report is left
// (for the filing program or the program's end) or the script runs out.
class ReportHarness {
 public:
  struct Result {
    bool scriptEnded = false;
    Place left = Place::End;  // where the report went when it was left
    std::string farewell;     // what an error handler that ended the program said
  };

  // `files` stands between the report and the directory's files when given.
  explicit ReportHarness(std::span<const FieldDef> rows = kVocabularyFields,
                         PrinterPort* printer = nullptr, FileSystem* files = nullptr)
      : console_(script_, files ? *files : files_, script_),
        printing_(printer ? *printer : memoryPrinter_),
        env_{console_, printing_, script_, random_, files ? *files : files_, trap_},
        filing_(env_),
        report_(env_, filing_, rows) {}

  ScriptConsole& keys() { return script_; }
  ReportHarness& type(std::string_view keys) {
    script_.type(keys);
    return *this;
  }
  ReportHarness& pause(double seconds = kPause) {
    script_.wait(seconds);
    return *this;
  }
  TextConsole& console() { return console_; }
  std::string row(int r) const { return console_.screen().rowUtf8(r); }
  // The text of row r from `column`, `length` cells long (UTF-8).
  std::string text(int r, int column, int length) const {
    return cp437ToUtf8(console_.screen().rowText(r).substr(static_cast<std::size_t>(column - 1),
                                                           static_cast<std::size_t>(length)));
  }
  MemoryPrinter& printer() { return memoryPrinter_; }
  // The printer side of the program, which sends to printer() unless the
  // harness was given another.
  Printer& printing() { return printing_; }
  TempDir& dir() { return dir_; }
  // Companion programs (the sort) are started through `programs`; none (the
  // default): no companion is there.
  void setPrograms(ProgramRunner* programs) { env_.programs = programs; }

  Result run(Place start = Place::EnterReport) {
    Result result;
    Place next = start;
    try {
      for (;;) {
        try {
          switch (next) {
            case Place::EnterReport:
              next = report_.enterReport();
              break;
            case Place::OpenReportFiles:
              next = report_.openReportFiles();
              break;
            case Place::ReportScreen:
              next = report_.drawReportScreen();
              break;
            case Place::ReportMenu:
              next = report_.reportMenu();
              break;
            default:
              result.left = next;
              return result;
          }
        } catch (const Jump& jump) {
          next = jump.place;
        }
      }
    } catch (const ScriptEnded&) {
      result.scriptEnded = true;
    } catch (const ProgramEnd& end) {
      result.left = Place::End;
      result.farewell = end.farewell;
    }
    return result;
  }

 private:
  TempDir dir_;
  ScriptConsole script_;
  MemoryPrinter memoryPrinter_;
  PosixFileSystem files_;
  FixedRandom random_;
  TextConsole console_;
  Printer printing_;
  Trap trap_;
  Environment env_;
  FilingProgram filing_;
  ReportProgram report_;
};

}  // namespace vocabolo::testing
