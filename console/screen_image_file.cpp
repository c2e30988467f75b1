/*
 * Converts a screen image to and from its file form: a signature byte, three 16-bit words
 * (segment, offset, length), then the bytes themselves. Both readers pass through decodeHeader,
 * which throws before any of the image's bytes are copied or read. One takes a file already in
 * memory, the other reads the header first and then no more than the caller wants.
 */
#include "console/screen_image_file.h"

#include <algorithm>

#include "platform/coding.h"
#include "platform/run_time_error.h"

namespace vocabolo {

namespace {

constexpr std::size_t kSegmentAt = 1;
constexpr std::size_t kOffsetAt = 3;
constexpr std::size_t kLengthAt = 5;
static_assert(kOffsetAt == kSegmentAt + kUint16Bytes);
static_assert(kLengthAt == kOffsetAt + kUint16Bytes);
static_assert(kLengthAt + kUint16Bytes == kScreenImageHeaderBytes);

// The numbers of the header are 16 bits; a larger one keeps its low bits.
void appendWord(std::string& out, int value) {
  appendUint16(out, static_cast<std::uint16_t>(value));
}

int wordAt(std::string_view file, std::size_t at) {
  return decodeUint16(file.data() + at);
}

}  // namespace

std::string encodeScreenImage(const ScreenImage& image) {
  // The length must fit its word: 65536 would be stored as 0.
  if (image.bytes.size() > 0xFFFF) {
    throw RunTimeError(err::kArgumentRange, "screen image longer than 65535 bytes");
  }
  std::string out;
  out.reserve(kScreenImageHeaderBytes + image.bytes.size());
  out += static_cast<char>(kScreenImageSignature);
  appendWord(out, image.segment);
  appendWord(out, image.offset);
  appendWord(out, static_cast<int>(image.bytes.size()));
  out += image.bytes;
  return out;
}

namespace {

// The header of a file `fileLength` bytes long, which `head` begins; the
// stretch's length is left in `length`.
ScreenImage decodeHeader(std::string_view head, std::uint64_t fileLength, std::size_t& length) {
  // Tested before the size, so a short file of another kind is refused for its kind, while an
  // empty one counts as cut short.
  if (!head.empty() && static_cast<std::uint8_t>(head[0]) != kScreenImageSignature) {
    throw RunTimeError(err::kBadFileMode, "not a screen image");
  }
  if (head.size() < kScreenImageHeaderBytes) {
    throw RunTimeError(err::kInputPastEnd, "screen image header cut short");
  }
  ScreenImage image;
  image.segment = wordAt(head, kSegmentAt);
  image.offset = wordAt(head, kOffsetAt);
  length = static_cast<std::size_t>(wordAt(head, kLengthAt));
  // The subtraction cannot wrap, since a whole header was found at the file's start. A 100-byte
  // file has room for 93 bytes, so a length of 94 throws; bytes beyond the length are ignored.
  if (fileLength - kScreenImageHeaderBytes < length) {
    throw RunTimeError(err::kInputPastEnd, "screen image shorter than its header says");
  }
  return image;
}

}  // namespace

ScreenImage decodeScreenImage(std::string_view file) {
  std::size_t length = 0;
  ScreenImage image = decodeHeader(file, file.size(), length);
  image.bytes = std::string(file.substr(kScreenImageHeaderBytes, length));
  return image;
}

ScreenImage readScreenImage(RandomFile& file, std::size_t most) {
  std::string head(kScreenImageHeaderBytes, '\0');
  // Shrinks to what was read, so that decodeHeader notices an incomplete header.
  head.resize(file.readAt(0, head.data(), head.size()));
  std::size_t length = 0;
  ScreenImage image = decodeHeader(head, file.length(), length);
  // The limit cuts the result without an error: length 4000 with a limit of 1000 gives the first
  // 1000 bytes, though the file must still hold all 4000.
  image.bytes.assign(std::min(length, most), '\0');
  image.bytes.resize(file.readAt(kScreenImageHeaderBytes, image.bytes.data(), image.bytes.size()));
  return image;
}

}  // namespace vocabolo
