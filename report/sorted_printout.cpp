// The sorted printout: the entries the selection takes, in the order of the
// sorted list zsort left, forward or in reverse, with keys to pause, abort
// or start again, and further copies. While it runs the sorted list and the
// entry file are open and the index is closed. It ends by deleting the list
// and starting the report afresh; the menu reached after a printer failure
// restores the files itself.
//
// The list jumps about the entry file. As soon as the list is open (before
// the direction question, which the user reads meanwhile) it is read once,
// and so is the entry file, whole (its format bounds it at 32,767 records of
// 468 bytes); every pass, forward or in reverse, copy after copy, prints
// from there.
#include <algorithm>
#include <cstdint>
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
                                              table_.recordLength());
  });
  state_.getMode = false;
  // Read now, while the direction question stands, rather than after its answer.
  readListAndEntries();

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

void ReportProgram::readListAndEntries() {
  listed_.clear();
  listedEntries_.clear();
  std::int64_t records = 0;
  env_.trap.attempt(loc::kSortedReadEntry, [&] { records = entryFile_->recordCountWhole(); });
  // A listed position has 16 bits: the records past it are never listed.
  records = std::min<std::int64_t>(records, kMaxNodeNumber);

  // The record at each place, or 0 for a place read in the pass (a record
  // outside the entry file; every place, when the list could not be read
  // now: the pass reads it again in its own step, which reports the
  // failure). zsort lists each record once at most; the places of a longer
  // list past that many are read in the pass too.
  try {
    const std::int64_t places =
        std::min<std::int64_t>(sortedList_->recordCountRounded(), kMaxSortedRecords);
    RecordRun list;
    list.read(*sortedList_, 1, places);
    listed_.assign(static_cast<std::size_t>(list.count()), 0);
    for (std::int64_t place = 1; place <= list.count(); ++place) {
      const std::int16_t record = sortedListRecord(list.record(place));
      if (record >= 1 && record <= records) listed_[static_cast<std::size_t>(place - 1)] = record;
    }
  } catch (const RunTimeError&) {
    listed_.clear();
  }
  if (listed_.empty()) return;
  printoutStep(loc::kSortedReadEntry, [&] { listedEntries_.read(*entryFile_, 1, records); });
}

void ReportProgram::printListPlaceRead(std::int64_t position) {
  std::string listed;
  printoutStep(loc::kSortedListRead, [&] { sortedList_->read(position, listed); });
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
    const std::int16_t record = at < listed_.size() ? listed_[at] : 0;
    if (record != 0 && listedEntries_.holds(record)) {
      entry_ = listedEntries_.record(record);
      if (matchesSelection()) printEntry();
    } else {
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
  state_.selectionMode = selection::kAnywhere;
  return Place::OpenReportFiles;
}

void ReportProgram::restoreStartArrangement() {
  // The start-up arrangement: the entry file and the index open, no list.
  if (entryFile_ != nullptr && index_.isOpen() && sortedList_ == nullptr) return;
  closeReportFiles();
  env_.trap.attempt(loc::kSortedListDelete, [&] {
    if (env_.files.exists(kSortedListName)) env_.files.remove(kSortedListName);
  });
  state_.selectionMode = selection::kAnywhere;
  openEntryFileAndIndex();
}

}  // namespace vocabolo
