#include "store/write_journal.h"

#include <array>

#include "store/control_record.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/index_node.h"

namespace vocabolo {

namespace {

constexpr std::size_t kHeaderLength = 10;
constexpr std::size_t kWriteHeaderLength = 5;
constexpr std::size_t kChecksumLength = 4;

std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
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
  static const std::array<std::uint32_t, 256> kTable = makeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char byte : bytes) c = kTable[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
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
  std::string out(kJournalSignature);
  putUint16(out, static_cast<std::uint32_t>(writes.size()));
  for (const JournalWrite& write : writes) {
    const auto length = static_cast<std::size_t>(journalRecordLength(write.file));
    out += static_cast<char>(write.file);
    putUint16(out, static_cast<std::uint32_t>(write.record));
    putUint16(out, static_cast<std::uint32_t>(length));
    for (const std::string* record : {&write.old, &write.bytes}) {
      std::string bytes = *record;
      bytes.resize(length, '\0');
      out += bytes;
    }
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
    at += kWriteHeaderLength;
    if (at + 2 * length > body) return std::nullopt;
    write.record = static_cast<std::int32_t>(record);
    write.old = std::string(bytes.substr(at, length));
    write.bytes = std::string(bytes.substr(at + length, length));
    at += 2 * length;
    writes.push_back(std::move(write));
  }
  if (at != body) return std::nullopt;
  return writes;
}

std::optional<std::string> journalMismatch(const std::vector<JournalWrite>& writes,
                                           const CurrentRecord& current) {
  for (const JournalWrite& write : writes) {
    const std::string now = current(write.file, write.record);
    // A record the journal writes more than once may stand at any of the
    // steps between: before the first write or after any of them.
    bool fits = false;
    for (const JournalWrite& other : writes) {
      if (other.file != write.file || other.record != write.record) continue;
      if (now == other.old || now == other.bytes) fits = true;
    }
    if (!fits) {
      return "record " + std::to_string(write.record) + " of " + journalFileName(write.file) +
             " holds neither what the journal found there nor what it wrote";
    }
  }
  return std::nullopt;
}

}  // namespace vocabolo
