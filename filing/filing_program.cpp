#include "filing/filing_program.h"

#include "filing/filing_locations.h"
#include "store/data_files.h"
#include "store/opening_check.h"

namespace vocabolo {

namespace {

// The title screen stays this long (silent ticks of 1/18.2 s) after the
// fixed pause, which takes no noticeable time on this machine.
constexpr int kTitleHoldTicks = 18;
constexpr int kTitlePauseSteps = 15000;

}  // namespace

FilingProgram::FilingProgram(Environment& env)
    : env_(env),
      console_(env.console),
      recordBuffer_(table_),
      index_(env.files, env.trap, indexState_, kFilingNodeCacheSize),
      help_(env.console, env.files, env.trap),
      fieldEditor_(env.console, editorState_, help_),
      titleHandler_(env.console),
      filingHandler_(env.console),
      readerWait_(env.console) {
  help_.setTechnicalInfoSource([this] { return technicalInfo(); });
  index_.setChangeLock(env.changeLock);
  // A change that waits for the readers says so, and may be given up.
  if (env.changeLock != nullptr) env.changeLock->setWaiter(&readerWait_);
}

FilingProgram::~FilingProgram() {
  if (env_.changeLock != nullptr) env_.changeLock->setWaiter(nullptr);
}

TechnicalInfo FilingProgram::technicalInfo() const {
  return {kProgramName, indexState_.activeCount, indexState_.nodesUsed, table_.fieldCount(),
          table_.recordLength()};
}

Place FilingProgram::titleScreen() {
  env_.trap.install(titleHandler_);
  console_.clearScreen();
  env_.trap.attempt(loc::kTitleScreen, [&] {
    console_.loadScreenImage(findDataFile(env_.files, env_.places, kTitleScreenFile));
  });
  for (int i = 0; i < kTitlePauseSteps; ++i) {
    console_.locate(1, 1);
    console_.writeLine(" ");
  }
  console_.tone(25000, kTitleHoldTicks);  // above hearing: the title stays a moment
  return Place::RestartFiling;
}

void FilingProgram::closeFiles() {
  index_.close();
  entryFile_.reset();
}

Place FilingProgram::restartFilingProgram() {
  console_.hideKeyLabels();
  console_.setColor(kFilingScreen);
  console_.clearScreen();
  state_ = FilingState{};
  editorState_ = EditorState{};
  closeFiles();
  env_.trap.install(filingHandler_);
  state_.dateText = formatDateText(env_.clock.today());
  table_ = FieldTable(kVocabularyFields);
  recordBuffer_ = RecordBuffer(table_);
  env_.trap.attempt(loc::kStartUp, [&] {
    // Files that cannot be opened are refused before a missing one is made.
    checkBeforeOpening(env_.files);
    entryFile_ = std::make_unique<RecordFile>(env_.files.openOrCreate(kEntryFileName),
                                              table_.recordLength());
  });
  // The index writes an entry's record together with its key.
  index_.attachEntryFile(entryFile_.get());
  index_.openIndex();
  return Place::EntryScreen;
}

void FilingProgram::programEnd() {
  console_.setColor(kPlainScreen);
  console_.clearScreen();
  closeFiles();
}

void FilingProgram::readEntry(int location, std::int32_t record) {
  env_.trap.attempt(location, [&] { entryFile_->read(record, recordBuffer_.bytes()); });
}

}  // namespace vocabolo
