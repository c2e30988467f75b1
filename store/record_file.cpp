/*
 * Turns 1-based record numbers into byte offsets and passes the reads and writes on to the
 * random-access file. A read or write works out its offset first, so a number below 1 throws
 * before the file is touched. The bulk calls then refuse a buffer that is not a whole number of
 * records. Reads put zeros where the file gave no bytes, and write() pads or cuts to one record.
 */
#include "store/record_file.h"

#include <cstring>

#include "platform/run_time_error.h"

namespace vocabolo {

RecordFile::RecordFile(std::unique_ptr<RandomFile> file, int recordLength)
    : file_(std::move(file)), recordLength_(recordLength) {}

std::uint64_t RecordFile::offsetOf(std::int64_t n) const {
  if (n < 1)
    throw RunTimeError(err::kBadRecordNumber, "record " + std::to_string(n) + " of " + name());
  return static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(recordLength_);
}

void RecordFile::requireWholeRecords(std::size_t bytes) const {
  if (bytes % static_cast<std::size_t>(recordLength_) != 0) {
    throw RunTimeError(err::kBadRecordNumber, "a part of a record for " + name());
  }
}

void RecordFile::read(std::int64_t n, std::string& out) {
  // Read aside first: a read that fails leaves `out` as it was.
  record_.resize(static_cast<std::size_t>(recordLength_));
  readRecords(n, record_);
  out.assign(record_);
}

void RecordFile::readRecords(std::int64_t first, std::span<char> out) {
  const std::uint64_t offset = offsetOf(first);
  requireWholeRecords(out.size());
  const std::size_t got = file_->readAt(offset, out.data(), out.size());
  std::memset(out.data() + got, 0, out.size() - got);
}

void RecordFile::write(std::int64_t n, std::string_view record) {
  const std::uint64_t offset = offsetOf(n);
  std::string bytes(record.substr(0, static_cast<std::size_t>(recordLength_)));
  bytes.resize(static_cast<std::size_t>(recordLength_), '\0');
  file_->writeAt(offset, bytes);
}

void RecordFile::writeRecords(std::int64_t first, std::string_view records) {
  const std::uint64_t offset = offsetOf(first);
  requireWholeRecords(records.size());
  file_->writeAt(offset, records);
}

void RecordFile::extendTo(std::int64_t count) {
  // The offset of record count + 1 is the length of count records: 3 records of 468 bytes end at
  // 1404. A negative count throws.
  file_->extend(offsetOf(count + 1));
}

std::int64_t RecordFile::recordCountRounded() {
  const std::uint64_t size = static_cast<std::uint64_t>(recordLength_);
  // Adds half a record before dividing, doubled to stay in integers: with 468-byte records, 701
  // bytes count as 1 and 702 as 2.
  return static_cast<std::int64_t>((2 * length() + size) / (2 * size));
}

std::int64_t RecordFile::recordCountWhole() {
  return static_cast<std::int64_t>(length() / static_cast<std::uint64_t>(recordLength_));
}

}  // namespace vocabolo
