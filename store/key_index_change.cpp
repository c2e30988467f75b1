// changeKey: an entry moved to a new key in one change. The insertion and
// the deletion run as insertKey and deleteKey run, but their writes are only
// planned, and every read of the deletion sees the plan in place of the
// files: it walks the tree as it stands after the insertion, where the new
// node may hang under the old one, under its parent, or be the node that the
// old one's left subtree moves under. The plan is then made as one change,
// through one journal.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/run_time_error.h"
#include "store/key_index.h"
#include "store/record_buffer.h"

namespace vocabolo {

namespace {

// A record that the plan writes more than once keeps its last contents, in
// the place of its first write: each record is written once.
std::vector<JournalWrite> lastOfEach(std::vector<JournalWrite> writes) {
  std::vector<JournalWrite> merged;
  for (JournalWrite& write : writes) {
    const auto same = std::find_if(merged.begin(), merged.end(), [&](const JournalWrite& w) {
      return w.file == write.file && w.record == write.record;
    });
    if (same == merged.end()) {
      merged.push_back(std::move(write));
    } else {
      same->bytes = std::move(write.bytes);
      same->location = write.location;
    }
  }
  return merged;
}

}  // namespace

const JournalWrite* KeyIndex::plannedWrite(JournalFile file, std::int32_t n) const {
  if (planned_ == nullptr) return nullptr;
  for (auto write = planned_->rbegin(); write != planned_->rend(); ++write) {
    if (write->file == file && write->record == n) return &*write;
  }
  return nullptr;
}

KeyIndex::KeyChange KeyIndex::changeKey(std::string_view oldKey, std::string_view entryRecord,
                                        int entryLocation) {
  if (entryFile_ == nullptr) {
    throw RunTimeError(err::kBadFileNumber, "no entry file to move the entry in");
  }
  if (!settled()) return KeyChange::NotWritten;
  // An empty tree holds no entry to move: deleteKey ends the program then.
  if (state_.rootNode == 0) {
    close();
    throw ProgramEnd{};
  }

  const IndexState before = state_;
  const std::string controlBefore = controlBuffer_;
  std::vector<JournalWrite> plan;
  std::size_t insertionWrites = 0;
  IndexState inserted;
  Removal removal = Removal::NotWritten;
  {
    // The plan ends here however the planning ends, a handler's end of the
    // program included.
    struct PlanScope {
      std::vector<JournalWrite>*& planned;
      ~PlanScope() { planned = nullptr; }
    } scope{planned_};
    planned_ = &plan;
    if (insertKey(entryRecord, entryLocation)) {
      inserted = state_;
      insertionWrites = plan.size();
      state_.searchKey = padded(oldKey, kKeyLength);
      state_.currentNode = before.currentNode;
      removal = removeKey(entryLocation);
    }
  }
  const IndexState moved = state_;
  // Nothing in use has changed yet: the state is the files' until the plan
  // is made.
  state_ = before;
  controlBuffer_ = controlBefore;
  if (removal == Removal::NotWritten) return KeyChange::NotWritten;
  if (removal == Removal::NotOnPath) {
    plan.erase(plan.begin() + static_cast<std::ptrdiff_t>(insertionWrites), plan.end());
  }
  if (commit(lastOfEach(std::move(plan))) == Commit::NotWritten) return KeyChange::NotWritten;

  state_ = removal == Removal::Removed ? moved : inserted;
  state_.searchKey = before.searchKey;
  state_.currentNode = inserted.currentNode;
  return removal == Removal::Removed ? KeyChange::Moved : KeyChange::OldKeptNotFound;
}

}  // namespace vocabolo
