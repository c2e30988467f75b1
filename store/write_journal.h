// The journal "VOCABOLO.JNL": the writes of one index operation on records
// that are in use, put down in one piece before the first of them is made.
// An operation stopped halfway (a crash, a failure that ends the program)
// leaves the journal behind, and the next opening of the files makes its
// writes again and removes it, so the dictionary is never seen half changed.
// Each write is a whole record at its final contents, so making them twice
// does no harm. A journal that is not whole (the stop came while it was being
// written, before any of its writes was made) is removed unused.
//
// Each write also holds the record as it was before the operation, so that
// the journal says which files it belongs to: it is finished only on files
// whose every record it writes holds either that old contents or what one of
// its writes leaves there. Put beside other files it is not applied.
//
//   offset 0   8 bytes  signature "VOCJRNL2"
//   offset 8   2 bytes  number of writes W, 16-bit little-endian
//   W times:   1 byte   file: 0 entry file, 1 index file, 2 control file
//              2 bytes  record number, 16-bit little-endian, 1..32767
//              2 bytes  length L, 16-bit little-endian: the file's record length
//              1 byte   0: the record before the operation follows;
//                       1: it was all zero bytes (or beyond the file's end)
//              L bytes  the record before the operation, when kept (0 above)
//              L bytes  the record as the write leaves it
//   last       4 bytes  CRC-32 (IEEE) of every byte before it, little-endian
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vocabolo {

inline constexpr const char* kJournalFileName = "VOCABOLO.JNL";
inline constexpr std::string_view kJournalSignature = "VOCJRNL2";

enum class JournalFile : std::uint8_t { Entry = 0, Index = 1, Control = 2 };

struct JournalWrite {
  JournalFile file = JournalFile::Index;
  std::int32_t record = 0;
  std::string bytes;  // what the write leaves
  int location = 0;   // the step's location code while it is made; not on disk
  std::string old{};  // the record before the operation, filled in by the commit
};

// The record length of each file, which every write of it must have.
int journalRecordLength(JournalFile file);

// A bound on the journal of any one operation: one write of every entry
// record and every node, each with the record it replaces, and two of the
// control record (more than any operation makes: an import writes at most
// every record and node once, a change of key keeps one write a record).
// Anything longer is no journal of this program, and is never read.
std::uint64_t maxJournalBytes();

std::string encodeJournal(const std::vector<JournalWrite>& writes);

// The writes of a whole journal; nothing when `bytes` is not one (too short,
// another signature, lengths that do not add up, a record number or length
// that cannot be, or a checksum that does not match).
std::optional<std::vector<JournalWrite>> decodeJournal(std::string_view bytes);

// Reads a record as the files hold it now, zero bytes past a file's end.
using CurrentRecord = std::function<std::string(JournalFile file, std::int32_t record)>;

// Whether the journal belongs to the files: nothing when every record it
// writes holds its contents from before the operation or what one of the
// journal's writes of it leaves; else a sentence naming the first record
// that holds neither.
std::optional<std::string> journalMismatch(const std::vector<JournalWrite>& writes,
                                           const CurrentRecord& current);

// "VOCABOLO.DAT", "VOCABOLO.ISI", "VOCABOLO.MAP".
const char* journalFileName(JournalFile file);

std::uint32_t crc32(std::string_view bytes);

}  // namespace vocabolo
