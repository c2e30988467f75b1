// A random-access file of fixed-length records numbered from 1: record n is
// bytes (n-1)*length to n*length-1. Reading past the end gives zero bytes;
// writing past the end extends the file. Reads go through a read-ahead window
// so that a scan of the file in record order costs few system calls; writes
// go straight to the file and keep the window equal to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace vocabolo {

class RecordFile {
 public:
  RecordFile(std::unique_ptr<RandomFile> file, int recordLength);

  int recordLength() const { return recordLength_; }
  // Reads record n (n >= 1) into `out`, resized to the record length.
  void read(std::int64_t n, std::string& out);
  // Writes record n; `record` is cut or zero-padded to the record length.
  void write(std::int64_t n, std::string_view record);
  std::uint64_t length();
  // The file's length in records, rounded to the nearest whole number.
  std::int64_t recordCountRounded();
  // The file's length in whole records.
  std::int64_t recordCountWhole();
  void sync() { file_->sync(); }
  const std::string& name() const { return file_->name(); }

 private:
  static constexpr std::size_t kWindowBytes = 64 * 1024;

  std::unique_ptr<RandomFile> file_;
  int recordLength_;
  std::string window_;          // bytes of the file from windowStart_
  std::uint64_t windowStart_ = 0;
};

}  // namespace vocabolo
