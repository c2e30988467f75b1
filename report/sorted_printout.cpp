// The sorted printout: the entries the selection takes, in the order of the
// sorted list zsort left, forward or in reverse, with keys to pause, abort
// or start again, and further copies. While it runs the sorted list and the
// entry file are open and the index is closed. It ends by deleting the list
// and starting the report afresh; the menu reached after a printer failure
// restores the files itself.
//
// The list jumps about the entry file. As soon as the list is open (before
// the direction question, which the user reads meanwhile) it is read once;
// then the entry file is walked once in record order, a part at a time, and
// what the passes print of each listed entry (its first three fields, a
// sixth of the record) is put at its places, in the list's order. A pass
// then prints from there in sequence, forward or in reverse.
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

  // The list, read once. For each record the places that list it: the first
  // in firstPlace, each next one in nextPlace, -1 ending them (zsort lists a
  // record once; a list from elsewhere may list it again). A place whose
  // record is outside the entry file is read in the pass, and so is every
  // place when the list cannot be read now: the pass reads it again in its
  // own step, which reports the failure. So are the places past the most
  // that zsort lists.
  std::vector<std::int32_t> firstPlace(static_cast<std::size_t>(records) + 1, -1);
  std::vector<std::int32_t> nextPlace;
  try {
    const std::int64_t places =
        std::min<std::int64_t>(sortedList_->recordCountRounded(), kMaxEntries);
    RecordRun list;
    list.read(*sortedList_, 1, places);
    nextPlace.assign(static_cast<std::size_t>(list.count()), -1);
    for (std::int64_t place = list.count(); place >= 1; --place) {
      const std::int16_t record = sortedListRecord(list.record(place));
      if (record < 1 || record > records) continue;
      const auto at = static_cast<std::int32_t>(place - 1);
      nextPlace[static_cast<std::size_t>(at)] = firstPlace[static_cast<std::size_t>(record)];
      firstPlace[static_cast<std::size_t>(record)] = at;
    }
  } catch (const RunTimeError&) {
    return;
  }
  listed_.width = width;
  listed_.places.assign(nextPlace.size(), ListedPlace::ReadInPass);
  // Only the places printed from here are written, so the space is not cleared.
  listed_.printed = std::make_unique_for_overwrite<char[]>(nextPlace.size() * width);

  // The entry file in record order, read afresh; a part that cannot be read
  // leaves its places to the pass.
  entryPart_.clear();
  for (std::int64_t record = 1; record <= records; ++record) {
    std::int32_t place = firstPlace[static_cast<std::size_t>(record)];
    if (place < 0) continue;
    if (!entryPart_.holds(record)) {
      printoutStep(loc::kSortedReadEntry,
                   [&] { entryPart_.readPart(*entryFile_, record, records); });
      if (!entryPart_.holds(record)) continue;
    }
    entry_ = entryPart_.record(record);
    const ListedPlace taken = matchesSelection() ? ListedPlace::Printed : ListedPlace::NotTaken;
    for (; place >= 0; place = nextPlace[static_cast<std::size_t>(place)]) {
      listed_.places[static_cast<std::size_t>(place)] = taken;
      if (taken == ListedPlace::Printed) {
        std::memcpy(listed_.printed.get() + static_cast<std::size_t>(place) * width, entry_.data(),
                    width);
      }
    }
  }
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
    const ListedPlace place =
        at < listed_.places.size() ? listed_.places[at] : ListedPlace::ReadInPass;
    if (place == ListedPlace::Printed) {
      entry_ = std::string_view(listed_.printed.get() + at * listed_.width, listed_.width);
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
