/*
 * Encodes, decodes and checks the journal of a change. JournalWriter gathers records in a buffer
 * and hands it to its sink in pieces, carrying the CRC from one piece to the next; encodeJournal
 * runs the same writer into a string. decodeJournal picks a decoder by signature; the decoder
 * checks the checksum before it reads any record and then bounds its steps, so a damaged journal
 * gives nothing rather than a part of one. journalMismatch compares a decoded journal with the
 * files, which it sees only through its two callbacks.
 */
#include "store/write_journal.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/coding.h"
#include "platform/run_time_error.h"
#include "store/control_record.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/index_node.h"
#include "store/zero_bytes.h"

namespace vocabolo {

namespace {

// The 8 signature bytes and a 16-bit count.
constexpr std::size_t kRedoHeaderLength = 10;
// The 8 signature bytes, three 64-bit lengths and a 32-bit count: 8 + 24 + 4.
constexpr std::size_t kHeaderLength = 36;
// File 1, record number 2, length 2 and the kind of the old contents 1. The kind of the new
// contents in VOCJRNL3 comes after the old bytes and is not counted here.
constexpr std::size_t kWriteHeaderLength = 6;
// How the record before the change is kept: whole, or (a record beyond the
// end of the file, a deleted one) said to be all zero bytes, which an
// import's new records all are. And the record after it: whole, or not kept.
constexpr char kOldKept = 0;
constexpr char kOldZero = 1;
constexpr char kNewKept = 0;
constexpr char kNewNotKept = 1;
// Once the buffer has reached this size it goes to the sink; the last piece may be shorter.
constexpr std::size_t kWriterPiece = 64 * 1024;

constexpr std::size_t kChecksumLength = 4;

// Eight tables for a CRC taken eight bytes at a step ("slicing by 8"):
// table k gives the CRC of a byte followed by k zero bytes. An import's
// journal is megabytes long; a byte at a time would cost more than its writes.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

CrcTables makeCrcTables() {
  CrcTables tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // The CRC takes the low bit of a byte first, so the polynomial stands here with its bits
    // reversed.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::uint32_t n = 0; n < 256; ++n) {
    for (std::size_t k = 1; k < tables.size(); ++k) {
      const std::uint32_t previous = tables[k - 1][n];
      // Takes the entry of table k - 1 through one more zero byte, so table 0 must be complete
      // before this loop starts.
      tables[k][n] = tables[0][previous & 0xFF] ^ (previous >> 8);
    }
  }
  return tables;
}

// Reads a record's header: its file, number and length must be of this program.
bool readRecordHeader(std::string_view bytes, std::size_t at, JournalWrite& write) {
  // Reads without a bounds check: the caller must have made sure that kWriteHeaderLength bytes
  // remain at `at`. The sixth byte, the kind of the old contents, is left to the decoder.
  const auto fileCode = static_cast<unsigned char>(bytes[at]);
  if (fileCode > static_cast<unsigned char>(JournalFile::Control)) return false;
  write.file = static_cast<JournalFile>(fileCode);
  const std::uint32_t record = decodeUint16(bytes.data() + at + 1);
  const std::uint32_t length = decodeUint16(bytes.data() + at + 3);
  if (record < 1 || record > 32767) return false;
  // The length on disk is only compared, so the decoders can step by journalRecordLength
  // afterwards.
  if (length != static_cast<std::uint32_t>(journalRecordLength(write.file))) return false;
  write.record = static_cast<std::int32_t>(record);
  return true;
}

// The body of a journal whose checksum matches; nothing otherwise.
std::optional<std::string_view> checkedBody(std::string_view bytes, std::size_t header) {
  // Tested before the subtraction, which would wrap on fewer than 4 bytes. It also lets the
  // decoders read their fixed header fields without further checks.
  if (bytes.size() < header + kChecksumLength) return std::nullopt;
  const std::size_t body = bytes.size() - kChecksumLength;
  if (crc32(bytes.substr(0, body)) != decodeUint32(bytes.data() + body)) return std::nullopt;
  return bytes.substr(0, body);
}

std::optional<Journal> decodeRedoJournal(std::string_view bytes) {
  const std::optional<std::string_view> body = checkedBody(bytes, kRedoHeaderLength);
  if (!body) return std::nullopt;
  const std::uint32_t count = decodeUint16(bytes.data() + kRedoJournalSignature.size());
  Journal journal;
  journal.ending = JournalEnding::MakeWrites;
  std::size_t at = kRedoHeaderLength;
  for (std::uint32_t i = 0; i < count; ++i) {
    JournalWrite write;
    // The bounds test must stand first, as readRecordHeader reads its bytes unchecked.
    if (at + kWriteHeaderLength > body->size() || !readRecordHeader(*body, at, write)) {
      return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(journalRecordLength(write.file));
    const char oldKind = bytes[at + 5];
    if (oldKind != kOldKept && oldKind != kOldZero) return std::nullopt;
    const std::size_t oldLength = oldKind == kOldKept ? length : 0;
    at += kWriteHeaderLength;
    // Old and new contents are bounded together, before either is copied; a record of zeros takes
    // no room for its old contents.
    if (at + oldLength + length > body->size()) return std::nullopt;
    write.old =
        oldKind == kOldKept ? std::string(bytes.substr(at, length)) : std::string(length, '\0');
    write.bytes = std::string(bytes.substr(at + oldLength, length));
    at += oldLength + length;
    journal.writes.push_back(std::move(write));
  }
  // Bytes left between the last record and the checksum mean that the count does not agree with
  // the contents.
  if (at != body->size()) return std::nullopt;
  return journal;
}

std::optional<Journal> decodeUndoJournal(std::string_view bytes) {
  const std::optional<std::string_view> body = checkedBody(bytes, kHeaderLength);
  if (!body) return std::nullopt;
  Journal journal;
  journal.ending = JournalEnding::PutBack;
  for (int f = 0; f < kJournalFiles; ++f) {
    // The lengths stand at offsets 8, 16 and 24, in the order of the JournalFile values.
    journal.oldLengths[std::size_t(f)] = decodeUint64(bytes.data() + 8 + 8 * std::size_t(f));
  }
  const std::uint64_t count = decodeUint32(bytes.data() + 32);
  // Each record once: no change writes one twice.
  std::vector<std::vector<bool>> named(kJournalFiles, std::vector<bool>(32768, false));
  std::size_t at = kHeaderLength;
  for (std::uint64_t i = 0; i < count; ++i) {
    JournalWrite write;
    if (at + kWriteHeaderLength > body->size() || !readRecordHeader(*body, at, write)) {
      return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(journalRecordLength(write.file));
    const auto file = static_cast<std::size_t>(write.file);
    const auto start = static_cast<std::uint64_t>(write.record - 1) * length;
    // A record may begin before the old end and run past it: record 3 of 468 bytes begins at 936,
    // so it is taken with an old length of 937 and refused with 936.
    if (start >= journal.oldLengths[file]) return std::nullopt;
    // readRecordHeader has held the number to 1..32767, so it indexes the 32768 flags directly. A
    // second copy could bring different old contents for the same record.
    if (named[file][std::size_t(write.record)]) return std::nullopt;
    named[file][std::size_t(write.record)] = true;
    const char oldKind = bytes[at + 5];
    at += kWriteHeaderLength;
    if (oldKind == kOldKept) {
      if (at + length > body->size()) return std::nullopt;
      write.old = std::string(bytes.substr(at, length));
      at += length;
    } else if (oldKind == kOldZero) {
      write.old = std::string(length, '\0');
    } else {
      return std::nullopt;
    }
    // Without kept old bytes nothing has been bounded since the header, so the kind byte needs its
    // own test.
    if (at + 1 > body->size()) return std::nullopt;
    const char newKind = bytes[at++];
    if (newKind == kNewKept) {
      if (at + length > body->size()) return std::nullopt;
      write.bytes = std::string(bytes.substr(at, length));
      at += length;
    } else if (newKind == kNewNotKept && oldKind == kOldZero && write.file == JournalFile::Entry) {
      // `bytes` stays empty here; the flag keeps journalMismatch from comparing the record with
      // it.
      write.bytesKept = false;
    } else {
      return std::nullopt;
    }
    journal.writes.push_back(std::move(write));
  }
  if (at != body->size()) return std::nullopt;
  return journal;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t before) {
  static const CrcTables kTables = makeCrcTables();
  const auto byteAt = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  // Undoes the closing inversion of the call before, so that chained calls carry on one checksum.
  // With `before` 0 it gives the usual start of all ones.
  std::uint32_t c = before ^ 0xFFFFFFFFu;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    // The register is mixed into the first four bytes. The first byte has seven more after it in
    // the step and takes table 7; the last takes table 0.
    const std::uint32_t low = c ^ decodeUint32(bytes.data() + at);
    c = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
        kTables[4][low >> 24] ^ kTables[3][byteAt(at + 4)] ^ kTables[2][byteAt(at + 5)] ^
        kTables[1][byteAt(at + 6)] ^ kTables[0][byteAt(at + 7)];
  }
  // The up to 7 bytes left over go one at a time: 20 bytes make two steps of eight and four of
  // one.
  for (; at < bytes.size(); ++at) c = kTables[0][(c ^ byteAt(at)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

int journalRecordLength(JournalFile file) {
  switch (file) {
    case JournalFile::Entry: {
      // Worked out at the first call and kept, since each record encoded or decoded asks for it.
      static const int kEntryLength = FieldTable().recordLength();
      return kEntryLength;
    }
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
    // The header already counts the kind of the old contents; the 1 is for the kind of the new. A
    // 468-byte record comes to 6 + 1 + 936 = 943 bytes.
    return kWriteHeaderLength + 1 + 2 * static_cast<std::uint64_t>(journalRecordLength(file));
  };
  constexpr std::uint64_t kRecords = 32767;
  return kHeaderLength + kChecksumLength + kRecords * record(JournalFile::Entry) +
         kRecords * record(JournalFile::Index) + 2 * record(JournalFile::Control);
}

JournalWriter::JournalWriter(Sink sink, const std::array<std::uint64_t, kJournalFiles>& oldLengths,
                             std::uint32_t records)
    : sink_(std::move(sink)), expected_(records) {
  // add() tests the size only after appending, so the buffer can pass a piece by one record with
  // both its contents. The reserve has room for that with 468-byte records.
  buffer_.reserve(kWriterPiece + 2 * 468 + 16);
  // The header only enters the buffer: the sink sees nothing before the first full piece or
  // finish().
  buffer_ = kJournalSignature;
  for (const std::uint64_t length : oldLengths) appendUint64(buffer_, length);
  appendUint32(buffer_, records);
}

void JournalWriter::put(std::string_view bytes) {
  buffer_ += bytes;
}

void JournalWriter::putRecord(std::string_view record, std::size_t length) {
  const std::size_t at = buffer_.size();
  buffer_ += record.substr(0, length);
  // Cuts through substr and pads through resize, so the field is exactly `length` bytes, as the
  // decoder's steps require.
  buffer_.resize(at + length, '\0');
}

void JournalWriter::flush() {
  // The checksum must take in the piece before the buffer is cleared, and the pieces must reach
  // the sink in this order.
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
  put(std::string_view(zero ? &kOldZero : &kOldKept, 1));
  if (!zero) putRecord(old, length);
  // New contents are left out only when none were given, the old ones were zero and the file is
  // the entry file, the one case decodeUndoJournal accepts. Otherwise missing contents are written
  // as a record of zeros.
  if (bytes || !zero || file != JournalFile::Entry) {
    put(std::string_view(&kNewKept, 1));
    putRecord(bytes.value_or(std::string_view()), length);
  } else {
    put(std::string_view(&kNewNotKept, 1));
  }
  ++added_;
  if (buffer_.size() >= kWriterPiece) flush();
}

void JournalWriter::finish() {
  // The count stands in the header, which may have gone to the sink already and cannot be changed
  // now. Throwing here keeps the checksum from being written.
  if (added_ != expected_) {
    throw RunTimeError(err::kInternal, "a journal of " + std::to_string(expected_) +
                                           " records was given " + std::to_string(added_));
  }
  // Taken before its own bytes are appended, as the checksum does not cover itself. If the last
  // add() emptied the buffer, this simply gives crc_ back.
  const std::uint32_t checksum = crc32(buffer_, crc_);
  appendUint32(buffer_, checksum);
  sink_(buffer_);
  buffer_.clear();
}

std::string encodeJournal(const std::array<std::uint64_t, kJournalFiles>& oldLengths,
                          const std::vector<JournalWrite>& writes) {
  std::string out;
  // The sink holds a reference to `out`, which outlives the writer here.
  JournalWriter writer([&out](std::string_view bytes) { out += bytes; }, oldLengths,
                       static_cast<std::uint32_t>(writes.size()));
  for (const JournalWrite& write : writes) {
    writer.add(write.file, write.record, write.old,
               write.bytesKept ? std::optional<std::string_view>(write.bytes) : std::nullopt);
  }
  writer.finish();
  return out;
}

std::string encodeRedoJournal(const std::vector<JournalWrite>& writes) {
  std::string out(kRedoJournalSignature);
  appendUint16(out, static_cast<std::uint16_t>(writes.size()));
  const auto putRecord = [&out](std::string_view record, std::size_t length) {
    const std::size_t at = out.size();
    out += record.substr(0, length);
    out.resize(at + length, '\0');
  };
  for (const JournalWrite& write : writes) {
    const auto length = static_cast<std::size_t>(journalRecordLength(write.file));
    out += static_cast<char>(write.file);
    appendUint16(out, static_cast<std::uint16_t>(write.record));
    appendUint16(out, static_cast<std::uint16_t>(length));
    const bool zero = allZero(write.old);
    out += zero ? kOldZero : kOldKept;
    if (!zero) putRecord(write.old, length);
    // The new contents follow with no kind byte, unlike in VOCJRNL3: they are what this kind of
    // journal writes again, so they are kept even when zero.
    putRecord(write.bytes, length);
  }
  appendUint32(out, crc32(out));
  return out;
}

std::optional<Journal> decodeJournal(std::string_view bytes) {
  // Input shorter than a signature gives a shorter view, which equals neither one and so ends in
  // nothing.
  const std::string_view signature = bytes.substr(0, kJournalSignature.size());
  if (signature == kJournalSignature) return decodeUndoJournal(bytes);
  if (signature == kRedoJournalSignature) return decodeRedoJournal(bytes);
  return std::nullopt;
}

std::optional<std::string> journalMismatch(const Journal& journal, const CurrentRecord& current,
                                           const CurrentLength& length) {
  // A VOCJRNL2 journal carries no lengths, so there is nothing to compare. A file longer than its
  // old length passes, since the change may have extended it.
  if (journal.ending == JournalEnding::PutBack) {
    for (int f = 0; f < kJournalFiles; ++f) {
      const auto file = static_cast<JournalFile>(f);
      const std::uint64_t old = journal.oldLengths[std::size_t(f)];
      const std::uint64_t now = length(file);
      if (now < old) {
        return std::string(journalFileName(file)) + " is " + std::to_string(now) +
               " bytes long, shorter than the " + std::to_string(old) + " bytes the journal found";
      }
    }
  }
  // The writes of each record together, in journal order: a record written
  // more than once may hold, at each byte, its first old byte or the byte of
  // any write of it.
  const std::vector<JournalWrite>& writes = journal.writes;
  // Indexes are sorted, not the writes, so the journal stays as it is. The sort must be stable:
  // the first index of a group has to be the earliest write of that record.
  std::vector<std::size_t> order(writes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto place = [&writes](std::size_t i) {
    return std::pair(writes[i].file, writes[i].record);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return place(a) < place(b); });
  for (std::size_t first = 0; first < order.size();) {
    std::size_t end = first + 1;
    while (end < order.size() && place(order[end]) == place(order[first])) ++end;
    // Its old contents are those from before all the writes of the record; the old contents of
    // later writes are not looked at.
    const JournalWrite& write = writes[order[first]];
    bool anyBytes = false;  // a record kept without its new contents may hold anything
    for (std::size_t k = first; k < end; ++k) anyBytes = anyBytes || !writes[order[k]].bytesKept;
    bool fits = true;
    if (!anyBytes) {
      // Read once for the whole group, and not at all when any contents would do.
      const std::string now = current(write.file, write.record);
      for (std::size_t i = 0; i < now.size() && fits; ++i) {
        // With old bytes AAAA and new bytes ABBA, a record now holding ABAA fits, as a write cut
        // short could leave it; ACAA fails at its second byte, which neither side has.
        fits = i < write.old.size() && now[i] == write.old[i];
        for (std::size_t k = first; k < end && !fits; ++k) {
          const std::string& step = writes[order[k]].bytes;
          fits = i < step.size() && now[i] == step[i];
        }
      }
    }
    if (!fits) {
      // Names the first misfit by file and then record number, which need not be the first in
      // journal order.
      return "record " + std::to_string(write.record) + " of " + journalFileName(write.file) +
             " holds neither what the journal found there nor what it wrote";
    }
    // Goes on to the next record's group, past the writes just compared.
    first = end;
  }
  return std::nullopt;
}

}  // namespace vocabolo
