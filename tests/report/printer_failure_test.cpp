// A printer that fails in the middle of a report: the question "Printer I/O
// Error. Abort or Retry?", a retry that sends only what did not get through,
// and an abort that gives the printout up and returns to the menu.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "tests/report/report_harness.h"
#include "tests/support/end_signals.h"
#include "tests/support/forwarding_file.h"

namespace vocabolo::testing {
namespace {

const std::vector<EntryTexts> kEntries = {
    {"cat", "gatto", "kat"}, {"dog", "cane", "dog"}, {"house", "casa", "haus"}};

std::string wholeReport() {
  return firstPageHeader() + entryLine("cat", "gatto", "kat") + entryLine("dog", "cane", "dog") +
         entryLine("house", "casa", "haus");
}

// The page goes out in one send at the report's end; the printer takes it
// up to the tenth byte of the second entry line.
constexpr int kFailingWrite = 1;
const std::size_t kAccepted =
    firstPageHeader().size() + entryLine("cat", "gatto", "kat").size() + 10;

std::string upToTheFailure() {
  return wholeReport().substr(0, kAccepted);
}

TEST(PrinterFailure, TheAnswerDecidesWhatReachesThePrinter) {
  struct Case {
    const char* name;
    const char* answers;
    std::string printed;
    std::string row23;  // when the keys have run out
  };
  const Case kCases[] = {
      {"x asks again", "x", upToTheFailure(), "Printer I/O Error. Abort or Retry?"},
      {"r sends the rest once and goes on", "xr", wholeReport(), kReportMenuPrompt},
      {"a gives the printout up", "a", upToTheFailure(), kReportMenuPrompt},
  };
  for (const Case& c : kCases) {
    OnceFailingPrinter printer(kFailingWrite, kAccepted);
    ReportHarness h(kVocabularyFields, &printer);
    addEntries(kEntries);
    // The pause keeps the answers from the walk's key checks; the alarm
    // takes longer than the pause.
    h.type(keys::retrieveAll()).pause(0.01).type(c.answers);
    ASSERT_TRUE(h.run().scriptEnded) << c.name;
    EXPECT_EQ(printer.bytes(), c.printed) << c.name;
    EXPECT_EQ(h.row(23).substr(0, c.row23.size()), c.row23) << c.name;
    EXPECT_EQ(h.keys().tones().size(), 6u) << c.name;  // one alarm
  }
}

TEST(PrinterFailure, AfterAnAbortTheNextReportSendsNothingOfTheOneGivenUp) {
  OnceFailingPrinter printer(kFailingWrite, kAccepted);
  ReportHarness h(kVocabularyFields, &printer);
  addEntries(kEntries);
  h.type(keys::retrieveAll()).pause(0.01).type("a");
  h.type(keys::retrieveAll()).pause();
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(printer.bytes(), upToTheFailure() + wholeReport());
}

TEST(PrinterFailure, AGetRetriedPrintsEachEntryOnce) {
  OnceFailingPrinter printer(1, 5);  // five bytes of the header
  ReportHarness h(kVocabularyFields, &printer);
  addEntries(kEntries);
  h.type("g\r").pause().type("dog\r").pause(0.01).type("r");
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(printer.bytes(), firstPageHeader() + entryLine("dog", "cane", "dog"));
}

// A page is sent when it is full: a failure there, in the middle of a
// report, and the answer to it. A retry sends the rest of the page once and
// the report goes on; an abort leaves the page where the printer stopped.
TEST(PrinterFailure, AFailureAtAFullPageStopsTheReportThere) {
  std::vector<EntryTexts> entries;
  for (int i = 1; i <= 60; ++i) entries.push_back({"word" + std::to_string(i), "parola", "uord"});
  const std::string pages = pagesOf(entries);
  const std::size_t kTaken = pageHeader(1).size() + 55 * 80 - 100;  // of the full page 1
  struct Case {
    const char* answer;
    std::string printed;
  };
  const Case kCases[] = {{"r", pages}, {"a", pages.substr(0, kTaken)}};
  for (const Case& c : kCases) {
    OnceFailingPrinter printer(1, kTaken);
    ReportHarness h(kVocabularyFields, &printer);
    addEntries(entries);
    h.type(keys::retrieveAll()).pause(0.01).type(c.answer);
    ASSERT_TRUE(h.run().scriptEnded) << c.answer;
    EXPECT_EQ(printer.bytes(), c.printed) << c.answer;
    EXPECT_EQ(h.row(23).substr(0, kReportMenuPrompt.size()), kReportMenuPrompt) << c.answer;
  }
}

// The entry file, whose first read that brings the whole record at
// `failingOffset` fails, once, with `code`.
class OnceFailingReads : public FileSystem {
 public:
  OnceFailingReads(std::uint64_t failingOffset, int code) : offset_(failingOffset), code_(code) {}
  std::unique_ptr<RandomFile> openOrCreate(const std::string& name) override {
    std::unique_ptr<RandomFile> file = real_.openOrCreate(name);
    if (name != "VOCABOLO.DAT") return file;
    return std::make_unique<File>(std::move(file), *this);
  }
  std::unique_ptr<RandomFile> openForReading(const std::string& name) override {
    return real_.openForReading(name);
  }
  std::unique_ptr<RandomFile> createEmpty(const std::string& name) override {
    return real_.createEmpty(name);
  }
  std::unique_ptr<RandomFile> createReplacement(const std::string& name) override {
    return real_.createReplacement(name);
  }
  bool exists(const std::string& name) override { return real_.exists(name); }
  FileStatus status(const std::string& name) override { return real_.status(name); }
  void remove(const std::string& name) override { real_.remove(name); }
  void rename(const std::string& from, const std::string& to) override { real_.rename(from, to); }
  void syncFolder(const std::string& folder) override { real_.syncFolder(folder); }

