// What a whole journal found beside the dictionary's files means for them:
// whether it belongs to them, and what finishing it leaves. The writer that
// puts a change back (store/change_journal.h), the readers' view of the
// dictionary (store/finished_view.h) and the checker all go by these, so
// that each sees the files as the others leave them.
//
// Each record of a journal keeps what the change writes there, so that the
// journal says which files it belongs to: it is used only on files that are
// no shorter than it found them and whose every record it names holds, byte
// by byte, either its old byte or its new one (a write cut short leaves part
// of each). Beside other files it is not used.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/journal_format.h"

namespace vocabolo {

// Reads a record as the files hold it now, zero bytes past a file's end.
using CurrentRecord = std::function<std::string(JournalFile file, std::int32_t record)>;
// A file's length now, in bytes (0 when it is missing).
using CurrentLength = std::function<std::uint64_t(JournalFile file)>;

// Whether the journal belongs to the files: nothing when no file is shorter
// than the journal found it and every byte of every record it names holds
// that record's old byte or the new byte the journal gives it; else a
// sentence naming the first file or record that does not.
std::optional<std::string> journalMismatch(const Journal& journal, const CurrentRecord& current,
                                           const CurrentLength& length);

// A record as finishing a journal leaves it: `bytes`, a whole record, lives
// in the journal it came from.
struct RecordImage {
  JournalFile file = JournalFile::Index;
  std::int32_t record = 0;
  std::string_view bytes;
};

// The records and lengths a journal leaves: each file cut back to its
// length (no file is shorter, when the journal belongs to it), and each
// record named here holding its bytes; every other record within those
// lengths is as the files hold it, since the change did not write it.
struct JournalOutcome {
  std::array<std::uint64_t, kJournalFiles> lengths{};
  std::vector<RecordImage> records;  // each once, in the journal's order
};

// The records and lengths this journal leaves, for files it belongs to.
JournalOutcome journalOutcome(const Journal& journal);

}  // namespace vocabolo
