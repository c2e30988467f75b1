// Journal writes to consecutive records made as one write.
#include <memory>

#include "store/data_files.h"
#include "store/key_index.h"

namespace vocabolo {

std::size_t KeyIndex::applyRun(const std::vector<JournalWrite>& writes, std::size_t from) {
  const JournalWrite& head = writes[from];
  const auto length = static_cast<std::size_t>(journalRecordLength(head.file));
  // A run of at most a megabyte: few system calls, and little memory.
  const std::size_t most = head.file == JournalFile::Control ? 1 : (1 << 20) / length;
  std::size_t end = from + 1;
  while (end < writes.size() && end - from < most && writes[end].file == head.file &&
         writes[end].record == head.record + static_cast<std::int32_t>(end - from)) {
    ++end;
  }
  if (end - from == 1) {
    apply(head);
    return end;
  }
  std::string run;
  run.reserve((end - from) * length);
  for (std::size_t i = from; i < end; ++i) {
    // A record shorter than its length (a blanked entry) is zero bytes.
    run += writes[i].bytes.substr(0, length);
    run.resize((i - from + 1) * length, '\0');
  }
  if (head.file == JournalFile::Index) {
    indexFile().writeRecords(head.record, run);
    for (std::size_t i = from; i < end; ++i) {
      cache_.store(writes[i].record, std::string_view(run).substr((i - from) * length, length));
    }
  } else if (entryFile_ != nullptr) {
    entryFile_->writeRecords(head.record, run);
  } else {
    RecordFile entries(files_.openOrCreate(kEntryFileName), static_cast<int>(length),
                       RecordFile::ReadAhead::Off);
    entries.writeRecords(head.record, run);
    entries.sync();
  }
  return end;
}

}  // namespace vocabolo
