// The PDF printer's destinations and paper: a print command run for each
// job, a file of its own for each job, a FIFO fed each job in turn, a
// retry after a failure, and the paper chosen by the setting or the system.
#include "console/pdf_printer_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/poppler.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::testing {
namespace {

std::unique_ptr<PrinterPort> pdfPrinter(const std::string& setting) {
  return makePdfPrinterPort(setting, PrinterCharset::Utf8, *namedPaper("a4"));
}

// One job of `line` and the port's verdict on it.
bool printJob(PrinterPort& port, const std::string& line) {
  EXPECT_EQ(port.write(line + "\r\n"), line.size() + 2);
  return port.finish();
}

std::vector<std::string> linesOf(const std::string& pdf) {
  return pdfGrid(pdf, 1).lines;
}

// directory_iterator also yields hidden names, so a leftover such as .LPT1-pdf.Ab12Cd shows up in
// the result.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is read in no fixed order. Strings sort by byte, '-' before '.', hence
  // LPT1-006.pdf, LPT1-x.pdf, LPT1.TXT in the expected lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Sets an environment variable for as long as it lives (unset: nullptr).
class Setting {
 public:
  Setting(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv or unsetenv may invalidate the
    // pointer that getenv gave.
    if (const char* was = std::getenv(name)) before_ = was;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was set but empty comes back empty, and one that was unset is unset again.
  ~Setting() {
    if (before_) {
      ::setenv(name_, before_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, at a moment of its own.
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

 private:
  // The pointer is kept, not the text, so the name must outlive the object; the destructor uses it
  // again.
  const char* name_;
  std::optional<std::string> before_;
};

TEST(PdfPrinterPort, APrintCommandIsRunForEachJobAndGetsItsPdf) {
  TempDir dir;
  std::unique_ptr<PrinterPort> port = pdfPrinter("|cat > job.pdf");
  EXPECT_TRUE(port->finish()) << "a job that printed nothing runs no command";
  EXPECT_FALSE(dir.exists("job.pdf"));
  EXPECT_EQ(port->write("first job\r\n"), 11u);
  EXPECT_FALSE(dir.exists("job.pdf")) << "the command runs when the job ends";
  EXPECT_TRUE(port->finish());
  EXPECT_EQ(linesOf("job.pdf"), std::vector<std::string>{"first job"});
  // The same port takes a second job. The shell's > truncates job.pdf, so finding one line and one
  // page shows that nothing of the first job was sent again.
  EXPECT_TRUE(printJob(*port, "second job"));
  EXPECT_EQ(linesOf("job.pdf"), std::vector<std::string>{"second job"});
  EXPECT_EQ(pdfInfo("job.pdf").pages, 1);
}

// A command that fails has lost the job: the retry sends a new one the
// whole PDF. One given up runs no more.
TEST(PdfPrinterPort, ARetryAfterAFailedCommandSendsTheWholePdfAgain) {
  TempDir dir;
  // The first run finds no "tried", creates it, swallows 10 bytes and exits 1; the next run copies
  // its whole input. A retry that went on after those 10 bytes would leave job.pdf without its
  // beginning.
  std::unique_ptr<PrinterPort> port = pdfPrinter(
      "|if [ -e tried ]; then cat > job.pdf; else touch tried; head -c 10 >/dev/null;"
      " exit 1; fi");
  EXPECT_EQ(port->write("the job\r\n"), 9u);
  EXPECT_FALSE(port->finish());
  EXPECT_EQ(port->lastFailure().code, err::kDeviceFault);
  EXPECT_FALSE(dir.exists("job.pdf"));
  // There is no new write before this call: finishing again is the retry, from the bytes the port
  // kept.
  EXPECT_TRUE(port->finish());
  EXPECT_EQ(linesOf("job.pdf"), std::vector<std::string>{"the job"});

  // Without "tried" the command fails once more, and without job.pdf its absence at the end means
  // something. That failing run creates "tried" again, so a command run after abandonJob would
  // take the cat branch and write job.pdf.
  std::filesystem::remove(dir.path() / "tried");
  std::filesystem::remove(dir.path() / "job.pdf");
  EXPECT_EQ(port->write("given up\r\n"), 10u);
  EXPECT_FALSE(port->finish());
  port->abandonJob();
  EXPECT_TRUE(port->finish()) << "nothing is left to print";
  EXPECT_FALSE(dir.exists("job.pdf"));
}

TEST(PdfPrinterPort, EachJobIntoAFileIsANumberedFileOfItsOwn) {
  TempDir dir;
  dir.write(kDefaultPrinterFile, "a text printout\r\n");
  // Numbering goes on from the number found, so the first job is 007 although 001 is free.
  // LPT1-x.pdf has no number and does not disturb the count.
  dir.write("LPT1-006.pdf", "someone's");
  dir.write("LPT1-x.pdf", "not a job's");
  std::unique_ptr<PrinterPort> port = pdfPrinter("");
  // A job with no bytes makes no file and uses up no number: the folder is unchanged and the next
  // job is still 007.
  EXPECT_TRUE(port->finish());
  EXPECT_EQ(filesIn(dir.path()),
            (std::vector<std::string>{"LPT1-006.pdf", "LPT1-x.pdf", "LPT1.TXT"}));
  EXPECT_TRUE(printJob(*port, "one"));
  EXPECT_TRUE(printJob(*port, "two"));
  EXPECT_EQ(linesOf("LPT1-007.pdf"), std::vector<std::string>{"one"});
  EXPECT_EQ(linesOf("LPT1-008.pdf"), std::vector<std::string>{"two"});
  EXPECT_EQ(dir.read("LPT1-006.pdf"), "someone's");
  EXPECT_EQ(dir.read(kDefaultPrinterFile), "a text printout\r\n");

  // A job given up leaves nothing behind, not even the file it was written to.
  EXPECT_EQ(port->write("given up\r\n"), 10u);
  port->abandonJob();
  EXPECT_TRUE(port->finish());
  EXPECT_EQ(filesIn(dir.path()),
            (std::vector<std::string>{"LPT1-006.pdf", "LPT1-007.pdf", "LPT1-008.pdf", "LPT1-x.pdf",
                                      "LPT1.TXT"}));
  struct stat status {};
  ASSERT_EQ(::stat("LPT1-007.pdf", &status), 0);
  // The mask keeps the read bits of owner, group and others; the write bits are not compared.
  EXPECT_EQ(status.st_mode & 0444, 0444u) << "readable as the text printout is";
}

// A program stopped in the middle of a job leaves its hidden file; the next
// job clears it away, but not one that another program is writing.
TEST(PdfPrinterPort, WhatAStoppedJobLeftIsClearedAwayAtTheNextJob) {
  TempDir dir;
  dir.write(".LPT1-pdf.Ab12Cd", "a stopped job's");
  dir.write(".LPT1-pdf.Xy34Zw", "a job being written");
  const int writing = ::open(".LPT1-pdf.Xy34Zw", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writing, 0);
  // A flock lock belongs to the open file description, so it also holds against another open in
  // this same process, and the test can play the other program. The descriptor stays open until
  // the folder has been listed, because closing it releases the lock.
  ASSERT_EQ(::flock(writing, LOCK_EX), 0);
  std::unique_ptr<PrinterPort> port = pdfPrinter("");
  EXPECT_TRUE(printJob(*port, "one"));
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{".LPT1-pdf.Xy34Zw", "LPT1-001.pdf"}));
  ::close(writing);
}

TEST(PdfPrinterPort, AJobFileIsNamedAfterThePrinterFileInItsFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "prints");
  // The job's number takes the place of an extension (list.txt) or follows a name without one
  // (words). The leading dot of .hidden starts no extension, and a setting that ends in a slash
  // gets the default name LPT1.
  for (const auto& [setting, job] : {std::pair{"prints/list.txt", "prints/list-001.pdf"},
                                     {"prints/words", "prints/words-001.pdf"},
                                     {"prints/.hidden", "prints/.hidden-001.pdf"},
                                     {"prints/", "prints/LPT1-001.pdf"}}) {
    std::unique_ptr<PrinterPort> port = pdfPrinter(setting);
    EXPECT_TRUE(printJob(*port, setting)) << setting;
    EXPECT_EQ(linesOf(job), std::vector<std::string>{setting}) << setting;
  }
  EXPECT_EQ(filesIn(dir.path() / "prints").size(), 4u) << "no file beside them";

  std::unique_ptr<PrinterPort> missing = pdfPrinter("spool/lp.txt");
  // The write still takes all its bytes, as printJob expects; the missing folder is reported when
  // the job finishes.
  EXPECT_FALSE(printJob(*missing, "nowhere"));
  EXPECT_EQ(missing->lastFailure().code, err::kDeviceFault);
  EXPECT_NE(missing->lastFailure().detail.find("spool/"), std::string::npos)
      << missing->lastFailure().detail;
  std::filesystem::create_directory(dir.path() / "spool");
  EXPECT_TRUE(missing->finish()) << "a retry once the folder is there";
  EXPECT_EQ(linesOf("spool/lp-001.pdf"), std::vector<std::string>{"nowhere"});
}

// A FIFO is a device that reads jobs: each job's PDF is written into it.
TEST(PdfPrinterPort, AFifoIsWrittenEachJobsPdfInTurn) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("printer", 0600), 0);
  std::string received;
  // Opening a FIFO to read blocks until a writer opens it, so the reader needs a thread of its
  // own.
  std::thread reader([&] {
    std::ifstream in("printer", std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), {});
  });
  std::unique_ptr<PrinterPort> port = pdfPrinter("printer");
  EXPECT_TRUE(printJob(*port, "through the fifo"));
  // The reader stops at end of file, which comes when the port closes its end after the job, while
  // the port itself still exists. Joining first also makes it safe to look at the received bytes.
  reader.join();
  dir.write("received.pdf", received);
  EXPECT_EQ(linesOf("received.pdf"), std::vector<std::string>{"through the fifo"});
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"printer", "received.pdf"}));
}

