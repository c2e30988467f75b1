// The dictionary of the current directory seen from outside the program:
// the entries that stand in its entry file, and whether the index finds each
// of them by its key as Get does. The fuzz targets compare these before and
// after a run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vocabolo::fuzz {

// Entry records (468 bytes each) that are not blank, sorted: the entries a
// whole dictionary holds.
using Entries = std::vector<std::string>;

Entries entriesOnDisk();

// The records of `from` that `to` lacks, counted as a multiset.
Entries missingFrom(const Entries& from, const Entries& to);

// What goes wrong looking for each entry by its key (findKey, then along the
// equal keys) and reading its record; nothing when every one is found.
std::optional<std::string> findEachByKey(const Entries& entries);

// A record's key for a message: its first 20 bytes, printable.
std::string keyOf(const std::string& record);

}  // namespace vocabolo::fuzz
