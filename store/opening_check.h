// What is refused before any of the dictionary's files is opened or
// created, so that nothing is made on the way to a refusal:
//
// - a file among VOCABOLO.DAT, .ISI, .MAP and .JNL that is there but is not
//   a regular file, after following links (error 75, "VOCABOLO.JNL is a
//   FIFO, not a file", as for a file that cannot be opened);
// - a file longer than its format can be: an entry file of more than 32,767
//   records, an index of more than 32,767 nodes, a journal longer than any
//   operation writes (damage, code 51), told by its length alone;
// - an index that holds nodes without its control file (code 51);
// - a journal that belongs to other files: a file shorter than the journal
//   found it, or a record it names holding, at some byte, neither that
//   record's old byte nor a new one the journal gives it (code 51). It is
//   left in place for the user.
//
// A journal that is not whole is no refusal: its change wrote nothing else,
// and the opening removes it.
#pragma once

#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "store/journal_format.h"
#include "store/record_file.h"

namespace vocabolo {

struct OpeningCheck {
  enum class Journal { None, NotWhole, ToFinish };
  Journal journal = Journal::None;
  vocabolo::Journal finish;  // a journal to finish, checked against the files
};

// Throws the refusal, if any. `entryFile`, when the caller has the entry
// file open already, is where the journal's entry records are looked at.
OpeningCheck checkBeforeOpening(FileSystem& files, RecordFile* entryFile = nullptr);

// Record n of a dictionary file as it stands on the disk: zero bytes past
// its end, and all zero bytes when the file is missing.
std::string recordOnDisk(FileSystem& files, const char* name, int recordLength, std::int32_t n);

// The journal in the current directory when it is there and whole; nothing
// when it is missing or not whole. One longer than any change writes is
// damage (51), never read.
std::optional<Journal> journalOnDisk(FileSystem& files);

// The length of a dictionary file on the disk, 0 when it is missing.
std::uint64_t lengthOnDisk(FileSystem& files, const char* name);

}  // namespace vocabolo
