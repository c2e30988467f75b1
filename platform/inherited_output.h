// Whether a descriptor a program was handed (its standard output or
// standard error) leads into one of the files it is about to work on (a
// shell's "2>> VOCABOLO.DAT", or "1<> VOCABOLO.ISI"): told by device and
// inode, so that a link or another name of the file is found too.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vocabolo {

// The one of `paths` (of those that are there) that `fd` is open on, if any.
std::optional<std::string> descriptorInto(int fd, const std::vector<std::string>& paths);

}  // namespace vocabolo
