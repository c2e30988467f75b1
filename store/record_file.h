// A random-access file of fixed-length records numbered from 1: record n is
// bytes (n-1)*length to n*length-1. Reading past the end gives zero bytes (a
// short last record is filled up with them); writing past the end extends
// the file.
//
// Reads go through a read-ahead window. A file of up to 1 MiB (every index:
// 32767 nodes of 25 bytes are 800 KiB) is read whole on the first miss, so
// tree walks cost no system calls after that. In a larger file a scan in
// record order costs one read per 64 KiB, the window growing to 1 MiB before
// it starts afresh. Writes go straight to the file and are copied into the
// window (an append lengthens it), which therefore always equals the file;
// this holds as long as this object is the only writer of the file. A file
// opened without read-ahead (the control file) reads every record from the
// disk, so it sees what any writer left there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace vocabolo {

class RecordFile {
 public:
  enum class ReadAhead { On, Off };

  RecordFile(std::unique_ptr<RandomFile> file, int recordLength,
             ReadAhead readAhead = ReadAhead::On);

  int recordLength() const { return recordLength_; }
  // Reads record n into `out`, resized to the record length; n below 1 is
  // error 63.
  void read(std::int64_t n, std::string& out);
  // Writes record n (n >= 1); `record` is cut or zero-padded to the length.
  void write(std::int64_t n, std::string_view record);
  // Writes whole records from record `first` on in one write: `records` holds
  // a whole number of them.
  void writeRecords(std::int64_t first, std::string_view records);
  // Makes the file hold at least `count` records, the new ones zero bytes,
  // their disk space taken now (see RandomFile::extend).
  void extendTo(std::int64_t count);
  // Cuts the file to `length` bytes, when it is longer.
  void truncate(std::uint64_t length);
  std::uint64_t length();
  // The file's length in records, rounded to the nearest whole number.
  std::int64_t recordCountRounded();
  // The file's length in whole records.
  std::int64_t recordCountWhole();
  void sync() { file_->sync(); }
  const std::string& name() const { return file_->name(); }

  // System reads made so far (window fills), for measurements.
  std::uint64_t systemReads() const { return systemReads_; }

 private:
  static constexpr std::size_t kChunkBytes = 64 * 1024;
  static constexpr std::size_t kMaxWindowBytes = 1024 * 1024;

  std::uint64_t offsetOf(std::int64_t n) const;
  // Makes the window hold the bytes from `offset` on, as far as the file goes.
  void fill(std::uint64_t offset);
  std::uint64_t windowEnd() const { return windowStart_ + window_.size(); }

  std::unique_ptr<RandomFile> file_;
  int recordLength_;
  bool readAhead_;
  std::string window_;  // bytes of the file from windowStart_
  std::uint64_t windowStart_ = 0;
  std::uint64_t systemReads_ = 0;
};

}  // namespace vocabolo
