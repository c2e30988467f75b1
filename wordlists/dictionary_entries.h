// What the word-list programs need of a dictionary before they touch it:
// that vocabolo-check finds it whole, and the dictionary opened through the
// store's own index code, its active entries read in any order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/key_index.h"
#include "store/record_file.h"

namespace vocabolo {

// Why the dictionary in `directory` cannot be worked on now, in
// vocabolo-check's words; nothing when it can. A dictionary that is not
// whole is refused, unless vocabolo works with it as it is (see
// CheckResult::usable). One that a stopped change left with its journal is
// judged as finishing the journal leaves it: a writer's opening finishes it,
// and a reader sees it finished (store/finished_view.h).
std::optional<std::string> dictionaryRefusal(const std::filesystem::path& directory);

// The dictionary of the current directory, open as the filing program opens
// it. Step failures go to the handler installed on `trap`, or on to the
// caller when there is none.
class OpenDictionary {
 public:
  enum class Use { Change, Read };
  // For Change, missing files are created empty, and `changeLock` is taken
  // around each change (the writer's, platform/directory_lock.h). For Read
  // nothing is created: a dictionary that lacks one of its files holds no
  // entries (the checker has made sure of it) and is left unopened.
  OpenDictionary(FileSystem& files, Use use, ErrorHandler* handler = nullptr,
                 ChangeLock* changeLock = nullptr);

  KeyIndex& index() { return index_; }
  const IndexState& state() const { return state_; }

  // The nodes of the entries that the index reaches, in key order (equal
  // keys in the order Get steps through them). A node's number is also its
  // entry record's.
  std::vector<std::int16_t> nodesInKeyOrder();
  // Hands `take` the entry record of each of `nodes`, in their order, as
  // the files stand (after the opening has finished a stopped operation).
  // The entry file is read once: in record order a part of about a
  // megabyte at a time, in any other order whole, as far as the nodes
  // reach. A node outside the file is handed zero bytes.
  using RecordSink = std::function<void(std::int16_t node, std::string_view record)>;
  void readEntries(std::span<const std::int16_t> nodes, const RecordSink& take);

 private:
  Trap trap_;
  IndexState state_;
  KeyIndex index_;
  std::unique_ptr<RecordFile> entryFile_;
};

}  // namespace vocabolo
