/*
 * Shows the dictionary's files with a pending journal already applied, in memory alone. The first
 * open or status query runs judge(), which turns a whole journal into one overlay per dictionary
 * file: a length, and records that stand over the file's own bytes. Opens then wrap the real file
 * in a reader that merges the overlay into what it reads. With no journal, or one that is not
 * whole, there are no overlays and the real files show through.
 */
#include "store/finished_view.h"

#include <algorithm>
#include <cstring>

#include "platform/run_time_error.h"
#include "store/data_files.h"
#include "store/journal_outcome.h"
#include "store/opening_check.h"

namespace vocabolo {

namespace {

[[noreturn]] void refuse(const std::string& doing) {
  throw RunTimeError(err::kPermissionDenied, doing + ": the dictionary is only read");
}

// A file read through its overlay; every change refused.
class OverlaidFile : public RandomFile {
 public:
  OverlaidFile(std::unique_ptr<RandomFile> real, const FinishedView::Overlay& overlay)
      : real_(std::move(real)), overlay_(overlay) {}

  std::size_t readAt(std::uint64_t offset, char* out, std::size_t size) override {
    if (offset >= overlay_.length) return 0;
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, overlay_.length - offset));
    const std::size_t got = real_->readAt(offset, out, size);
    std::memset(out + got, 0, size - got);  // what the finishing writes past the file's end
    const std::uint64_t end = offset + size;
    // The records that may reach into [offset, end): from the last one
    // starting at or before it.
    auto record = overlay_.records.upper_bound(offset);
    if (record != overlay_.records.begin()) --record;
    for (; record != overlay_.records.end() && record->first < end; ++record) {
      // A read of 30 bytes at offset 30, over records of 25 bytes at 25 and 50, steps back to the
      // one at 25 and copies its bytes 5 to 24 to out, then takes offsets 50 to 59 from the next
      // one to out + 20.
      const std::uint64_t from = std::max(record->first, offset);
      const std::uint64_t to = std::min(record->first + record->second.size(), end);
      // The record stepped back to may end before the read starts: 25 bytes at 0 give a `to` of 25
      // for a read from 30, and to - from would wrap to a huge size.
      if (from >= to) continue;
      std::memcpy(out + (from - offset), record->second.data() + (from - record->first),
                  static_cast<std::size_t>(to - from));
    }
    return size;
  }
  void writeAt(std::uint64_t, std::string_view) override { refuse("writing " + name()); }
  void extend(std::uint64_t) override { refuse("lengthening " + name()); }
  void truncate(std::uint64_t) override { refuse("cutting " + name() + " short"); }
  std::uint64_t length() override { return overlay_.length; }
  void sync() override {}
  const std::string& name() const override { return real_->name(); }

 private:
  std::unique_ptr<RandomFile> real_;
  // Refers into the view's overlays_, so the view must outlive each file opened through it.
  const FinishedView::Overlay& overlay_;
};

}  // namespace

std::optional<JournalFile> FinishedView::dictionaryFile(const std::string& name) {
  for (int f = 0; f < kJournalFiles; ++f) {
    if (name == journalFileName(static_cast<JournalFile>(f))) return static_cast<JournalFile>(f);
  }
  return std::nullopt;
}

void FinishedView::judge() {
  if (judged_) return;
  const OpeningCheck check = checkBeforeOpening(real_);
  // Set only once the check has returned: if it throws, the next use judges again instead of
  // showing the files as they lie.
  judged_ = true;
  if (check.journal == OpeningCheck::Journal::None) return;
  // Not whole, it is removed unused; whole, it is finished: gone either way.
  journalHidden_ = true;
  if (check.journal == OpeningCheck::Journal::NotWhole) return;
  const JournalOutcome outcome = journalOutcome(check.finish);
  for (int f = 0; f < kJournalFiles; ++f) {
    const auto file = static_cast<JournalFile>(f);
    Overlay overlay;
    // The smaller of the two, so a file is shown cut but not lengthened: with an outcome of 400
    // bytes, one of 500 shows 400 and one of 300 stays at 300.
    overlay.length =
        std::min(lengthOnDisk(real_, journalFileName(file)), outcome.lengths[std::size_t(f)]);
    const auto recordLength = static_cast<std::uint64_t>(journalRecordLength(file));
    for (const RecordImage& image : outcome.records) {
      if (image.file != file) continue;
      // Record numbers start at 1, so index record 3, of 25 bytes, lies at offset 50.
      const std::uint64_t at = static_cast<std::uint64_t>(image.record - 1) * recordLength;
      overlay.records.insert_or_assign(at, std::string(image.bytes));
    }
    // Set for each of the files, even with no record to lay over it, since its length may still
    // differ.
    overlays_[std::size_t(f)] = std::move(overlay);
  }
}

std::unique_ptr<RandomFile> FinishedView::openOrCreate(const std::string& name) {
  return openForReading(name);
}

std::unique_ptr<RandomFile> FinishedView::openForReading(const std::string& name) {
  judge();
  if (journalHidden_ && name == kJournalFileName) {
    throw RunTimeError(err::kFileNotFound, "opening " + name + ": it is not there");
  }
  std::unique_ptr<RandomFile> file = real_.openForReading(name);
  const std::optional<JournalFile> which = dictionaryFile(name);
  if (!which || !overlays_[std::size_t(*which)]) return file;
  return std::make_unique<OverlaidFile>(std::move(file), *overlays_[std::size_t(*which)]);
}

std::unique_ptr<RandomFile> FinishedView::createEmpty(const std::string& name) {
  refuse("creating " + name);
}

std::unique_ptr<RandomFile> FinishedView::createReplacement(const std::string& name) {
  refuse("replacing " + name);
}

bool FinishedView::exists(const std::string& name) {
  return status(name).kind != FileKind::Missing;
}

FileStatus FinishedView::status(const std::string& name) {
  judge();
  if (journalHidden_ && name == kJournalFileName) return {};
  FileStatus status = real_.status(name);
  const std::optional<JournalFile> which = dictionaryFile(name);
  // A missing file stays missing, even though an overlay was made for its name.
  if (which && overlays_[std::size_t(*which)] && status.kind == FileKind::Regular) {
    status.length = overlays_[std::size_t(*which)]->length;
  }
  return status;
}

void FinishedView::remove(const std::string& name) {
  refuse("deleting " + name);
}

void FinishedView::rename(const std::string& from, const std::string&) {
  refuse("renaming " + from);
}

}  // namespace vocabolo
