// The sort step: whether the chosen entries are printed sorted and on which
// of the first three fields, the job file for zsort, and zsort run in the
// current directory while the report holds no file open.
#include <algorithm>
#include <array>
#include <string>

#include "console/number_format.h"
#include "platform/number_text.h"
#include "program/notice_pause.h"
#include "report/report_locations.h"
#include "report/report_program.h"
#include "report/sort_files.h"
#include "screen/answers.h"
#include "screen/console_texts.h"
#include "store/data_files.h"
#include "store/sort_job_format.h"

namespace vocabolo {

namespace {

constexpr int kSortQuestionHelpPage = 10;
constexpr int kSortFieldHelpPage = 11;
constexpr int kSortableFields = 3;  // the English word, the Italian word, the sound hint
constexpr int kSortFieldAnswerWidth = 2;

// Puts the report's handler back in force however the sort check is left,
// a handler's Jump or ProgramEnd included.
class HandlerRestore {
 public:
  HandlerRestore(Trap& trap, ErrorHandler& handler) : trap_(trap), handler_(handler) {}
  ~HandlerRestore() { trap_.install(handler_); }
  HandlerRestore(const HandlerRestore&) = delete;
  HandlerRestore& operator=(const HandlerRestore&) = delete;

 private:
  Trap& trap_;
  ErrorHandler& handler_;
};

}  // namespace

Place ReportProgram::offerSort() {
  if (indexState_.activeCount == 0 || !sortProgramThere()) return scanEntryFile();
  for (;;) {
    console_.setColor(kReportScreen);
    reportPrompt("    Do you want your Report in sorted order (Y/N)? ");
    const std::string answer = reportInput(1, kSortQuestionHelpPage);
    if (isAnswer(answer, 'N')) return scanEntryFile();
    // A blank sorts too; the empty answer and Backspace's code 8 ask again.
    if (!isAnswer(answer, 'Y') && answer != " ") continue;

    const int field = askSortField();
    if (!table_.isStored(field)) {
      reportPrompt("> Cannot Sort on Display Only Fields <");
      noticePause(console_, env_.clock);
      // The question may still end in the unsorted walk, which reads the
      // files the field question closed.
      openEntryFileAndIndex();
      continue;
    }
    if (state_.selectionMode != SelectionMode::Anywhere) {
      // The numbering wrote over the search text; it goes back in its field.
      // Retrieve all chose no field: its empty text goes to the top corner.
      const bool inTable = state_.searchField >= 1 && state_.searchField <= table_.fieldCount();
      const int row = inTable ? table_.field(state_.searchField).row : 0;
      const int column = inTable ? table_.field(state_.searchField).column : 0;
      console_.setColor(kReportScreen);
      console_.writeLine(cursorTo(row, column) + state_.searchText);
    }
    writeSortJob(field);
    reportPrompt("     Loading Sort Routine  ...  ");
    runSortProgram();
    return printSortedList();
  }
}

bool ReportProgram::sortProgramThere() {
  sortCheck_.clear();
  sortProgram_.reset();
  env_.trap.install(sortCheck_);
  const HandlerRestore restore(env_.trap, handler_);
  env_.trap.attempt(loc::kSortCheck, [&] {
    if (env_.programs != nullptr) sortProgram_ = env_.programs->findCompanion(kSortProgramName);
    // A program that is not beside vocabolo is a file that is not found.
    if (!sortProgram_) throw RunTimeError(err::kFileNotFound, "zsort is not beside vocabolo");
  });
  return sortCheck_.answer() != err::kFileNotFound;
}

int ReportProgram::askSortField() {
  console_.setColor(kInputField);
  for (int i = 1; i <= std::min(kSortableFields, table_.fieldCount()); ++i) {
    if (!table_.isStored(i)) continue;
    const FieldDef& field = table_.field(i);
    console_.writeText(cursorTo(field.row, field.column) + std::to_string(i) +
                       std::string(static_cast<std::size_t>(std::max(field.width - 1, 0)), '.'));
  }
  // zsort reads the entry file while the report holds nothing open.
  closeReportFiles();
  for (;;) {
    console_.setColor(kReportScreen);
    reportPrompt("    What Field do you want to Sort on? (1, 2 or 3): ");
    // Read as a number from its start: " 2", "2." and "2x" are 2, "x" is 0.
    const double value = leadingNumber(reportInput(kSortFieldAnswerWidth, kSortFieldHelpPage));
    if (value >= 1 && value <= kSortableFields) return static_cast<int>(value);
  }
}

void ReportProgram::writeSortJob(int field) {
  const FieldDef& key = table_.field(field);
  std::array<std::string, kSortJobLines> lines;
  lines[kJobEntryFileLine] = kEntryFileName;
  lines[kJobRecordLengthLine] = formatNumber(table_.recordLength());
  lines[kJobKeyTypeLine] = fieldTypeCode(key.type);
  lines[kJobKeyWidthLine] = formatNumber(key.width);
  lines[kJobKeyOffsetLine] = formatNumber(table_.offset(field));
  std::string job;
  for (const std::string& line : lines) job.append(line).append(kSortJobLineEnd);
  // Written whole at every try, so a retried step leaves no half job.
  env_.trap.attempt(loc::kWriteSortJob, [&] { writeWholeFile(env_.files, kSortJobName, job); });
}

void ReportProgram::runSortProgram() {
  console_.present();  // the loading notice stays up while zsort runs
  env_.trap.attempt(loc::kRunSortProgram, [&] {
    if (env_.programs == nullptr || !sortProgram_) {
      throw RunTimeError(err::kArgumentRange, "zsort cannot be started");
    }
    env_.programs->run(*sortProgram_);
  });
}

}  // namespace vocabolo
