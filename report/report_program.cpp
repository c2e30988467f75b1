// Entering the report: a clean slate, the report's own field table, error
// handler and printer width, then the entry file and the index opened for
// reading.
#include "report/report_program.h"

#include "report/report_locations.h"
#include "screen/console_texts.h"
#include "store/data_files.h"
#include "store/opening_check.h"

namespace vocabolo {

ReportProgram::ReportProgram(Environment& env, FilingShare& filing,
                             std::span<const FieldDef> fieldRows)
    : env_(env),
      console_(env.console),
      printer_(env.printer),
      filing_(filing),
      fieldRows_(fieldRows),
      table_(fieldRows),
      entryLine_(entryLayout()),
      index_(env.files, env.trap, indexState_, kReportNodeCacheSize),
      help_(env.console, env.files, env.trap),
      handler_(env.console),
      sortCheck_(handler_) {
  // Opening the files may finish a change that a stop left.
  index_.setChangeLock(env.changeLock);
}

ReportProgram::~ReportProgram() = default;

Place ReportProgram::enterReport() {
  console_.hideKeyLabels();
  console_.setColor(kReportScreen);
  console_.clearScreen();

  // Nothing of the filing program, nor of an earlier visit, is kept.
  state_ = ReportState{};
  indexState_ = IndexState{};
  filing_.closeFiles();
  closeReportFiles();

  console_.setKeyText(1, std::string(1, kEscape));  // F1 is the help key
  dateText_ = formatDateText(env_.clock.today());
  env_.trap.install(handler_);
  printer_.setWidth(kPrinterLineWidth);

  table_ = FieldTable(fieldRows_);
  entry_ = {};
  return Place::OpenReportFiles;
}

Place ReportProgram::openReportFiles() {
  openEntryFileAndIndex();
  return Place::ReportScreen;
}

void ReportProgram::openEntryFileAndIndex() {
  env_.trap.attempt(loc::kReportOpenEntryFile, [&] {
    entryFile_.reset();
    // Files that cannot be opened are refused before a missing one is made.
    checkBeforeOpening(env_.files);
    entryFile_ = std::make_unique<RecordFile>(env_.files.openOrCreate(kEntryFileName),
                                              table_.recordLength());
  });
  // The control file is only read, and closed again at once.
  index_.openIndex(ControlFileUse::ReadAndClose);
}

void ReportProgram::closeReportFiles() {
  index_.close();
  entryFile_.reset();
  sortedList_.reset();
  entry_ = {};
  entryPart_ = RecordRun{};
  listed_ = ListedEntries{};
}

void ReportProgram::readEntry(int location, std::int64_t record) {
  // A step given up leaves the entry zero bytes, as a deleted record reads.
  entryRecord_.assign(static_cast<std::size_t>(table_.recordLength()), '\0');
  printoutStep(location, [&] { entryFile_->read(record, entryRecord_); });
  entry_ = entryRecord_;
}

void ReportProgram::takeScannedEntry(std::int64_t record, std::int64_t last) {
  if (!entryPart_.holds(record)) {
    printoutStep(loc::kReportScanReadEntry,
                 [&] { entryPart_.readPart(*entryFile_, record, last); });
  }
  // A part that could not be read is gone: the record is read alone then.
  if (!entryPart_.holds(record)) return readEntry(loc::kReportScanReadEntry, record);
  entry_ = entryPart_.record(record);
}

}  // namespace vocabolo
