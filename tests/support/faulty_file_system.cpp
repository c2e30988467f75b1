#include "tests/support/faulty_file_system.h"

#include "platform/run_time_error.h"

namespace vocabolo::testing {

namespace {

class FaultyFile : public RandomFile {
 public:
  FaultyFile(std::unique_ptr<RandomFile> real, FaultyFileSystem& layer)
      : real_(std::move(real)), layer_(layer) {}

  std::size_t readAt(std::uint64_t offset, char* out, std::size_t size) override {
    return real_->readAt(offset, out, size);
  }
  void writeAt(std::uint64_t offset, std::string_view data) override {
    layer_.beforeChange("write " + name() + " @" + std::to_string(offset));
    real_->writeAt(offset, data);
    layer_.afterChange();
  }
  std::uint64_t length() override { return real_->length(); }
  void sync() override { layer_.countSync(); }
  const std::string& name() const override { return real_->name(); }

 private:
  std::unique_ptr<RandomFile> real_;
  FaultyFileSystem& layer_;
};

}  // namespace

void FaultyFileSystem::failChange(int n, int code) {
  plan_ = Plan::Fail;
  code_ = code;
  target_ = n;
  changes_ = 0;
}

void FaultyFileSystem::stopAfterChange(int n) {
  plan_ = Plan::Stop;
  target_ = n;
  changes_ = 0;
}

void FaultyFileSystem::countChanges() {
  plan_ = Plan::Count;
  changes_ = 0;
}

void FaultyFileSystem::beforeChange(const std::string& what) {
  if (stopped_) throw ProgramStopped{};
  if (plan_ == Plan::Pass) return;
  ++changes_;
  log_.push_back(what);
  if (plan_ == Plan::Fail && changes_ == target_) {
    failed_ = true;
    throw RunTimeError(code_, what + ": failed (a test's fault)");
  }
}

void FaultyFileSystem::afterChange() {
  if (plan_ == Plan::Stop && changes_ == target_) {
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

}  // namespace vocabolo::testing
