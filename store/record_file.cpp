#include "store/record_file.h"

#include <algorithm>
#include <cstring>

#include "platform/run_time_error.h"

namespace vocabolo {

RecordFile::RecordFile(std::unique_ptr<RandomFile> file, int recordLength, ReadAhead readAhead)
    : file_(std::move(file)),
      recordLength_(recordLength),
      readAhead_(readAhead != ReadAhead::Off),
      mapWhenLarge_(readAhead == ReadAhead::Mapped) {
  if (!mapWhenLarge_) return;
  // Mapped as it is opened, so that the first walk finds it ready.
  const std::uint64_t fileLength = file_->length();
  if (fileLength <= kMaxWindowBytes) return;
  size_ = Size::Large;
  mapLargeFile(fileLength);
}

void RecordFile::mapLargeFile(std::uint64_t fileLength) {
  mapWhenLarge_ = false;  // one try: a file that cannot be mapped is read as before
  mapping_ = file_->mapForReading(fileLength);
  if (mapping_ != nullptr) mapped_ = mapping_->bytes();
}

void RecordFile::unmap() {
  mapped_ = {};
  mapping_.reset();
}

std::uint64_t RecordFile::offsetOf(std::int64_t n) const {
  if (n < 1)
    throw RunTimeError(err::kBadRecordNumber, "record " + std::to_string(n) + " of " + name());
  return static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(recordLength_);
}

void RecordFile::readIntoWindow(std::uint64_t offset, std::size_t size) {
  windowStart_ = offset;
  window_.resize(size);
  ++systemReads_;
  std::size_t got = 0;
  try {
    got = file_->readAt(offset, window_.data(), size);
  } catch (...) {
    window_.clear();
    throw;
  }
  window_.resize(got);
}

void RecordFile::readAlone(std::uint64_t offset, std::size_t size, std::string& out) {
  out.assign(size, '\0');
  ++systemReads_;
  file_->readAt(offset, out.data(), out.size());
}

bool RecordFile::fill(std::uint64_t offset) {
  if (size_ != Size::Large) {
    const std::uint64_t fileLength = file_->length();
    if (fileLength <= kMaxWindowBytes) {
      // A file that fits (every index does) is taken whole, so that walks
      // that jump about it cost no further reads. If the window holds it
      // already, the record wanted lies past the end.
      size_ = Size::Small;
      if (windowStart_ == 0 && window_.size() == fileLength) return true;
      readIntoWindow(0, static_cast<std::size_t>(fileLength));
      return true;
    }
    size_ = Size::Large;
    if (mapWhenLarge_) {
      mapLargeFile(fileLength);
      if (offset + static_cast<std::uint64_t>(recordLength_) <= mapped_.size()) return true;
    }
  }
  // A scan that runs on past the window, or begins here, reads the next
  // chunk from the record on, into the window's own room: a window that
  // grew would have its new bytes zeroed before they are read.
  const bool runsOn = !window_.empty() && offset >= windowStart_ && offset <= windowEnd();
  if (!runsOn && offset != aloneEnd_) return false;
  readIntoWindow(offset, kChunkBytes);
  return true;
}

void RecordFile::read(std::int64_t n, std::string& out) {
  const std::string_view bytes = readView(n);
  out.assign(bytes.data(), bytes.size());
}

std::string_view RecordFile::readViewOutsideWindow(std::int64_t n) {
  const std::uint64_t offset = offsetOf(n);
  const auto size = static_cast<std::size_t>(recordLength_);
  const auto inWindow = [&] { return offset >= windowStart_ && offset + size <= windowEnd(); };
  if (!readAhead_) {
    readAlone(offset, size, record_);
    return record_;
  }
  if (!inWindow() && !fill(offset)) {
    readAlone(offset, size, record_);
    aloneEnd_ = offset + size;
    return record_;
  }
  if (offset + size <= mapped_.size()) return mapped_.substr(offset, size);
  if (inWindow()) return std::string_view(window_).substr(offset - windowStart_, size);
  // What the window (and so the file) lacks at the end reads as zero bytes.
  record_.assign(size, '\0');
  if (offset >= windowStart_ && offset < windowEnd()) {
    std::memcpy(record_.data(), window_.data() + (offset - windowStart_), windowEnd() - offset);
  }
  return record_;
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
  // The window may hold bytes past the new end, and the mapping pages that
  // are lost.
  unmap();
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
