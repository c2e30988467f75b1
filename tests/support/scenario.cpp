#include "tests/support/scenario.h"

#include "tests/support/faulty_file_system.h"

#include "console/cp437.h"
#include "console/screen_image_file.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/record_file.h"

namespace vocabolo::testing {

Scenario::Scenario(bool withTitleScreen) : Scenario(posixFiles_, withTitleScreen) {}

Scenario::Scenario(FileSystem& files, bool withTitleScreen)
    : files_(files),
      console_(script_, printer_, files_),
      env_{console_, script_, random_, files_, trap_},
      program_(std::make_unique<Program>(env_)) {
  if (withTitleScreen) dir_.write("USR.SCR", testTitleScreen());
}

Scenario::~Scenario() = default;

RunEnd Scenario::run(Place start) {
  RunEnd result;
  try {
    result.end = program_->run(start);
  } catch (const ScriptEnded&) {
    result.scriptEnded = true;
  }
  return result;
}

std::string Scenario::text(int r, int column, int length) const {
  return cp437ToUtf8(console_.screen().rowText(r).substr(static_cast<std::size_t>(column - 1),
                                                        static_cast<std::size_t>(length)));
}

int Scenario::tonesOf(int frequency) const {
  int count = 0;
  for (const ScriptConsole::Tone& tone : script_.tones()) count += tone.frequency == frequency;
  return count;
}

std::string testTitleScreen() {
  std::string memory;
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    memory += 'T';
    memory += static_cast<char>(attributeOf(14, 1));
  }
  return encodeScreenImage({kColorSegment, 0, memory});
}

void addEntries(const std::vector<EntryTexts>& entries) {
  // A dictionary made for a test need not reach the disk: no syncs.
  PosixFileSystem posixFiles;
  FaultyFileSystem files(posixFiles);
  Trap trap;
  IndexState state;
  FieldTable table;
  RecordFile entryFile(files.openOrCreate(kEntryFileName), table.recordLength());
  KeyIndex index(files, trap, state, kFilingNodeCacheSize);
  index.openIndex();
  RecordBuffer record(table);
  for (const EntryTexts& entry : entries) {
    record.clearToBlanks();
    for (std::size_t i = 0; i < entry.size(); ++i) record.putField(static_cast<int>(i) + 1, entry[i]);
    state.searchKey = padded(entry.empty() ? "" : entry[0], kKeyLength);
    index.insertKey();
    index.saveControlRecord();
    entryFile.write(state.currentNode, record.bytes());
  }
}

bool deleteEntry(const std::string& key, int match) {
  PosixFileSystem files;
  Trap trap;
  IndexState state;
  FieldTable table;
  RecordFile entryFile(files.openOrCreate(kEntryFileName), table.recordLength());
  KeyIndex index(files, trap, state, kFilingNodeCacheSize);
  index.openIndex();
  state.searchKey = padded(key, kKeyLength);
  index.findKey();
  for (int k = 1; k < match && state.keyFound; ++k) {
    state.currentNode = state.foundRight;
    index.findKeyFrom();
  }
  if (!state.keyFound || !index.deleteKey()) return false;
  RecordBuffer record(table);
  record.blank();
  entryFile.write(state.currentNode, record.bytes());
  return true;
}

}  // namespace vocabolo::testing
