// A random-access file of fixed-length records numbered from 1: record n is
// bytes (n-1)*length to n*length-1. Reading past the end gives zero bytes (a
// short last record is filled up with them); writing past the end extends
// the file.
//
// Reads go through a read-ahead window. A file of up to 1 MiB (every index:
// 32767 nodes of 25 bytes are 800 KiB) is read whole on the first miss, so
// tree walks cost no system calls after that. In a larger file only reads in
// record order read ahead: a scan costs one read per 64 KiB, each starting
// the window afresh at the record it wants; any other read takes its record
// alone. The file's length is asked for only to tell a small file from a
// large one: at the first miss, and again at a miss past the end of a small
// file read whole (the file may have grown). Writes go straight to the file
// and are copied into the window (an append lengthens it), which therefore
// always equals the file; this holds as long as this object is the only
// writer of the file. A file opened without read-ahead (the control file)
// reads every record from the disk, so it sees what any writer left there.
//
// A reader that goes over a large file whole (the report's entry file) may
// ask for it mapped into memory instead: a file larger than the window when
// it is opened (or at the first read past the end of a small one, once it
// has grown) is mapped as long as it is then, where the system allows, and
// every record within it is read from there without a copy or a call.
// Records past the mapped length, or all of them where the file cannot be
// mapped, are read through the window as above.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace vocabolo {

class RecordFile {
 public:
  enum class ReadAhead { On, Off, Mapped };

  RecordFile(std::unique_ptr<RandomFile> file, int recordLength,
             ReadAhead readAhead = ReadAhead::On);

  int recordLength() const { return recordLength_; }
  // Reads record n into `out`, resized to the record length; n below 1 is
  // error 63.
  void read(std::int64_t n, std::string& out);
  // Record n without a copy: the bytes read() would give, where they stand
  // in the mapped file or the window (or in a buffer of this file's when
  // neither holds them whole), valid until the next call on this file.
  std::string_view readView(std::int64_t n) {
    // A record in the mapped file, or one the window holds whole (as every
    // record of a scan but one in each chunk is), costs no call.
    if (n >= 1 && readAhead_) {
      const std::uint64_t offset =
          static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(recordLength_);
      const auto size = static_cast<std::size_t>(recordLength_);
      if (offset + size <= mapped_.size()) return mapped_.substr(offset, size);
      if (offset >= windowStart_ && offset + size <= windowEnd()) {
        return std::string_view(window_).substr(offset - windowStart_, size);
      }
    }
    return readViewOutsideWindow(n);
  }
  // Has the cache fetch the lines where the first `bytes` bytes of record n
  // begin and end, where the mapped file holds them; nothing otherwise.
  // Always inline: a call to a function that only prefetches is taken for
  // one without effect, and left out.
  [[gnu::always_inline]] void prefetch(std::int64_t n, std::size_t bytes) const {
    if (n < 1 || bytes == 0) return;
    const std::uint64_t offset =
        static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(recordLength_);
    if (offset + bytes > mapped_.size()) return;
    const char* at = mapped_.data() + offset;
    __builtin_prefetch(at);
    __builtin_prefetch(at + bytes - 1);
  }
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

  // What the file's length was found to be, at the last look.
  enum class Size { Unknown, Small, Large };

  std::uint64_t offsetOf(std::int64_t n) const;
  std::string_view readViewOutsideWindow(std::int64_t n);
  // After a miss at `offset`: makes the window hold the record there, or as
  // much of it as the file has. False when the record is to be read alone.
  bool fill(std::uint64_t offset);
  // Starts the window afresh at `offset` with the `size` bytes there, as far
  // as the file goes, in the window's own room.
  void readIntoWindow(std::uint64_t offset, std::size_t size);
  // Reads `size` bytes at `offset` into `out`, zero bytes past the file's end.
  void readAlone(std::uint64_t offset, std::size_t size, std::string& out);
  std::uint64_t windowEnd() const { return windowStart_ + window_.size(); }

  // Maps a file to be mapped that was found large (as it is opened, or at
  // a miss once it has grown); one try.
  void mapLargeFile(std::uint64_t fileLength);
  // Gives the mapping up, before the file is cut shorter.
  void unmap();

  std::unique_ptr<RandomFile> file_;
  int recordLength_;
  bool readAhead_;
  bool mapWhenLarge_;
  std::unique_ptr<FileMapping> mapping_;
  std::string_view mapped_;  // the mapping's bytes, empty without one
  std::string window_;       // bytes of the file from windowStart_
  std::string record_;       // a record read alone, or ending past the file's end
  std::uint64_t windowStart_ = 0;
  Size size_ = Size::Unknown;
  // Where the last record read alone ended: a read there goes on in record
  // order. A scan from the first record reads ahead at once.
  std::uint64_t aloneEnd_ = 0;
  std::uint64_t systemReads_ = 0;
};

}  // namespace vocabolo
