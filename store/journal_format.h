// The layout of the journal "VOCABOLO.JNL": what one change of the
// dictionary needs for the next opening of the files to undo it. How a
// change goes through it, and what a stop leaves, is the numbered promise in
// store/change_journal.cpp; what a journal found at an opening means for the
// files is store/journal_outcome.h.
//
// The journal holds the files' lengths before the change and, for each
// record the change writes within them, what the record held before the
// change and what the change writes there, under a checksum:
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
//   last       4 bytes  CRC-32 (IEEE, as zlib computes it) of every byte
//                       before it, little-endian
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/coding.h"

namespace vocabolo {

inline constexpr const char* kJournalFileName = "VOCABOLO.JNL";
inline constexpr std::string_view kJournalSignature = "VOCJRNL3";

enum class JournalFile : std::uint8_t { Entry = 0, Index = 1, Control = 2 };
inline constexpr int kJournalFiles = 3;

// Where the header's fields lie.
inline constexpr std::size_t kJournalLengthsAt = 8;
inline constexpr std::size_t kJournalCountAt = kJournalLengthsAt + kJournalFiles * kUint64Bytes;
inline constexpr std::size_t kJournalHeaderBytes = kJournalCountAt + kUint32Bytes;
static_assert(kJournalSignature.size() == kJournalLengthsAt);
static_assert(kJournalCountAt == 32 && kJournalHeaderBytes == 36);
// A record's file, number and length, before its kinds of contents.
inline constexpr std::size_t kJournalRecordHeaderBytes = 1 + 2 * kUint16Bytes;
inline constexpr std::size_t kJournalChecksumBytes = kUint32Bytes;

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

// A whole journal, as read.
struct Journal {
  // The files' lengths before the change, by JournalFile.
  std::array<std::uint64_t, kJournalFiles> oldLengths{};
  // The records the change writes within those lengths, each once, with
  // their old contents, whole.
  std::vector<JournalWrite> writes;
};

// The record length of each file, which every write of it must have.
int journalRecordLength(JournalFile file);

// A bound on the journal of any one change: every entry record and every
// node, each with its old and new contents, and the control record twice.
// Anything longer is no journal of this program, and is never read.
std::uint64_t maxJournalBytes();

// Writes a journal in pieces, its checksum taken as it goes, so that a long
// one is never held whole. The number of records is given first; finish()
// writes the checksum, and throws a RunTimeError (51) when a different
// number was added.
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
  void putRecord(std::string_view record, std::size_t length);
  void flush();

  Sink sink_;
  std::string buffer_;
  std::uint32_t crc_ = 0;
  std::uint32_t expected_;
  std::uint32_t added_ = 0;
};

// A whole journal in memory: each write's old contents and, when kept, its
// new ones.
std::string encodeJournal(const std::array<std::uint64_t, kJournalFiles>& oldLengths,
                          const std::vector<JournalWrite>& writes);

// A whole journal; nothing when `bytes` is not one (too short, another
// signature, lengths that do not add up, a record number or length that
// cannot be, a record named twice or lying beyond its file's old end, or a
// checksum that does not match).
std::optional<Journal> decodeJournal(std::string_view bytes);

// "VOCABOLO.DAT", "VOCABOLO.ISI", "VOCABOLO.MAP".
const char* journalFileName(JournalFile file);

// The journal's checksum, CRC-32 (IEEE) of `bytes`; given the CRC of what
// came before, that of the two together.
std::uint32_t crc32(std::string_view bytes, std::uint32_t before = 0);

}  // namespace vocabolo
