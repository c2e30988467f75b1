// Putting a whole file in place in one step: the bytes go to a fresh
// temporary file beside it, made for the purpose (never a file or link that
// was there before), are forced to the disk, and the temporary file is then
// renamed over the name. A failure at any point leaves the old file, or no
// file, never half of the new one.
#pragma once

#include <filesystem>
#include <string_view>

namespace vocabolo {

// Throws std::runtime_error, naming the file, when it cannot be done.
void replaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vocabolo
