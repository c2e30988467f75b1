// vocabolo-import [--format=tsv|csv] [--skip-existing] [--dry-run] FILE|- [DIR]:
// adds the entries of a word list to the dictionary in DIR (the current
// directory by default), all of them or none. Exit status 0: added (or, for
// a dry run, checked); 1: nothing added; 2: wrong use; 75: the dictionary in
// use by another program.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/standard_options.h"
#include "wordlists/memory_reuse.h"
#include "wordlists/word_import.h"

namespace {

using namespace vocabolo;

constexpr ProgramInfo kProgram = {
    "vocabolo-import",
    "Usage: vocabolo-import [--format=tsv|csv] [--skip-existing] [--dry-run] FILE|- [DIR]\n"
    "\n"
    "Adds the entries of a word list in UTF-8 (tab- or comma-separated, or as Anki\n"
    "writes it) to the dictionary in DIR, the current directory by default: every\n"
    "row is checked first, and then all are added, or none.\n"
    "\n"
    "Options:\n"
    "  --format=tsv|csv  how FILE is written (else told from its first rows)\n"
    "  --skip-existing   leave out rows whose English and Italian words are both there\n"
    "  --dry-run         check the rows and say what would be added; write nothing\n"
    "  --help            print this help and end\n"
    "  --version         print the version and end\n"
    "  FILE              the list; - reads standard input\n"
    "\n"
    "Exit status: 0 added (or checked, for a dry run), 1 nothing added, 2 wrong use,\n"
    "75 the dictionary in use by another program.\n"};

// The list's file, or standard input, read in pieces.
class InputList {
 public:
  // `tellWaiting`: say on standard error, a terminal, when a FIFO makes the
  // program wait for its writer.
  InputList(const std::string& name, bool tellWaiting) : name_(name) {
    if (name == "-") return;
    // Opened so that the open cannot block (a FIFO with no writer yet).
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) throw std::runtime_error("cannot open " + name + ": " + std::strerror(errno));
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
      throw std::runtime_error(name + " is a directory");
    }
    if (S_ISFIFO(status.st_mode)) waitForWriter(tellWaiting);
    // Reading then waits for the list as it comes.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }
  ~InputList() {
    if (fd_ > STDIN_FILENO) ::close(fd_);
  }
  InputList(const InputList&) = delete;
  InputList& operator=(const InputList&) = delete;

  std::size_t read(char* out, std::size_t size) {
    for (;;) {
      const ssize_t got = ::read(fd_, out, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // Standard input left non-blocking by whoever made it.
        pollfd wait{fd_, POLLIN, 0};
        ::poll(&wait, 1, -1);
      } else if (errno != EINTR) {
        throw std::runtime_error("cannot read " + name_ + ": " + std::strerror(errno));
      }
    }
  }

 private:
  // Until a writer has come, a FIFO reads as empty: the list is what the
  // writer writes, and it is waited for as long as it takes (Ctrl+C ends
  // the wait, with nothing added). A writer that comes and goes without a
  // byte leaves an empty list.
  void waitForWriter(bool tellWaiting) {
    pollfd wait{fd_, POLLIN, 0};
    constexpr int kNoticeableMs = 500;
    int ready = ::poll(&wait, 1, kNoticeableMs);
    if (ready == 0 && tellWaiting) {
      std::cerr << "vocabolo-import: waiting for a program to write the list to " << name_
                << "...\n";
    }
    while (ready <= 0) {
      ready = ::poll(&wait, 1, -1);
      if (ready < 0 && errno != EINTR) {
        throw std::runtime_error("cannot read " + name_ + ": " + std::strerror(errno));
      }
    }
  }

  std::string name_;
  int fd_ = STDIN_FILENO;
};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = answerStandardOptions(argc, argv, kProgram)) return *status;
  ImportOptions options;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--skip-existing") {
      options.skipExisting = true;
    } else if (argument == "--dry-run") {
      options.dryRun = true;
    } else if (argument == "--format=tsv") {
      options.format = ListFormat::Tsv;
    } else if (argument == "--format=csv") {
      options.format = ListFormat::Csv;
    } else {
      return refuseUsage(kProgram, "not an option of this program: " + argument);
    }
  }
  if (operands.empty()) return refuseUsage(kProgram, "which word list? Name a FILE, or -");
  if (operands.size() > 2) return refuseUsage(kProgram, "one FILE and one DIR at most");
  const std::filesystem::path directory = operands.size() == 2 ? operands[1] : ".";
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    return refuseUsage(kProgram, directory.string() + " is not a directory");
  }
  // A size limit on files is a full disk, not the end of the program.
  std::signal(SIGXFSZ, SIG_IGN);
  keepFreedMemoryForReuse();
  options.inputName = operands[0];
  options.progress = ::isatty(STDERR_FILENO) != 0;
  try {
    InputList input(operands[0], options.progress);
    // The dictionary's files are named in the current directory.
    std::filesystem::current_path(directory);
    PosixFileSystem files;
    return runImport(
        options, [&](char* out, std::size_t size) { return input.read(out, size); }, files,
        std::cout, std::cerr);
  } catch (const std::exception& failure) {
    std::cerr << "vocabolo-import: " << failure.what() << "; nothing was added.\n";
    return 1;
  }
}
