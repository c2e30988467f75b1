// The screen-image file: a stretch of video memory with the place it came
// from, as the title screen and the help windows' save file hold it.
//
//   offset  size  field
//   0       1     signature 0xFD
//   1       2     segment of the memory the bytes came from (0xB800 colour,
//                 0xB000 monochrome), little-endian
//   3       2     offset of the first byte within that segment, little-endian
//   5       2     length N of the stretch, little-endian
//   7       N     the bytes; nothing follows them
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace vocabolo {

inline constexpr std::uint8_t kScreenImageSignature = 0xFD;
inline constexpr std::size_t kScreenImageHeaderBytes = 7;

struct ScreenImage {
  int segment = 0;
  int offset = 0;
  std::string bytes;  // at most 65,535 of them
};

// The file's bytes for an image.
std::string encodeScreenImage(const ScreenImage& image);

// The image a file holds. A file that does not start with the signature is
// RunTimeError 54 (bad file mode: not a screen image); one shorter than its
// header says is RunTimeError 62 (input past end). Bytes after the stretch
// are ignored.
ScreenImage decodeScreenImage(std::string_view file);

// The image in an open file, read no further than its header and the first
// `most` bytes of its stretch (what a screen can hold), however long the
// file is; checked as decodeScreenImage checks, against the file's length.
ScreenImage readScreenImage(RandomFile& file, std::size_t most);

}  // namespace vocabolo