 private:
  class File : public ForwardingFile {
   public:
    File(std::unique_ptr<RandomFile> file, OnceFailingReads& owner)
        : ForwardingFile(std::move(file)), owner_(owner) {}
    std::size_t readAt(std::uint64_t offset, char* out, std::size_t size) override {
      if (!owner_.failed_ && offset <= owner_.offset_ && owner_.offset_ + 468 <= offset + size) {
        owner_.failed_ = true;
        throw RunTimeError(owner_.code_, "reading VOCABOLO.DAT");
      }
      return real().readAt(offset, out, size);
    }

   private:
    OnceFailingReads& owner_;
  };

  PosixFileSystem real_;
  std::uint64_t offset_;
  int code_;
  bool failed_ = false;
};

// A read that fails in the middle of a page, and waits on the user to go on
// ("Disk not ready ... Press ENTER"), finds every line printed so far at the
// printer; Enter reads again and the report goes on to its end. Deleted
// records before the entries make the file large enough to be read a part
// at a time, so that the failing part comes after some of the entries.
TEST(PrinterFailure, AReadFailureFindsThePrintedLinesAtThePrinter) {
  std::vector<EntryTexts> entries;
  for (int i = 1; i <= 60; ++i) entries.push_back({"word" + std::to_string(i), "parola", "uord"});
  constexpr std::uint64_t kDeleted = 2183;
  OnceFailingReads files(468 * (kDeleted + 57), err::kDiskNotReady);  // at the 58th entry
  ReportHarness h(kVocabularyFields, nullptr, &files);
  addEntries(entries);
  h.dir().write("VOCABOLO.DAT", std::string(468 * kDeleted, '\0') + h.dir().read("VOCABOLO.DAT"));
  std::string atTheWait;
  bool heldBack = true;
  // Past the walk's key checks up to the failure (0.1 ms each), within the
  // alarm that comes before the wait.
  h.type(keys::retrieveAll()).pause(0.4);
  h.keys().act([&] {
    atTheWait = h.printer().bytes();
    heldBack = h.printing().hasPending();
  });
  h.type("\r");
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(h.row(23).substr(0, kReportMenuPrompt.size()), kReportMenuPrompt);
  EXPECT_FALSE(heldBack);
  const std::size_t printed = printedWords(atTheWait).size();
  EXPECT_NE(printed % 55, 0u) << "the failure comes in the middle of a page";
  EXPECT_EQ(atTheWait, pagesOf({entries.begin(), entries.begin() + static_cast<long>(printed)}));
  EXPECT_EQ(h.printer().bytes(), pagesOf(entries));
}

// A printer that takes nothing, or a print command that does not end, for
// the printer timeout (made short here) is a device timeout: the same
// question, and Abort gives the printout up and stops the command.
TEST(PrinterFailure, ATimeoutAsksTheQuestionAndAbortStopsThePrintCommand) {
  const char* const kSettings[] = {"fifo", "|sleep 600 & echo $$ $! > pids; wait"};
  for (const char* setting : kSettings) {
    SCOPED_TRACE(setting);
    std::unique_ptr<PrinterPort> port = makePrinterPort(setting, std::chrono::milliseconds(100));
    ReportHarness h(kVocabularyFields, port.get());
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    addEntries(kEntries);
    h.type("g\r").pause().type("dog\r").pause(0.01).type("a");
    ASSERT_TRUE(h.run().scriptEnded);
    EXPECT_EQ(h.keys().tones().size(), 6u) << "one alarm, for the question";
    EXPECT_EQ(h.row(23).substr(0, kReportMenuPrompt.size()), kReportMenuPrompt);
    std::ifstream pids("pids");
    std::vector<int> started;
    for (int pid; pids >> pid;) started.push_back(pid);
    EXPECT_EQ(started.size(), setting[0] == '|' ? 2u : 0u);
    for (int pid : started) EXPECT_TRUE(processStops(pid)) << pid;
    EXPECT_TRUE(noChildLeft());
  }
}

}  // namespace
}  // namespace vocabolo::testing
