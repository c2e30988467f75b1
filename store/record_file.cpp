#include "store/record_file.h"

#include <algorithm>
#include <cstring>

#include "platform/run_time_error.h"

namespace vocabolo {

RecordFile::RecordFile(std::unique_ptr<RandomFile> file, int recordLength, ReadAhead readAhead)
    : file_(std::move(file)), recordLength_(recordLength), readAhead_(readAhead == ReadAhead::On) {}

std::uint64_t RecordFile::offsetOf(std::int64_t n) const {
  if (n < 1)
    throw RunTimeError(err::kBadRecordNumber, "record " + std::to_string(n) + " of " + name());
  return static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(recordLength_);
}

void RecordFile::fill(std::uint64_t offset) {
  const std::uint64_t fileLength = file_->length();
  std::size_t want = kChunkBytes;
  if (fileLength <= kMaxWindowBytes) {
    // A file that fits (every index does) is taken whole, so that walks that
    // jump about it cost no further reads. If the window holds it already,
    // the record wanted lies past the end.
    if (windowStart_ == 0 && window_.size() == fileLength) return;
    window_.clear();
    windowStart_ = 0;
    want = static_cast<std::size_t>(fileLength);
  } else if (offset != windowEnd() || window_.size() + kChunkBytes > kMaxWindowBytes) {
    // A scan that runs on past the window extends it; any other miss starts
    // a fresh window at the record wanted.
    window_.clear();
    windowStart_ = offset;
  }
  const std::size_t old = window_.size();
  window_.resize(old + want);
  ++systemReads_;
  std::size_t got = 0;
  try {
    got = file_->readAt(windowStart_ + old, window_.data() + old, want);
  } catch (...) {
    window_.resize(old);
    throw;
  }
  window_.resize(old + got);
}

void RecordFile::read(std::int64_t n, std::string& out) {
  const std::uint64_t offset = offsetOf(n);
  const std::uint64_t size = static_cast<std::uint64_t>(recordLength_);
  if (!readAhead_) {
    out.assign(static_cast<std::size_t>(size), '\0');
    ++systemReads_;
    file_->readAt(offset, out.data(), out.size());
    return;
  }
  if (offset < windowStart_ || offset + size > windowEnd()) fill(offset);
  out.resize(static_cast<std::size_t>(size));
  // What the window (and so the file) lacks at the end reads as zero bytes.
  std::size_t have = 0;
  if (offset >= windowStart_ && offset < windowEnd()) {
    have = static_cast<std::size_t>(std::min(size, windowEnd() - offset));
    std::memcpy(out.data(), window_.data() + (offset - windowStart_), have);
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(have), out.end(), '\0');
}

void RecordFile::write(std::int64_t n, std::string_view record) {
  const std::uint64_t offset = offsetOf(n);
  std::string bytes(record.substr(0, static_cast<std::size_t>(recordLength_)));
  bytes.resize(static_cast<std::size_t>(recordLength_), '\0');
  file_->writeAt(offset, bytes);
  if (!readAhead_) return;

  // Keep the window equal to the file. A write that starts inside the window
  // or right at its end may also lengthen it: those bytes are known now.
  if (offset < windowStart_ || offset > windowEnd()) {
    // Outside the window, except that it may still cover the write's tail.
    if (offset < windowStart_ && offset + bytes.size() > windowStart_) {
      const std::size_t skip = static_cast<std::size_t>(windowStart_ - offset);
      const std::size_t count = std::min(bytes.size() - skip, window_.size());
      std::memcpy(window_.data(), bytes.data() + skip, count);
    }
    return;
  }
  const std::size_t at = static_cast<std::size_t>(offset - windowStart_);
  if (at + bytes.size() > window_.size()) {
    if (at + bytes.size() > kMaxWindowBytes) {
      window_.resize(at);  // the window stops where the write begins
      return;
    }
    window_.resize(at + bytes.size());
  }
  std::memcpy(window_.data() + at, bytes.data(), bytes.size());
}

void RecordFile::writeRecords(std::int64_t first, std::string_view records) {
  const std::uint64_t offset = offsetOf(first);
  if (records.size() % static_cast<std::size_t>(recordLength_) != 0) {
    throw RunTimeError(err::kBadRecordNumber, "a part of a record for " + name());
  }
  // A run this long seldom fits the window: it starts afresh at the next
  // miss. Dropped first, so that a write that fails halfway leaves no stale copy.
  window_.clear();
  windowStart_ = 0;
  file_->writeAt(offset, records);
}

void RecordFile::extendTo(std::int64_t count) {
  // Zero bytes that the window may not show yet.
  window_.clear();
  windowStart_ = 0;
  file_->extend(offsetOf(count + 1));
}

void RecordFile::truncate(std::uint64_t length) {
  // The window may hold bytes past the new end.
  window_.clear();
  windowStart_ = 0;
  file_->truncate(length);
}

std::uint64_t RecordFile::length() {
  return file_->length();
}

std::int64_t RecordFile::recordCountRounded() {
  const std::uint64_t size = static_cast<std::uint64_t>(recordLength_);
  return static_cast<std::int64_t>((2 * length() + size) / (2 * size));
}

std::int64_t RecordFile::recordCountWhole() {
  return static_cast<std::int64_t>(length() / static_cast<std::uint64_t>(recordLength_));
}

}  // namespace vocabolo
