// Location codes of the record store's steps, shown by the error handlers.
#pragma once

namespace vocabolo::loc {

inline constexpr int kOpenIndex = 4070;        // opening control and index, cache, control record
inline constexpr int kInsertWalk = 4240;       // insertKey: walking down and linking the parent
inline constexpr int kInsertWriteNode = 4330;  // insertKey: writing the new node
inline constexpr int kFindReadNode = 4400;     // findKey / findKeyFrom: reading nodes
inline constexpr int kDeleteWalk = 4490;  // deleteKey: reloading the control record, walking down
inline constexpr int kDeleteWriteNode =
    4730;  // deleteKey: writing the relinked and the deleted node
inline constexpr int kDeleteReadNode = 4750;  // deleteKey: reading a node
inline constexpr int kSaveControlRecord = 4800;
inline constexpr int kWriteJournal = 4850;  // an operation's writes put down in the journal
inline constexpr int kClearJournal = 4860;  // the writes made durable, the journal removed

}  // namespace vocabolo::loc
