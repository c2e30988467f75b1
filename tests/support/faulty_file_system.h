// A file layer for fault tests: it passes everything on to another file
// system and numbers every change it makes to the files (a write, a file
// lengthened, cut short, created empty or as a replacement, removed or
// renamed), so that a test
// can make the n-th change fail as on a full disk, stop the program right
// after it, or stop it inside a write, as a kill does: a write of N bytes
// then leaves only its first k bytes on the file. Syncs (of files and of the
// directory) are counted, not made: the tests model a program that stops,
// not a power cut.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vocabolo::testing {

// Thrown to stop the program in its tracks, as a crash or a kill would. No
// part of the program catches it, and after it the layer refuses every
// further change (throwing it again), so nothing more reaches the files.
struct ProgramStopped {};

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& real) : real_(real) {}

  // Counting starts again at 0 with each of these.
  // The n-th change from now (1 = the next) fails with `code` (disk full
  // unless told) and changes nothing.
  void failChange(int n, int code = 61);
  // The n-th change from now and every one after it fail, as on a device
  // that stays broken.
  void failFromChange(int n, int code = 61);
  // The program stops right after the n-th change from now is made.
  void stopAfterChange(int n);
  // The program stops inside the n-th change from now: of a write, only the
  // first `bytes` bytes are made (all when it has no more); any other change
  // is made whole, as the system makes it.
  void stopInsideChange(int n, std::size_t bytes);
  // Counts (and logs) only. Until one of these is called the layer only
  // passes changes on.
  void countChanges();

  int changes() const { return changes_; }
  bool failed() const { return failed_; }
  bool stopped() const { return stopped_; }
  int syncs() const { return syncs_; }
  // What each change was ("write VOCABOLO.ISI @25", "remove VOCABOLO.JNL"), in order.
  const std::vector<std::string>& log() const { return log_; }
  // The bytes of each change, in the same order: a write's length, 0 for
  // any other change.
  const std::vector<std::size_t>& sizes() const { return sizes_; }

  std::unique_ptr<RandomFile> openOrCreate(const std::string& name) override;
  std::unique_ptr<RandomFile> openForReading(const std::string& name) override;
  std::unique_ptr<RandomFile> createEmpty(const std::string& name) override;
  std::unique_ptr<RandomFile> createReplacement(const std::string& name) override;
  bool exists(const std::string& name) override { return real_.exists(name); }
  FileStatus status(const std::string& name) override { return real_.status(name); }
  void remove(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  void syncFolder(const std::string&) override { countSync(); }

  // For the files it hands out: `what`, of `bytes` bytes when it is a write,
  // is about to be done. Throws for the change that fails and for any change
  // once the program has stopped. For a write, returns how many of its bytes
  // to make before the program stops inside it; all of them otherwise.
  std::size_t beforeChange(const std::string& what, std::size_t bytes = 0);
  // `what` is done; throws ProgramStopped if it was the last one.
  void afterChange();
  void countSync() {
    if (stopped_) throw ProgramStopped{};
    ++syncs_;
  }

 private:
  enum class Plan { Pass, Count, Fail, FailFrom, Stop, StopInside };
  std::unique_ptr<RandomFile> wrap(std::unique_ptr<RandomFile> file);

  FileSystem& real_;
  Plan plan_ = Plan::Pass;
  int target_ = 0;
  int code_ = 61;
  std::size_t cut_ = 0;
  int changes_ = 0;
  int syncs_ = 0;
  bool failed_ = false;
  bool stopped_ = false;
  std::vector<std::string> log_;
  std::vector<std::size_t> sizes_;
};

// Where the tests stop a write of `size` bytes: after its first byte, a few
// odd ones (inside a node, a record, its key), each page boundary (4096
// bytes, where a signal cuts a write in practice), and before its last.
std::vector<std::size_t> cutsInside(std::size_t size);

// One fault at one change of a run: the disk full there, a stop right after
// it, or a stop inside it (a write) after `cut` bytes.
struct ChangeFault {
  enum Kind { DiskFull, Stop, Cut } kind;
  int change;
  std::size_t cut = 0;
  // "disk full at change 3", for a test's trace.
  std::string text() const;
  // Sets `layer` up to meet it.
  void plan(FaultyFileSystem& layer) const;
};

// Every fault for a run whose changes had `sizes` bytes when nothing went
// wrong (FaultyFileSystem::sizes): each change failing, each followed by a
// stop, and each write stopped at each of cutsInside.
std::vector<ChangeFault> everyFault(const std::vector<std::size_t>& sizes);

// The files of the current directory whose names begin with a dot: a
// replacement's fresh files left beside the file they were to replace.
std::vector<std::string> freshFilesHere();

}  // namespace vocabolo::testing
