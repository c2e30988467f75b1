// The sorted printout: the entries the selection takes, in the order of the
// sorted list zsort left, forward or in reverse, with keys to pause, abort
// or start again, and further copies. While it runs the sorted list and the
// entry file are open and the index is closed. It ends by deleting the list
// and starting the report afresh; the menu reached after a printer failure
// restores the files itself.
//
// The list jumps about the entry file. As soon as the list is open (before
// the direction question, which the user reads meanwhile) it is read once,
// and what the passes print of the entry at each of its places (its first
// three fields, a sixth of the record) is gathered in the list's order, the
// entries fetched a few places ahead. A pass then prints from there in
// sequence, forward or in reverse.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "report/report_locations.h"
#include "report/report_program.h"
#include "screen/answers.h"
#include "store/data_files.h"
#include "store/key_index.h"
#include "store/sorted_list_format.h"

namespace vocabolo {

namespace {

constexpr int kCopyHelpPage = 12;
constexpr int kDirectionHelpPage = 13;

// How many places on in the list the gathering fetches the entry: about
// what a memory read takes, counted in entries gathered.
constexpr std::int64_t kFetchAhead = 16;
constexpr std::size_t kCacheLine = 64;

const std::string kScanningPrompt =
    "    Scanning for matches & printing... <P>ause, <A>bort, <R>edo  ";

}  // namespace

Place ReportProgram::printSortedList() {
  std::uint64_t listBytes = 0;
  env_.trap.attempt(loc::kSortedListOpen, [&] {
    sortedList_.reset();
    listBytes = 0;
    // The list is only read: one that zsort did not leave is empty, and
    // nothing is made in its place (a link planted there stays unfollowed).
    if (env_.files.status(kSortedListName).kind == FileKind::Missing) return;
    sortedList_ = std::make_unique<RecordFile>(env_.files.openForReading(kSortedListName),
                                               kSortedListEntryBytes);
    listBytes = sortedList_->length();
  });
  // zsort wrote nothing (or failed): nothing to print.
  if (listBytes == 0 || sortedList_ == nullptr) return restartReport();
  env_.trap.attempt(loc::kSortedOpenEntryFile, [&] {
    entryFile_.reset();
    entryFile_ = std::make_unique<RecordFile>(env_.files.openOrCreate(kEntryFileName),
                                              table_.recordLength(), kEntryFileReading);
  });
  state_.getMode = false;
  // What the passes print is gathered now, while the direction question
  // stands, rather than after its answer.
  gatherListedEntries();

  for (;;) {
    reportPrompt("    Print in <F>orward or <R>everse order? ");
    const std::string answer = reportInput(1, kDirectionHelpPage);
    if (isAnswer(answer, 'R') || isAnswer(answer, 'F')) {
      state_.printDirection = isAnswer(answer, 'R') ? -1 : 1;
      break;
    }
  }

  for (;;) {
    const PassEnd end = printSortedPass();
    if (end == PassEnd::Aborted) return restartReport();
    if (end == PassEnd::Redo) continue;
    for (;;) {
      reportPrompt("     Do you want to print another copy (Y/N)? ");
      std::string answer;
      while (answer.empty()) answer = reportInput(1, kCopyHelpPage);
      if (isAnswer(answer, 'N')) return restartReport();
      if (isAnswer(answer, 'Y')) break;
    }
    // The copy starts on page 1, right after the last line of this one.
    state_.linesLeft = 0;
    state_.pageNumber = 0;
  }
}

void ReportProgram::gatherListedEntries() {
  listed_ = ListedEntries{};
  std::int64_t records = 0;
  env_.trap.attempt(loc::kSortedReadEntry, [&] { records = entryFile_->recordCountWhole(); });
  // A listed position has 16 bits: the records past it are never listed.
  records = std::min<std::int64_t>(records, kMaxEntries);
  std::size_t width = 0;
  for (int i = 1; i <= std::min(kPrintedFields, table_.fieldCount()); ++i) {
    if (table_.offset(i) < 0) continue;  // display-only
    width = std::max(width, static_cast<std::size_t>(table_.offset(i) + table_.field(i).width));
  }

  // The list, read once: the record at each place, or 0 for a place read in
  // the pass (a record outside the entry file, or one that could not be
  // read now: the pass reads it again in its own step, which reports the
  // failure). zsort lists each record once at most; the places of a longer
  // list past that many are read in the pass too.
  std::vector<std::int16_t> listed;
  try {
    const std::int64_t places = sortedList_->recordCountRounded();
    listed.assign(static_cast<std::size_t>(std::min<std::int64_t>(places, kMaxEntries)), 0);
    for (std::size_t at = 0; at < listed.size(); ++at) {
      const std::int16_t record =
          sortedListRecord(sortedList_->readView(static_cast<std::int64_t>(at) + 1));
      if (record >= 1 && record <= records) listed[at] = record;
    }
  } catch (const RunTimeError&) {
    // What was not read stays to be read in the pass.
  }

  // Each entry in cache lines of its own, the first at a line's start. Only
  // the places printed from here are written, so the space is not cleared.
  const std::size_t stride = (width + kCacheLine - 1) / kCacheLine * kCacheLine;
  listed_.space.reset(new char[listed.size() * stride + kCacheLine]);
  const auto address = reinterpret_cast<std::uintptr_t>(listed_.space.get());
  char* const printed = listed_.space.get() + (kCacheLine - address % kCacheLine) % kCacheLine;
  listed_.places.assign(listed.size(), ListedPlace::ReadInPass);
  for (std::size_t at = 0; at < listed.size(); ++at) {
    if (at + kFetchAhead < listed.size()) entryFile_->prefetch(listed[at + kFetchAhead], width);
    if (listed[at] == 0) continue;
    readEntry(loc::kSortedReadEntry, listed[at]);
    if (!matchesSelection()) {
      listed_.places[at] = ListedPlace::NotTaken;
      continue;
    }
    std::memcpy(printed + at * stride, entry_.data(), width);
    listed_.places[at] = ListedPlace::Printed;
  }
  listed_.width = width;
  listed_.stride = stride;
  listed_.printed = printed;
}

void ReportProgram::printListPlaceRead(std::int64_t position) {
  std::string_view listed;
  printoutStep(loc::kSortedListRead, [&] { listed = sortedList_->readView(position); });
  // A record beyond the entry file reads as zero bytes, which the
  // selections of a text do not take; one below 1 fails to be read.
  readEntry(loc::kSortedReadEntry, sortedListRecord(listed));
  if (matchesSelection()) printEntry();
}

ReportProgram::PassEnd ReportProgram::printSortedPass() {
  std::int64_t count = 0;
  env_.trap.attempt(loc::kSortedListOpen, [&] { count = sortedList_->recordCountRounded(); });
  const bool forward = state_.printDirection > 0;
  std::int64_t position = forward ? 0 : count + 1;
  const std::int64_t endMark = forward ? count + 1 : 0;
  reportPrompt(kScanningPrompt);

  for (;;) {
    position += state_.printDirection;
    if (position == endMark) {
      endReport();
      return PassEnd::Finished;
    }
    const auto at = static_cast<std::size_t>(position - 1);
    const ListedPlace place =
        at < listed_.places.size() ? listed_.places[at] : ListedPlace::ReadInPass;
    if (place == ListedPlace::Printed) {
      entry_ = std::string_view(listed_.printed + at * listed_.stride, listed_.width);
      printEntry();
    } else if (place == ListedPlace::ReadInPass) {
      printListPlaceRead(position);
    }

    // Keys other than P, A and R are passed over, and the next waiting one
    // is looked at.
    for (std::string key = console_.inkey(); !key.empty(); key = console_.inkey()) {
      if (isAnswer(key, 'P')) {
        // The paper shows all that was printed while the user looks at it.
        sendToPrinter(loc::kPrintEntryLine);
        reportPrompt("     PRINTING PAUSED * Press any key to continue... ");
        console_.waitKey();  // only continues, whatever it is
        reportPrompt(kScanningPrompt);
        break;
      }
      if (isAnswer(key, 'A')) {
        finishPrintout(loc::kEndReportJob);
        return PassEnd::Aborted;
      }
      if (isAnswer(key, 'R')) {
        sendToPrinter(loc::kPrintEntryLine);
        reportPrompt("     REDO REPORT * Press any key to continue...  ");
        console_.waitKey();
        // What was printed so far is a job of its own; the new pass starts
        // on page 1 on the next line of the paper.
        finishPrintout(loc::kEndReportJob);
        state_.linesLeft = 0;
        state_.pageNumber = 0;
        return PassEnd::Redo;
      }
    }
  }
}

Place ReportProgram::restartReport() {
  closeReportFiles();
  env_.trap.attempt(loc::kSortedListDelete, [&] {
    if (env_.files.exists(kSortedListName)) env_.files.remove(kSortedListName);
  });
  env_.trap.install(handler_);
  state_.selectionMode = SelectionMode::Anywhere;
  return Place::OpenReportFiles;
}

void ReportProgram::restoreStartArrangement() {
  // The start-up arrangement: the entry file and the index open, no list.
  if (entryFile_ != nullptr && index_.isOpen() && sortedList_ == nullptr) return;
  closeReportFiles();
  env_.trap.attempt(loc::kSortedListDelete, [&] {
    if (env_.files.exists(kSortedListName)) env_.files.remove(kSortedListName);
  });
  state_.selectionMode = SelectionMode::Anywhere;
  openEntryFileAndIndex();
}

}  // namespace vocabolo
