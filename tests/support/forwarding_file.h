// A file that passes every call on to another, for the test layers that
// watch or change a few of them: a layer overrides those and calls real()
// for the rest of its work.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace vocabolo::testing {

class ForwardingFile : public RandomFile {
 public:
  explicit ForwardingFile(std::unique_ptr<RandomFile> real) : real_(std::move(real)) {}

  std::size_t readAt(std::uint64_t offset, char* out, std::size_t size) override {
    return real_->readAt(offset, out, size);
  }
  void writeAt(std::uint64_t offset, std::string_view data) override {
    real_->writeAt(offset, data);
  }
  void extend(std::uint64_t length) override { real_->extend(length); }
  void truncate(std::uint64_t length) override { real_->truncate(length); }
  std::uint64_t length() override { return real_->length(); }
  void sync() override { real_->sync(); }
  const std::string& name() const override { return real_->name(); }

 protected:
  RandomFile& real() { return *real_; }

 private:
  std::unique_ptr<RandomFile> real_;
};

}  // namespace vocabolo::testing
