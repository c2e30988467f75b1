// The real printer ports: a file appended to, and a print command fed
// through a pipe.
#include "console/printer_port.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace vocabolo::testing {
namespace {

TEST(PrinterPortTest, TheDefaultPrinterAppendsToLpt1InTheCurrentDirectory) {
  TempDir dir;
  dir.write(kDefaultPrinterFile, "old page\r\n");
  {
    std::unique_ptr<PrinterPort> port = makePrinterPort("");
    EXPECT_EQ(dir.read(kDefaultPrinterFile), "old page\r\n") << "opening keeps the paper";
    EXPECT_EQ(port->write("line 1\r\n"), 8u);
    EXPECT_EQ(port->write("line 2\r\n"), 8u);
    EXPECT_TRUE(port->finish());
    EXPECT_EQ(port->write("next job\r\n"), 10u);
  }
  EXPECT_EQ(dir.read(kDefaultPrinterFile), "old page\r\nline 1\r\nline 2\r\nnext job\r\n");
}

TEST(PrinterPortTest, ANamedFileIsCreatedAtTheFirstWriteAndAFailureIsAShortCount) {
  TempDir dir;
  std::unique_ptr<PrinterPort> port = makePrinterPort("paper.txt");
  EXPECT_FALSE(dir.exists("paper.txt"));
  EXPECT_EQ(port->write("x"), 1u);
  EXPECT_EQ(dir.read("paper.txt"), "x");

  // A destination that cannot be opened takes nothing; once it can, it takes the bytes.
  std::unique_ptr<PrinterPort> missing = makePrinterPort("spool/lp.txt");
  EXPECT_EQ(missing->write("abc"), 0u);
  std::filesystem::create_directory(dir.path() / "spool");
  EXPECT_EQ(missing->write("abc"), 3u);
  EXPECT_EQ(dir.read("spool/lp.txt"), "abc");
}

TEST(PrinterPortTest, APrintCommandGetsTheJobOnItsStandardInput) {
  TempDir dir;
  std::unique_ptr<PrinterPort> port = makePrinterPort("|cat > out.txt");
  EXPECT_FALSE(dir.exists("out.txt")) << "the command starts with the job's first bytes";
  EXPECT_EQ(port->write("ENGLISH\r\n"), 9u);
  EXPECT_EQ(port->write("ITALIAN\r\n"), 9u);
  EXPECT_TRUE(port->finish());
  EXPECT_EQ(dir.read("out.txt"), "ENGLISH\r\nITALIAN\r\n");

  // Each job runs the command afresh.
  EXPECT_EQ(port->write("again"), 5u);
  EXPECT_TRUE(port->finish());
  EXPECT_EQ(dir.read("out.txt"), "again");
  EXPECT_TRUE(port->finish()) << "a job with no bytes runs nothing";
}

TEST(PrinterPortTest, AFailingPrintCommandFailsTheJobWithoutEndingTheProgram) {
  TempDir dir;
  std::unique_ptr<PrinterPort> port = makePrinterPort("|exit 3");
  // The command may be gone before the bytes arrive (a broken pipe, which
  // must not kill us) or after; either way the job fails.
  port->write("some bytes");
  EXPECT_FALSE(port->finish());

  // A command that stops reading part way: a long job cannot all get through.
  std::unique_ptr<PrinterPort> quitter = makePrinterPort("|head -c 10 > head.txt");
  std::string job(1 << 20, 'x');
  EXPECT_LT(quitter->write(job), job.size());
  EXPECT_FALSE(quitter->finish());
  EXPECT_EQ(dir.read("head.txt"), std::string(10, 'x'));
}

TEST(PrinterPortTest, TheEnvironmentChoosesThePort) {
  TempDir dir;
  setenv(kPrinterSetting, "chosen.txt", 1);
  makePrinterPortFromEnvironment()->write("a");
  unsetenv(kPrinterSetting);
  makePrinterPortFromEnvironment()->write("b");
  EXPECT_EQ(dir.read("chosen.txt"), "a");
  EXPECT_EQ(dir.read(kDefaultPrinterFile), "b");
}

}  // namespace
}  // namespace vocabolo::testing
