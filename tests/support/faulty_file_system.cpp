/*
 * Passes file operations on to a real file system while numbering the changes among them, so that
 * a test can make a chosen one fail or stop the program there. A test first sets a plan, which
 * restarts the count at zero. Each change then calls beforeChange, acts on the real file and calls
 * afterChange; the first may throw before anything is touched, the second once the change is made.
 * Wrapped files share their layer's plan and count, so numbers run across files. The functions at
 * the end list the faults worth trying for a recorded run of changes.
 */
#include "tests/support/faulty_file_system.h"

#include <algorithm>
#include <filesystem>

#include "platform/run_time_error.h"
#include "tests/support/forwarding_file.h"

namespace vocabolo::testing {

namespace {

class FaultyFile : public ForwardingFile {
 public:
  FaultyFile(std::unique_ptr<RandomFile> real, FaultyFileSystem& layer)
      : ForwardingFile(std::move(real)), layer_(layer) {}

  void writeAt(std::uint64_t offset, std::string_view data) override {
    const std::size_t made =
        layer_.beforeChange("write " + name() + " @" + std::to_string(offset), data.size());
    // Fewer bytes than offered means the stop falls inside this write, so afterChange is not
    // reached and the exception is thrown here.
    if (made < data.size()) {
      // The kernel stopped the write at that byte: what went before is on the file.
      if (made > 0) real().writeAt(offset, data.substr(0, made));
      throw ProgramStopped{};
    }
    real().writeAt(offset, data);
    layer_.afterChange();
  }
  void extend(std::uint64_t length) override {
    layer_.beforeChange("extend " + name() + " to " + std::to_string(length));
    real().extend(length);
    layer_.afterChange();
  }
  void truncate(std::uint64_t length) override {
    layer_.beforeChange("truncate " + name() + " to " + std::to_string(length));
    real().truncate(length);
    layer_.afterChange();
  }
  // Counted apart and not passed on; a sync takes no change number, so it does not shift the
  // planned target.
  void sync() override { layer_.countSync(); }

 private:
  // Not owned: the layer must outlive the files it has wrapped.
  FaultyFileSystem& layer_;
};

}  // namespace

void FaultyFileSystem::failChange(int n, int code) {
  plan_ = Plan::Fail;
  code_ = code;
  target_ = n;
  changes_ = 0;
}

void FaultyFileSystem::failFromChange(int n, int code) {
  failChange(n, code);
  // Set after failChange, which would otherwise leave the plan at a single failure.
  plan_ = Plan::FailFrom;
}

void FaultyFileSystem::stopAfterChange(int n) {
  plan_ = Plan::Stop;
  target_ = n;
  changes_ = 0;
}

void FaultyFileSystem::stopInsideChange(int n, std::size_t bytes) {
  plan_ = Plan::StopInside;
  target_ = n;
  cut_ = bytes;
  changes_ = 0;
}

void FaultyFileSystem::countChanges() {
  plan_ = Plan::Count;
  changes_ = 0;
}

// Returns how many bytes of the change may be made. The count starts at 1 for the first change
// after a plan is set, and a change that fails still takes its number: failing from 3 lets 1 and 2
// through and refuses 3, 4 and so on. While the plan is Pass, nothing is counted or logged.
std::size_t FaultyFileSystem::beforeChange(const std::string& what, std::size_t bytes) {
  if (stopped_) throw ProgramStopped{};
  if (plan_ == Plan::Pass) return bytes;
  ++changes_;
  log_.push_back(what);
  sizes_.push_back(bytes);
  if ((plan_ == Plan::Fail && changes_ == target_) ||
      (plan_ == Plan::FailFrom && changes_ >= target_)) {
    failed_ = true;
    throw RunTimeError(code_, what + ": failed (a test's fault)");
  }
  // A cut of 13 in a 40-byte write returns 13; a cut of 40 or more does not fall inside, so the
  // write is made whole and afterChange stops the program.
  if (plan_ == Plan::StopInside && changes_ == target_ && cut_ < bytes) {
    stopped_ = true;
    return cut_;
  }
  return bytes;
}

void FaultyFileSystem::afterChange() {
  if ((plan_ == Plan::Stop || plan_ == Plan::StopInside) && changes_ == target_) {
    stopped_ = true;
    throw ProgramStopped{};
  }
}

std::unique_ptr<RandomFile> FaultyFileSystem::wrap(std::unique_ptr<RandomFile> file) {
  return std::make_unique<FaultyFile>(std::move(file), *this);
}

std::unique_ptr<RandomFile> FaultyFileSystem::openOrCreate(const std::string& name) {
  if (stopped_) throw ProgramStopped{};
  return wrap(real_.openOrCreate(name));
}

std::unique_ptr<RandomFile> FaultyFileSystem::openForReading(const std::string& name) {
  return wrap(real_.openForReading(name));
}

std::unique_ptr<RandomFile> FaultyFileSystem::createEmpty(const std::string& name) {
  beforeChange("create " + name);
  std::unique_ptr<RandomFile> file = wrap(real_.createEmpty(name));
  // A stop here discards the wrapper, but the new file stays on disk, as after a real
  // interruption.
  afterChange();
  return file;
}

std::unique_ptr<RandomFile> FaultyFileSystem::createReplacement(const std::string& name) {
  beforeChange("create a replacement for " + name);
  std::unique_ptr<RandomFile> file = wrap(real_.createReplacement(name));
  afterChange();
  return file;
}

void FaultyFileSystem::remove(const std::string& name) {
  beforeChange("remove " + name);
  real_.remove(name);
  afterChange();
}

void FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  beforeChange("rename " + from + " " + to);
  real_.rename(from, to);
  afterChange();
}

