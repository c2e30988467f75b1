// A random-access file of fixed-length records numbered from 1: record n is
// bytes (n-1)*length to n*length-1. Reading past the end gives zero bytes (a
// short last record is filled up with them); writing past the end extends
// the file.
//
// Every read goes to the file, so a reader sees what any writer left there,
// and nothing here can go stale. A walk over many records reads them in one
// call (readRecords, or a RecordRun, store/record_run.h), not one call each.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace vocabolo {

class RecordFile {
 public:
  RecordFile(std::unique_ptr<RandomFile> file, int recordLength);

  int recordLength() const { return recordLength_; }
  // Reads record n into `out`, resized to the record length; n below 1 is
  // error 63. A read that fails leaves `out` as it was.
  void read(std::int64_t n, std::string& out);
  // Reads the records from record `first` on into `out`, which holds a
  // whole number of them, in one read; zero bytes past the file's end.
  void readRecords(std::int64_t first, std::span<char> out);
  // Writes record n (n >= 1); `record` is cut or zero-padded to the length.
  void write(std::int64_t n, std::string_view record);
  // Writes whole records from record `first` on in one write: `records` holds
  // a whole number of them.
  void writeRecords(std::int64_t first, std::string_view records);
  // Makes the file hold at least `count` records, the new ones zero bytes,
  // their disk space taken now (see RandomFile::extend).
  void extendTo(std::int64_t count);
  // Cuts the file to `length` bytes, when it is longer.
  void truncate(std::uint64_t length) { file_->truncate(length); }
  std::uint64_t length() { return file_->length(); }
  // The file's length in records, rounded to the nearest whole number.
  std::int64_t recordCountRounded();
  // The file's length in whole records.
  std::int64_t recordCountWhole();
  void sync() { file_->sync(); }
  const std::string& name() const { return file_->name(); }

 private:
  std::uint64_t offsetOf(std::int64_t n) const;
  // Throws error 63 unless `bytes` is a whole number of records.
  void requireWholeRecords(std::size_t bytes) const;

  std::unique_ptr<RandomFile> file_;
  int recordLength_;
  std::string record_;  // the record read() reads, before it is handed over
};

}  // namespace vocabolo
