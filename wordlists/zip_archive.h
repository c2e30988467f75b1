// A zip archive made in memory through libzip: named files, each deflated,
// their times set, the archive's bytes handed back whole.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vocabolo {

struct ZipMember {
  std::string name;  // UTF-8
  std::string bytes;
};

// The archive of `members`, in their order, each with the modification
// time `stamp` (seconds since 1970). Throws std::runtime_error, with
// libzip's words, when it cannot be made.
std::string zipArchive(const std::vector<ZipMember>& members, std::int64_t stamp);

}  // namespace vocabolo