TEST(PdfPaper, ThePaperIsTheOneNamedOrElseTheSystems) {
  TempDir dir;
  dir.write("papersize", "# the system's paper\nletter\n");
  const std::string paperconfFile = (dir.path() / "papersize").string();
  // Sizes are in points, 72 to the inch: A4 is 210 mm wide, and 210 / 25.4 * 72 = 595.276, within
  // the 0.01 allowed below.
  constexpr double kA4[] = {595.28, 841.89};
  constexpr double kLetter[] = {612, 792};
  constexpr double kA5[] = {419.53, 595.28};
  struct Case {
    const char* setting;
    const char* papersize;  // libpaper's PAPERSIZE
    const char* paperconf;  // libpaper's PAPERCONF, read when PAPERSIZE is unset
    const double* size;     // width and height in points
  };
  // The setting wins over PAPERSIZE, an empty setting counts as unset, and case does not matter.
  // PAPERSIZE may name a5, though the refusal at the end offers the setting a4 or letter.
  const Case kCases[] = {
      {"a4", "letter", nullptr, kA4},   {"Letter", "a4", nullptr, kLetter},
      {"", "letter", nullptr, kLetter}, {nullptr, "a4", nullptr, kA4},
      {nullptr, "A4", nullptr, kA4},    {nullptr, nullptr, paperconfFile.c_str(), kLetter},
      {nullptr, "a5", nullptr, kA5},
  };
  for (const Case& c : kCases) {
    // These three last for one turn of the loop, so no case sees the variables of the one before.
    Setting paper(kPaperSetting, c.setting);
    Setting papersize("PAPERSIZE", c.papersize);
    Setting paperconf("PAPERCONF", c.paperconf);
    const std::string name = std::string(c.setting ? c.setting : "unset") + ", PAPERSIZE " +
                             (c.papersize ? c.papersize : "unset");
    const SettingChoice<Paper> choice = paperFromEnvironment();
    ASSERT_TRUE(choice.value) << name;
    std::unique_ptr<PrinterPort> port =
        makePdfPrinterPort("|cat > paper.pdf", PrinterCharset::Utf8, *choice.value);
    // This has to be an ASSERT: after a failed job, the paper.pdf of the previous case could be
    // measured instead.
    ASSERT_TRUE(printJob(*port, "a line"));
    const PdfInfo info = pdfInfo("paper.pdf");
    EXPECT_NEAR(info.width, c.size[0], 0.01) << name;
    EXPECT_NEAR(info.height, c.size[1], 0.01) << name;
  }
  // An unknown name in the setting is refused with a message that quotes it; it does not fall back
  // to the system's paper.
  Setting paper(kPaperSetting, "legal");
  const SettingChoice<Paper> refused = paperFromEnvironment();
  EXPECT_FALSE(refused.value);
  EXPECT_NE(refused.refusal.find("VOCABOLO_PAPER=\"legal\""), std::string::npos);
  EXPECT_NE(refused.refusal.find("a4 or letter"), std::string::npos) << refused.refusal;
}

}  // namespace
}  // namespace vocabolo::testing
