#include "console/pdf_job_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>  // renameat2
#include <cstring>
#include <string_view>
#include <utility>

#include "console/printer_write.h"
#include "platform/file_replacement.h"
#include "platform/file_system.h"

namespace vocabolo {

namespace {

constexpr std::string_view kJobExtension = ".pdf";

// The folder and the first part of the jobs' names: "prints/LPT1.TXT" is
// "prints/" and "LPT1-", "LPT1.TXT" is "" (the current folder) and "LPT1-".
struct JobNames {
  std::string folder;
  std::string prefix;
};
JobNames jobNamesOf(const std::string& printerFile) {
  const std::size_t slash = printerFile.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  JobNames names;
  names.folder = printerFile.substr(0, nameStart);
  std::string name = printerFile.substr(nameStart);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  names.prefix = (name.empty() ? std::string("LPT1") : name) + "-";
  return names;
}

// The job number of a file named `prefix`, digits and ".pdf"; 0 for any other.
unsigned long jobNumberOf(std::string_view file, std::string_view prefix) {
  if (file.size() <= prefix.size() + kJobExtension.size() || !file.starts_with(prefix) ||
      !file.ends_with(kJobExtension)) {
    return 0;
  }
  const std::string_view digits =
      file.substr(prefix.size(), file.size() - prefix.size() - kJobExtension.size());
  unsigned long number = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9' || number > 100'000'000) return 0;
    number = number * 10 + static_cast<unsigned long>(digit - '0');
  }
  return number;
}

unsigned long highestJobNumber(const JobNames& names) {
  DIR* folder = ::opendir(names.folder.empty() ? "." : names.folder.c_str());
  if (folder == nullptr) return 0;
  unsigned long highest = 0;
  while (const dirent* entry = ::readdir(folder)) {
    highest = std::max(highest, jobNumberOf(entry->d_name, names.prefix));
  }
  ::closedir(folder);
  return highest;
}

std::string jobFileName(const JobNames& names, unsigned long number) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%03lu", number);
  return names.folder + names.prefix + digits + std::string(kJobExtension);
}

class JobFilesPort : public PrinterPort {
 public:
  explicit JobFilesPort(std::string printerFile) : names_(jobNamesOf(printerFile)) {}
  ~JobFilesPort() override { abandonJob(); }
  JobFilesPort(const JobFilesPort&) = delete;
  JobFilesPort& operator=(const JobFilesPort&) = delete;

  std::size_t write(std::string_view bytes) override {
    if (bytes.empty()) return 0;
    if (fd_ < 0 && !openHidden()) return 0;
    // A regular file neither waits nor raises SIGPIPE.
    const PrinterWrite sent = sendToPrinter(fd_, bytes, kPrinterTimeout);
    if (sent.sent < bytes.size()) {
      fail("writing " + hidden_, sent.error != 0 ? sent.error : EIO);
      abandonJob();  // the job starts afresh on a retry
    }
    return sent.sent;
  }

  bool finish() override {
    if (fd_ < 0) return true;
    if (::fsync(fd_) != 0) {
      const int error = errno;
      fail("writing " + hidden_, error);
      abandonJob();
      return false;
    }
    // Put under the first free number: another program's file of that name
    // is never written over. Renamed while still held, so that no clearing
    // away of what stopped jobs left takes it.
    for (unsigned long number = highestJobNumber(names_) + 1;; ++number) {
      const std::string name = jobFileName(names_, number);
      if (moveHiddenTo(name)) break;
      if (const int error = errno; error != EEXIST) {
        fail("making " + name, error);
        abandonJob();
        return false;
      }
    }
    hidden_.clear();
    ::close(std::exchange(fd_, -1));  // its bytes are on the disk already
    return true;
  }

  PrinterFailure lastFailure() const override { return failure_; }

  void abandonJob() override {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!hidden_.empty()) ::unlink(hidden_.c_str());
    hidden_.clear();
  }

 private:
  bool openHidden() {
    // What stopped jobs left goes first; a job another program is writing
    // holds its file locked and is passed by.
    const std::string draft = names_.folder + names_.prefix + "pdf";
    removeLeftReplacements(draft);
    // Readable as the text printout is.
    fd_ = openFreshFileBeside(draft, 0644, hidden_);
    if (fd_ < 0) {
      const int error = errno;
      fail("making a file beside " + draft, error);
      hidden_.clear();
      return false;
    }
    return true;
  }

  // Renames the hidden file to `name` unless a file stands there (EEXIST);
  // where the file system cannot rename so, links it there and lets go of
  // the hidden name.
  bool moveHiddenTo(const std::string& name) {
    if (::renameat2(AT_FDCWD, hidden_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(hidden_.c_str(), name.c_str()) != 0) return false;
    ::unlink(hidden_.c_str());
    return true;
  }

  void fail(const std::string& what, int error) {
    failure_ = {err::kDeviceFault, what + ": " + std::strerror(error)};
  }

  JobNames names_;
  int fd_ = -1;
  std::string hidden_;  // the job's file while it is written
  PrinterFailure failure_;
};

}  // namespace

std::unique_ptr<PrinterPort> makeJobFilesPort(std::string printerFile) {
  return std::make_unique<JobFilesPort>(std::move(printerFile));
}

}  // namespace vocabolo
