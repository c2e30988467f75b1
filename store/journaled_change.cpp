#include "store/journaled_change.h"

#include <algorithm>
#include <utility>

namespace vocabolo {

void JournaledChange::write(JournalFile file, std::int32_t n, std::string bytes, int location) {
  empty_ = false;
  if (const std::size_t at = positionOf(file, n); at < writes_.size()) {
    writes_[at].bytes = std::move(bytes);
    writes_[at].location = location;
    return;
  }
  // Room for the writes of any change but an import's at once.
  if (writes_.empty()) writes_.reserve(8);
  writes_.push_back({file, n, std::move(bytes), location});
  // A few writes are looked through; past them each is found by its place.
  constexpr std::size_t kFewWrites = 16;
  if (writes_.size() == kFewWrites + 1) {
    for (std::size_t i = 0; i < writes_.size(); ++i) {
      positions_.emplace(place(writes_[i].file, writes_[i].record), i);
    }
  } else if (writes_.size() > kFewWrites) {
    positions_.emplace(place(file, n), writes_.size() - 1);
  }
}

std::size_t JournaledChange::positionOf(JournalFile file, std::int32_t n) const {
  if (positions_.empty()) {
    const auto same = std::find_if(writes_.begin(), writes_.end(), [&](const JournalWrite& w) {
      return w.file == file && w.record == n;
    });
    return static_cast<std::size_t>(same - writes_.begin());
  }
  const auto at = positions_.find(place(file, n));
  return at != positions_.end() ? at->second : writes_.size();
}

void JournaledChange::writeRecords(JournalFile file, std::int32_t first, std::string_view records,
                                   int location) {
  empty_ = false;
  runs_.push_back({file, first, records, location});
}

std::optional<std::string_view> JournaledChange::findWritten(JournalFile file,
                                                             std::int32_t n) const {
  if (const std::size_t at = positionOf(file, n); at < writes_.size()) return writes_[at].bytes;
  const auto length = static_cast<std::size_t>(journalRecordLength(file));
  for (const Run& run : runs_) {
    if (run.file == file && n >= run.first && n < run.first + run.count()) {
      return run.records.substr(static_cast<std::size_t>(n - run.first) * length, length);
    }
  }
  return std::nullopt;
}

std::int32_t JournaledChange::lastWritten(JournalFile file) const {
  std::int32_t last = 0;
  for (const JournalWrite& write : writes_) {
    if (write.file == file) last = std::max(last, write.record);
  }
  for (const Run& run : runs_) {
    if (run.file == file) last = std::max(last, run.first + run.count() - 1);
  }
  return last;
}

}  // namespace vocabolo