// Byte counts at which to cut a write of this size, ascending and without repeats. For 5000 they
// are 1, 13, 30, 471, 4096 and 4999; for 14, only 1 and 13; for 0 or 1, none.
std::vector<std::size_t> cutsInside(std::size_t size) {
  std::vector<std::size_t> cuts;
  for (const std::size_t odd :
       {std::size_t{1}, std::size_t{13}, std::size_t{30}, std::size_t{471}}) {
    cuts.push_back(odd);
  }
  for (std::size_t page = 4096; page < size; page += 4096) cuts.push_back(page);
  if (size > 1) cuts.push_back(size - 1);
  std::sort(cuts.begin(), cuts.end());
  // unique drops only neighbouring repeats, hence the sort before it.
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::erase_if(cuts, [&](std::size_t cut) { return cut == 0 || cut >= size; });
  return cuts;
}

std::string ChangeFault::text() const {
  const std::string at = " change " + std::to_string(change);
  switch (kind) {
    case DiskFull:
      return "disk full at" + at;
    case Stop:
      return "stopped after" + at;
    case Cut:
      break;
  }
  return "stopped after " + std::to_string(cut) + " bytes of" + at;
}

void ChangeFault::plan(FaultyFileSystem& layer) const {
  switch (kind) {
    case DiskFull:
      layer.failChange(change);
      return;
    case Stop:
      layer.stopAfterChange(change);
      return;
    case Cut:
      layer.stopInsideChange(change, cut);
      return;
  }
}

// Entry i of the sizes belongs to change i + 1. Sizes 14 and 0 give six faults: disk full, stop
// and cuts at 1 and 13 for change 1, then disk full and stop for change 2.
std::vector<ChangeFault> everyFault(const std::vector<std::size_t>& sizes) {
  std::vector<ChangeFault> faults;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const int change = static_cast<int>(i) + 1;
    faults.push_back({ChangeFault::DiskFull, change});
    faults.push_back({ChangeFault::Stop, change});
    for (const std::size_t cut : cutsInside(sizes[i])) {
      faults.push_back({ChangeFault::Cut, change, cut});
    }
  }
  return faults;
}

std::vector<std::string> freshFilesHere() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    // Only names with a leading dot count, in whatever order the directory yields them.
    if (name.starts_with(".")) names.push_back(name);
  }
  return names;
}

}  // namespace vocabolo::testing
