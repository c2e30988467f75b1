#include "store/write_journal.h"

#include <algorithm>
#include <array>
#include <utility>

#include "store/control_record.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/index_node.h"

namespace vocabolo {

namespace {

constexpr std::size_t kHeaderLength = 10;
constexpr std::size_t kWriteHeaderLength = 6;
// How the record before the operation is kept: whole, or (a record beyond the
// end of the file, a deleted one) said to be all zero bytes, which an
// import's new records all are.
constexpr char kOldKept = 0;
constexpr char kOldZero = 1;

bool allZero(std::string_view bytes) {
  return bytes.find_first_not_of('\0') == std::string_view::npos;
}
constexpr std::size_t kChecksumLength = 4;

// Eight tables for a CRC taken eight bytes at a step ("slicing by 8"):
// table k gives the CRC of a byte followed by k zero bytes. An import's
// journal is megabytes long; a byte at a time would cost more than its writes.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

CrcTables makeCrcTables() {
  CrcTables tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::uint32_t n = 0; n < 256; ++n) {
    for (std::size_t k = 1; k < tables.size(); ++k) {
      const std::uint32_t previous = tables[k - 1][n];
      tables[k][n] = tables[0][previous & 0xFF] ^ (previous >> 8);
    }
  }
  return tables;
}

void putUint16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

std::uint32_t uint16At(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
  static const CrcTables kTables = makeCrcTables();
  const auto byteAt = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  std::uint32_t c = 0xFFFFFFFFu;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    const std::uint32_t low =
        c ^ (byteAt(at) | byteAt(at + 1) << 8 | byteAt(at + 2) << 16 | byteAt(at + 3) << 24);
    c = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
        kTables[4][low >> 24] ^ kTables[3][byteAt(at + 4)] ^ kTables[2][byteAt(at + 5)] ^
        kTables[1][byteAt(at + 6)] ^ kTables[0][byteAt(at + 7)];
  }
  for (; at < bytes.size(); ++at) c = kTables[0][(c ^ byteAt(at)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

int journalRecordLength(JournalFile file) {
  switch (file) {
    case JournalFile::Entry: {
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
  const auto write = [](JournalFile file) {
    return kWriteHeaderLength + 2 * static_cast<std::uint64_t>(journalRecordLength(file));
  };
  constexpr std::uint64_t kRecords = 32767;
  return kHeaderLength + kChecksumLength + kRecords * write(JournalFile::Entry) +
         kRecords * write(JournalFile::Index) + 2 * write(JournalFile::Control);
}

std::string encodeJournal(const std::vector<JournalWrite>& writes) {
  std::size_t size = kHeaderLength + kChecksumLength;
  for (const JournalWrite& write : writes) {
    const auto length = static_cast<std::size_t>(journalRecordLength(write.file));
    size += kWriteHeaderLength + (allZero(write.old) ? 0 : length) + length;
  }
  std::string out(kJournalSignature);
  out.reserve(size);
  putUint16(out, static_cast<std::uint32_t>(writes.size()));
  // Each record cut or zero-padded to its length.
  const auto putRecord = [&out](std::string_view record, std::size_t length) {
    const std::size_t at = out.size();
    out += record.substr(0, length);
    out.resize(at + length, '\0');
  };
  for (const JournalWrite& write : writes) {
    const auto length = static_cast<std::size_t>(journalRecordLength(write.file));
    out += static_cast<char>(write.file);
    putUint16(out, static_cast<std::uint32_t>(write.record));
    putUint16(out, static_cast<std::uint32_t>(length));
    const bool zero = allZero(write.old);
    out += zero ? kOldZero : kOldKept;
    if (!zero) putRecord(write.old, length);
    putRecord(write.bytes, length);
  }
  const std::uint32_t checksum = crc32(out);
  putUint16(out, checksum & 0xFFFF);
  putUint16(out, checksum >> 16);
  return out;
}

std::optional<std::vector<JournalWrite>> decodeJournal(std::string_view bytes) {
  if (bytes.size() < kHeaderLength + kChecksumLength) return std::nullopt;
  if (bytes.substr(0, kJournalSignature.size()) != kJournalSignature) return std::nullopt;
  const std::size_t body = bytes.size() - kChecksumLength;
  const std::uint32_t stored = uint16At(bytes, body) | uint16At(bytes, body + 2) << 16;
  if (crc32(bytes.substr(0, body)) != stored) return std::nullopt;

  const std::uint32_t count = uint16At(bytes, kJournalSignature.size());
  std::vector<JournalWrite> writes;
  std::size_t at = kHeaderLength;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + kWriteHeaderLength > body) return std::nullopt;
    const auto fileCode = static_cast<unsigned char>(bytes[at]);
    if (fileCode > static_cast<unsigned char>(JournalFile::Control)) return std::nullopt;
    JournalWrite write;
    write.file = static_cast<JournalFile>(fileCode);
    const std::uint32_t record = uint16At(bytes, at + 1);
    const std::uint32_t length = uint16At(bytes, at + 3);
    if (record < 1 || record > 32767) return std::nullopt;
    if (length != static_cast<std::uint32_t>(journalRecordLength(write.file))) return std::nullopt;
    const char oldKind = bytes[at + 5];
    if (oldKind != kOldKept && oldKind != kOldZero) return std::nullopt;
    const std::size_t oldLength = oldKind == kOldKept ? length : 0;
    at += kWriteHeaderLength;
    if (at + oldLength + length > body) return std::nullopt;
    write.record = static_cast<std::int32_t>(record);
    write.old =
        oldKind == kOldKept ? std::string(bytes.substr(at, length)) : std::string(length, '\0');
    write.bytes = std::string(bytes.substr(at + oldLength, length));
    at += oldLength + length;
    writes.push_back(std::move(write));
  }
  if (at != body) return std::nullopt;
  return writes;
}

std::optional<std::string> journalMismatch(const std::vector<JournalWrite>& writes,
                                           const CurrentRecord& current) {
  // The writes of each record together, in journal order: a record the
  // journal writes more than once may stand at any of the steps between,
  // before the first write or after any of them.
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
    const JournalWrite& write = writes[order[first]];
    const std::string now = current(write.file, write.record);
    bool fits = false;
    for (std::size_t k = first; k < end && !fits; ++k) {
      const JournalWrite& step = writes[order[k]];
      fits = now == step.old || now == step.bytes;
    }
    if (!fits) {
      return "record " + std::to_string(write.record) + " of " + journalFileName(write.file) +
             " holds neither what the journal found there nor what it wrote";
    }
    first = end;
  }
  return std::nullopt;
}

}  // namespace vocabolo
