// Where a name of a directory leads: the folder that holds the file it
// names, after following the symbolic links standing in its place, even to
// a file not made yet (where it will be made). Two folders of links to one
// set of files find the same folder.
#pragma once

#include <string>

namespace vocabolo {

// The folder, absolute, that holds `name` of `directory` or will hold it.
std::string folderHolding(const std::string& directory, const std::string& name);

// `path` with its links followed, absolute; `path` itself when it cannot be.
std::string realPath(const std::string& path);

}  // namespace vocabolo
