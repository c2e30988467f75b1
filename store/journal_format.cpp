/*
 * Turns a change into the bytes of a journal and reads such bytes back. JournalWriter begins its
 * buffer with the header, add() appends a record and hands the buffer to the sink once it has
 * grown to a piece, and finish() closes with the checksum; encodeJournal() runs the same writer
 * into a string. decodeJournal() tests signature and checksum before it reads any field, then
 * takes the records one by one and gives nothing at all when one is wrong. Both directions take a
 * record's length from journalRecordLength(), which keeps them agreed on the layout.
 */
#include "store/journal_format.h"

#include <zlib.h>

#include <optional>
#include <utility>

#include "platform/run_time_error.h"
#include "store/control_record.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/index_node.h"
#include "store/zero_bytes.h"

namespace vocabolo {

namespace {

// How the record before the change is kept: whole, or (a record beyond the
// end of the file, a deleted one) said to be all zero bytes, which an
// import's new records all are. And the record after it: whole, or not kept.
constexpr char kOldKept = 0;
constexpr char kOldZero = 1;
constexpr char kNewKept = 0;
constexpr char kNewNotKept = 1;
constexpr std::size_t kWriterPiece = 64 * 1024;

// Reads a record's header: its file, number and length must be of this program.
bool readRecordHeader(std::string_view bytes, std::size_t at, JournalWrite& write) {
  const auto fileCode = static_cast<unsigned char>(bytes[at]);
  // Tested unsigned and before the cast, so that journalRecordLength() below is given a real file.
  if (fileCode > static_cast<unsigned char>(JournalFile::Control)) return false;
  write.file = static_cast<JournalFile>(fileCode);
  const std::uint32_t record = decodeUint16(bytes.data() + at + 1);
  const std::uint32_t length = decodeUint16(bytes.data() + at + 3);
  // The 16-bit field can hold up to 65535. The range also makes the number a valid index into
  // decodeJournal()'s `named`.
  if (record < 1 || record > static_cast<std::uint32_t>(kMaxEntries)) return false;
  if (length != static_cast<std::uint32_t>(journalRecordLength(write.file))) return false;
  write.record = static_cast<std::int32_t>(record);
  return true;
}

// The body of a journal whose checksum matches; nothing otherwise.
std::optional<std::string_view> checkedBody(std::string_view bytes) {
  // At least 36 + 4 bytes: the subtraction below cannot wrap, and decodeJournal() can read the
  // fixed header without further tests.
  if (bytes.size() < kJournalHeaderBytes + kJournalChecksumBytes) return std::nullopt;
  const std::size_t body = bytes.size() - kJournalChecksumBytes;
  if (crc32(bytes.substr(0, body)) != decodeUint32(bytes.data() + body)) return std::nullopt;
  return bytes.substr(0, body);
}

}  // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t before) {
  return static_cast<std::uint32_t>(
      ::crc32_z(before, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

int journalRecordLength(JournalFile file) {
  switch (file) {
    case JournalFile::Entry:
      return kRecordLength;
    case JournalFile::Index:
      return kNodeLength;
    case JournalFile::Control:
      return kControlRecordLength;
  }
  return 0;
}

const char* journalFileName(JournalFile file) {
  switch (file) {
    case JournalFile::Entry:
      return kEntryFileName;
    case JournalFile::Index:
      return kIndexFileName;
    case JournalFile::Control:
      return kControlFileName;
  }
  return "";
}

std::uint64_t maxJournalBytes() {
  // A record's header, its kinds of old and new contents, and both.
  const auto record = [](JournalFile file) {
    // The most one record can take: for a node, 5 + 2 + 2 * 25 = 57 bytes.
    return kJournalRecordHeaderBytes + 2 +
           2 * static_cast<std::uint64_t>(journalRecordLength(file));
  };
  constexpr auto kRecords = static_cast<std::uint64_t>(kMaxEntries);
  return kJournalHeaderBytes + kJournalChecksumBytes + kRecords * record(JournalFile::Entry) +
         kRecords * record(JournalFile::Index) + 2 * record(JournalFile::Control);
}

JournalWriter::JournalWriter(Sink sink, const std::array<std::uint64_t, kJournalFiles>& oldLengths,
                             std::uint32_t records)
    : sink_(std::move(sink)), expected_(records) {
  // Room for a buffer just short of a piece plus one more entry with both its contents, so that it
  // need not grow.
  buffer_.reserve(kWriterPiece + 2 * kRecordLength + 16);
  buffer_ = kJournalSignature;
  for (const std::uint64_t length : oldLengths) appendUint64(buffer_, length);
  appendUint32(buffer_, records);
}

void JournalWriter::putRecord(std::string_view record, std::size_t length) {
  const std::size_t at = buffer_.size();
  buffer_ += record.substr(0, length);
  // A long record is cut by the substr, a short one padded here: 10 bytes given for a node get 15
  // zero bytes after them.
  buffer_.resize(at + length, '\0');
}

void JournalWriter::flush() {
  // The checksum runs on from piece to piece, so it must take in the buffer before that is
  // cleared.
  crc_ = crc32(buffer_, crc_);
  sink_(buffer_);
  buffer_.clear();
}

void JournalWriter::add(JournalFile file, std::int32_t record, std::string_view old,
                        std::optional<std::string_view> bytes) {
  const auto length = static_cast<std::size_t>(journalRecordLength(file));
  buffer_ += static_cast<char>(file);
  appendUint16(buffer_, static_cast<std::uint16_t>(record));
  appendUint16(buffer_, static_cast<std::uint16_t>(length));
  const bool zero = allZero(old);
  buffer_ += zero ? kOldZero : kOldKept;
  if (!zero) putRecord(old, length);
  // Only an entry that was all zero and comes without `bytes` goes unkept; it takes 7 bytes in
  // all, 5 of header and the two kinds. For other records a missing `bytes` is written as zeros,
  // since decodeJournal() refuses the short form there.
  if (bytes || !zero || file != JournalFile::Entry) {
    buffer_ += kNewKept;
    putRecord(bytes.value_or(std::string_view()), length);
  } else {
    buffer_ += kNewNotKept;
  }
  ++added_;
  if (buffer_.size() >= kWriterPiece) flush();
}

void JournalWriter::finish() {
  // Tested before the checksum goes out, so a journal with the wrong count is left without its
  // closing bytes, though earlier pieces may have reached the sink already.
  if (added_ != expected_) {
    throw RunTimeError(err::kInternal, "a journal of " + std::to_string(expected_) +
                                           " records was given " + std::to_string(added_));
  }
  // Taken before it is appended, as it covers just what precedes it, the pieces already flushed
  // included.
  const std::uint32_t checksum = crc32(buffer_, crc_);
  appendUint32(buffer_, checksum);
  sink_(buffer_);
  buffer_.clear();
}

std::string encodeJournal(const std::array<std::uint64_t, kJournalFiles>& oldLengths,
                          const std::vector<JournalWrite>& writes) {
  std::string out;
  JournalWriter writer([&out](std::string_view bytes) { out += bytes; }, oldLengths,
                       static_cast<std::uint32_t>(writes.size()));
  for (const JournalWrite& write : writes) {
    writer.add(write.file, write.record, write.old,
               write.bytesKept ? std::optional<std::string_view>(write.bytes) : std::nullopt);
  }
  writer.finish();
  return out;
}

std::optional<Journal> decodeJournal(std::string_view bytes) {
  if (bytes.substr(0, kJournalSignature.size()) != kJournalSignature) return std::nullopt;
  const std::optional<std::string_view> body = checkedBody(bytes);
  if (!body) return std::nullopt;
  Journal journal;
  for (std::size_t f = 0; f < kJournalFiles; ++f) {
    journal.oldLengths[f] = decodeUint64(bytes.data() + kJournalLengthsAt + kUint64Bytes * f);
  }
  const std::uint64_t count = decodeUint32(bytes.data() + kJournalCountAt);
  // Each record once: no change writes one twice.
  std::vector<std::vector<bool>> named(
      kJournalFiles, std::vector<bool>(static_cast<std::size_t>(kMaxEntries) + 1, false));
  std::size_t at = kJournalHeaderBytes;
  // The count needs no test of its own: too high, and a record fails the bounds tests below; too
  // low, and bytes are left over at the end.
  for (std::uint64_t i = 0; i < count; ++i) {
    JournalWrite write;
    if (at + kJournalRecordHeaderBytes + 1 > body->size() || !readRecordHeader(*body, at, write)) {
      return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(journalRecordLength(write.file));
    const auto file = static_cast<std::size_t>(write.file);
    const auto start = static_cast<std::uint64_t>(write.record - 1) * length;
    // Only the start must lie before the old end: with an index file of 60 bytes, record 3 at 50
    // passes and record 4 at 75 does not.
    if (start >= journal.oldLengths[file]) return std::nullopt;
    if (named[file][std::size_t(write.record)]) return std::nullopt;
    named[file][std::size_t(write.record)] = true;
    const char oldKind = bytes[at + kJournalRecordHeaderBytes];
    at += kJournalRecordHeaderBytes + 1;
    if (oldKind == kOldKept) {
      // Measured against the body, so the contents cannot reach into the checksum.
      if (at + length > body->size()) return std::nullopt;
      write.old = std::string(bytes.substr(at, length));
      at += length;
    } else if (oldKind == kOldZero) {
      // Filled out in full, so that `old` has the record's length for either kind.
      write.old = std::string(length, '\0');
    } else {
      return std::nullopt;
    }
    if (at + 1 > body->size()) return std::nullopt;
    const char newKind = bytes[at++];
    if (newKind == kNewKept) {
      if (at + length > body->size()) return std::nullopt;
      write.bytes = std::string(bytes.substr(at, length));
      at += length;
    } else if (newKind == kNewNotKept && oldKind == kOldZero && write.file == JournalFile::Entry) {
      // `bytes` stays empty here, so callers must go by bytesKept and not by the contents.
      write.bytesKept = false;
    } else {
      return std::nullopt;
    }
    journal.writes.push_back(std::move(write));
  }
  if (at != body->size()) return std::nullopt;
  return journal;
}

}  // namespace vocabolo
