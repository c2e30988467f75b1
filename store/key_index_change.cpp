// changeKey: an entry moved to a new key in one change. The insertion and
// the deletion fill one JournaledChange as insertKey and deleteKey fill
// theirs, and the deletion reads the tree as the insertion leaves it, where
// the new node may hang under the old one, under its parent, or be the node
// that the old one's left subtree moves under. A node both write (the old
// node, or the one the new node hangs under) is written once, as the
// deletion leaves it.
#include "platform/run_time_error.h"
#include "store/key_index.h"
#include "store/record_buffer.h"

namespace vocabolo {

KeyIndex::KeyChange KeyIndex::changeKey(std::string_view oldKey, std::string_view entryRecord,
                                        int entryLocation) {
  if (files_.entryFile() == nullptr) {
    throw RunTimeError(err::kBadFileNumber, "no entry file to move the entry in");
  }
  if (!journal_.settled()) return KeyChange::NotWritten;
  // An empty tree holds no entry to move: deleteKey ends the program then.
  if (state_.rootNode == 0) {
    close();
    throw ProgramEnd{};
  }

  const IndexState before = state_;
  JournaledChange change(journal_);
  const std::optional<ControlValues> inserted = addKey(change, entryRecord, entryLocation);
  if (!inserted) return KeyChange::NotWritten;
  state_.searchKey = padded(oldKey, kKeyLength);
  ControlValues moved;
  const Removal removal = removeKey(change, entryLocation, moved);
  // Nothing in use has changed yet: the state is the files' until the change
  // is made.
  state_ = before;
  if (removal == Removal::NotWritten ||
      !commitNewNodes(change, removal == Removal::Removed ? moved : *inserted)) {
    return KeyChange::NotWritten;
  }
  return removal == Removal::Removed ? KeyChange::Moved : KeyChange::OldKeptNotFound;
}

}  // namespace vocabolo
