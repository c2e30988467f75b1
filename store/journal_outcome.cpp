/*
 * Compares a journal with the files through two callbacks, lengths first and then records,
 * stopping at the first misfit, and separately turns a journal into the state that putting its
 * change back leaves. journalOutcome checks nothing itself, so its result holds only for files on
 * which journalMismatch returned nothing.
 */
#include "store/journal_outcome.h"

#include <algorithm>
#include <utility>

namespace vocabolo {

std::optional<std::string> journalMismatch(const Journal& journal, const CurrentRecord& current,
                                           const CurrentLength& length) {
  for (int f = 0; f < kJournalFiles; ++f) {
    const auto file = static_cast<JournalFile>(f);
    const std::uint64_t old = journal.oldLengths[std::size_t(f)];
    const std::uint64_t now = length(file);
    // A longer file passes: a change may have added records, and the old length cuts them off
    // again.
    if (now < old) {
      return std::string(journalFileName(file)) + " is " + std::to_string(now) +
             " bytes long, shorter than the " + std::to_string(old) + " bytes the journal found";
    }
  }
  // The records in the order of the files and their numbers, so that the
  // first one that does not fit is named.
  std::vector<const JournalWrite*> order;
  order.reserve(journal.writes.size());
  for (const JournalWrite& write : journal.writes) order.push_back(&write);
  // Sorting pointers leaves the journal's own order, which journalOutcome follows, untouched.
  std::sort(order.begin(), order.end(), [](const JournalWrite* a, const JournalWrite* b) {
    return std::pair(a->file, a->record) < std::pair(b->file, b->record);
  });
  for (const JournalWrite* named : order) {
    const JournalWrite& write = *named;
    // A record kept without its new contents may hold anything.
    if (!write.bytesKept) continue;
    const std::string now = current(write.file, write.record);
    bool fits = true;
    // Each byte is judged alone: with old AB and new CD, CB fits but CX does not. A position past
    // the end of both strings fits nothing, not even a zero byte.
    for (std::size_t i = 0; i < now.size() && fits; ++i) {
      fits = (i < write.old.size() && now[i] == write.old[i]) ||
             (i < write.bytes.size() && now[i] == write.bytes[i]);
    }
    if (!fits) {
      return "record " + std::to_string(write.record) + " of " + journalFileName(write.file) +
             " holds neither what the journal found there nor what it wrote";
    }
  }
  return std::nullopt;
}

JournalOutcome journalOutcome(const Journal& journal) {
  JournalOutcome outcome;
  outcome.lengths = journal.oldLengths;
  outcome.records.reserve(journal.writes.size());
  for (const JournalWrite& write : journal.writes) {
    // The old bytes are viewed, not copied, so the journal must outlive the outcome.
    outcome.records.push_back({write.file, write.record, write.old});
  }
  return outcome;
}

}  // namespace vocabolo
