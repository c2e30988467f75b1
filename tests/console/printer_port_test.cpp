// The real printer ports: a file appended to, and a print command fed
// through a pipe; the printer timeout, and a request to end the program
// during each of their waits.
#include "console/printer_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/trap.h"
#include "tests/support/end_signals.h"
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

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kShortTimeout{200};

// The pids a print command wrote into "pids" once it started.
std::vector<int> pidsOf(const TempDir& dir) {
  std::vector<int> pids;
  for (int tries = 0; tries < 200 && dir.read("pids").find('\n') == std::string::npos; ++tries) {
    ::usleep(10'000);
  }
  std::ifstream in(dir.path() / "pids");
  for (int pid; in >> pid;) pids.push_back(pid);
  return pids;
}

// A shell command that notes its pid and that of a child of its own, and
// then waits for that child, which never ends and never reads.
const std::string kNeverEnds = "|sleep 600 & echo $$ $! > pids; wait";

TEST(PrinterTimeout, AFifoThatNobodyReadsIsADeviceTimeout) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  std::unique_ptr<PrinterPort> port = makePrinterPort("fifo", kShortTimeout);
  const auto start = Clock::now();
  EXPECT_EQ(port->write("line\r\n"), 0u);
  EXPECT_GE(Clock::now() - start, kShortTimeout) << "a reader may yet come: it waits for one";
  EXPECT_EQ(port->lastFailure().code, 24);
  EXPECT_EQ(port->lastFailure().detail, "fifo had no reader for 0.2 seconds");

  // A reader that takes nothing: the pipe fills, and then nothing goes.
  const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string job(1 << 20, 'x');
  const std::size_t sent = port->write(job);
  EXPECT_GT(sent, 0u);
  EXPECT_LT(sent, job.size());
  EXPECT_EQ(port->lastFailure().code, 24);
  EXPECT_EQ(port->lastFailure().detail, "fifo took no bytes for 0.2 seconds");
  ::close(reader);
}

TEST(PrinterTimeout, APrintCommandThatNeverEndsIsKeptForARetryUntilTheJobIsGivenUp) {
  TempDir dir;
  std::unique_ptr<PrinterPort> port = makePrinterPort(kNeverEnds, kShortTimeout);
  EXPECT_EQ(port->write("a short job"), 11u) << "the pipe takes it";
  EXPECT_FALSE(port->finish());
  EXPECT_EQ(port->lastFailure().code, 24);
  const std::vector<int> pids = pidsOf(dir);
  ASSERT_EQ(pids.size(), 2u);
  EXPECT_TRUE(processRunning(pids[0])) << "a retry waits for it again";
  EXPECT_FALSE(port->finish());
  EXPECT_EQ(port->lastFailure().code, 24);

  port->abandonJob();  // Abort at the printer question
  for (int pid : pids) EXPECT_TRUE(processStops(pid)) << pid << ": stopped with its group";
  EXPECT_TRUE(noChildLeft());

  // One that never reads: a long job is cut short, and going away stops it.
  dir.write("pids", "");
  const std::string job(1 << 20, 'x');
  EXPECT_LT(port->write(job), job.size());
  EXPECT_EQ(port->lastFailure().code, 24);
  const std::vector<int> again = pidsOf(dir);
  port.reset();
  for (int pid : again) EXPECT_TRUE(processStops(pid)) << pid;
  EXPECT_TRUE(noChildLeft());
}

// Whatever a port waits for, a request to end stops the wait, and the
// command with it.
TEST(PrinterTimeout, AnEndRequestEndsEveryWaitAndLeavesNoChild) {
  struct Case {
    const char* name;
    const char* setting;
    std::function<void(PrinterPort&)> wait;
    int signalNumber;
  };
  const std::string job(1 << 20, 'x');
  const Case kCases[] = {
      {"opening a FIFO without a reader", "fifo", [](PrinterPort& p) { p.write("x"); }, SIGTERM},
      {"writing to a FIFO nobody empties", "fifo",
       [&](PrinterPort& p) {
         const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
         p.write(job);
         ::close(reader);
       },
       SIGHUP},
      {"writing to a command that never reads", kNeverEnds.c_str(),
       [&](PrinterPort& p) { p.write(job); }, SIGINT},
      {"waiting for a command that never ends", kNeverEnds.c_str(),
       [](PrinterPort& p) {
         p.write("job");
         p.finish();
       },
       SIGTERM},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    EndSignals signals;
    std::unique_ptr<PrinterPort> port = makePrinterPort(c.setting);  // the full timeout
    signals.sendAfter(c.signalNumber);
    const auto start = Clock::now();
    int status = -1;
    try {
      c.wait(*port);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, 128 + c.signalNumber);
    EXPECT_LT(Clock::now() - start, kPrinterTimeout / 4) << "not the printer's timeout";
    if (c.setting[0] == '|') {
      for (int pid : pidsOf(dir)) EXPECT_TRUE(processStops(pid)) << pid;
    }
    EXPECT_TRUE(noChildLeft());
  }
}

}  // namespace
}  // namespace vocabolo::testing
