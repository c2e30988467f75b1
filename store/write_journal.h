// The journal "VOCABOLO.JNL": what one change of the dictionary needs for the
// next opening of the files to undo it, put down whole, and on the disk,
// before the change writes anything. A change stopped at any point (a crash,
// a kill, a failure that ends the program, even inside one write) leaves the
// journal behind, and the next opening puts every record it names back as
// it was and cuts each file back to its old length, then removes it: the
// dictionary is seen as before the change, never half changed. The change
// is made once its journal is removed. A journal that is not whole (the stop
// came while it was being written, before anything else was) is removed
// unused.
//
// Each record also keeps what the change writes there, so that the journal
// says which files it belongs to: it is used only on files that are no
// shorter than it found them and whose every record it names holds, byte by
// byte, either its old byte or its new one (a write cut short leaves part of
// each). Beside other files it is not used.
//
// VOCJRNL3, what this program writes:
//   offset 0   8 bytes  signature "VOCJRNL3"
//   offset 8  24 bytes  the old lengths of VOCABOLO.DAT, .ISI and .MAP, in
//                       bytes, 64-bit little-endian each
//   offset 32  4 bytes  number of records R, 32-bit little-endian
//   R times, each record once, each one that begins before its file's old end:
//              1 byte   file: 0 entry file, 1 index file, 2 control file
//              2 bytes  record number, 16-bit little-endian, 1..32767
//              2 bytes  length L, 16-bit little-endian: the file's record length
//              1 byte   0: the record before the change follows;
//                       1: it was all zero bytes (or beyond the file's end)
//              L bytes  the record before the change, when kept (0 above)
//              1 byte   0: the record after the change follows; 1: not kept,
//                       only for an entry record that held nothing (an import's
//                       new entries), where anything found is the change's own
//              L bytes  the record after the change, when kept
//   last       4 bytes  CRC-32 (IEEE) of every byte before it, little-endian
//
// VOCJRNL2, what earlier versions wrote, is still read and finished their
// way, by making its writes again:
//   offset 0   8 bytes  signature "VOCJRNL2"
//   offset 8   2 bytes  number of writes W, 16-bit little-endian
//   W times:   1 byte   file, 2 bytes record number, 2 bytes length L, as above
//              1 byte   0: the record before the operation follows; 1: zero bytes
//              L bytes  the record before the operation, when kept
//              L bytes  the record as the write leaves it
//   last       4 bytes  CRC-32 (IEEE) of every byte before it, little-endian
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vocabolo {

inline constexpr const char* kJournalFileName = "VOCABOLO.JNL";
inline constexpr std::string_view kJournalSignature = "VOCJRNL3";
inline constexpr std::string_view kRedoJournalSignature = "VOCJRNL2";

enum class JournalFile : std::uint8_t { Entry = 0, Index = 1, Control = 2 };
inline constexpr int kJournalFiles = 3;

struct JournalWrite {
  JournalFile file = JournalFile::Index;
  std::int32_t record = 0;
  std::string bytes;  // what the write leaves
  int location = 0;   // the step's location code while it is made; not on disk
  std::string old{};  // the record before the change
  // False for a record kept without its new contents: any bytes found there
  // are the change's own.
  bool bytesKept = true;
};

// How a journal is finished at the next opening.
enum class JournalEnding {
  PutBack,    // VOCJRNL3: the old records and lengths put back
  MakeWrites  // VOCJRNL2: the writes made again
};

struct Journal {
  JournalEnding ending = JournalEnding::PutBack;
  // The files' lengths before the change, by JournalFile (VOCJRNL3 only).
  std::array<std::uint64_t, kJournalFiles> oldLengths{};
  // VOCJRNL3: the records the change writes within those lengths, with their
  // old contents. VOCJRNL2: the writes, in order.
  std::vector<JournalWrite> writes;
};

// The record length of each file, which every write of it must have.
int journalRecordLength(JournalFile file);

// A bound on the journal of any one change, of either kind: every entry
// record and every node, each with its old and new contents, and the control
// record twice. Anything longer is no journal of this program, and is never
// read.
std::uint64_t maxJournalBytes();

// Writes a VOCJRNL3 journal in pieces, its checksum taken as it goes, so
// that a long one is never held whole. The number of records is given
// first; finish() writes the checksum, and throws a RunTimeError (51) when
// a different number was added.
class JournalWriter {
 public:
  using Sink = std::function<void(std::string_view bytes)>;
  JournalWriter(Sink sink, const std::array<std::uint64_t, kJournalFiles>& oldLengths,
                std::uint32_t records);
  // A record and what it held before the change; `bytes` is what the change
  // leaves there, or none (only when `old` is all zero bytes, of an entry).
  // Each record is cut or zero-padded to its file's record length.
  void add(JournalFile file, std::int32_t record, std::string_view old,
           std::optional<std::string_view> bytes);
  void finish();

 private:
  void put(std::string_view bytes);
  void putRecord(std::string_view record, std::size_t length);
  void flush();

  Sink sink_;
  std::string buffer_;
  std::uint32_t crc_ = 0;
  std::uint32_t expected_;
  std::uint32_t added_ = 0;
};

// A whole VOCJRNL3 journal in memory: each write's old contents and, when
// kept, its new ones.
std::string encodeJournal(const std::array<std::uint64_t, kJournalFiles>& oldLengths,
                          const std::vector<JournalWrite>& writes);
// A VOCJRNL2 journal, as earlier versions wrote it.
std::string encodeRedoJournal(const std::vector<JournalWrite>& writes);

// A whole journal of either kind; nothing when `bytes` is not one (too short,
// another signature, lengths that do not add up, a record number or length
// that cannot be, a VOCJRNL3 record named twice or lying beyond its file's
// old end, or a checksum that does not match).
std::optional<Journal> decodeJournal(std::string_view bytes);

// Reads a record as the files hold it now, zero bytes past a file's end.
using CurrentRecord = std::function<std::string(JournalFile file, std::int32_t record)>;
// A file's length now, in bytes (0 when it is missing).
using CurrentLength = std::function<std::uint64_t(JournalFile file)>;

// Whether the journal belongs to the files: nothing when no file is shorter
// than the journal found it and every byte of every record it names holds
// that record's old byte or a new byte the journal gives it; else a sentence
// naming the first file or record that does not.
std::optional<std::string> journalMismatch(const Journal& journal, const CurrentRecord& current,
                                           const CurrentLength& length);

// "VOCABOLO.DAT", "VOCABOLO.ISI", "VOCABOLO.MAP".
const char* journalFileName(JournalFile file);

// CRC-32 (IEEE) of `bytes`; given the CRC of what came before, that of the
// two together.
std::uint32_t crc32(std::string_view bytes, std::uint32_t before = 0);

}  // namespace vocabolo
