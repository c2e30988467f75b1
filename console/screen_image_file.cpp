#include "console/screen_image_file.h"

#include "platform/run_time_error.h"

namespace vocabolo {

namespace {

constexpr std::size_t kSegmentAt = 1;
constexpr std::size_t kOffsetAt = 3;
constexpr std::size_t kLengthAt = 5;
static_assert(kLengthAt + 2 == kScreenImageHeaderBytes);

void putWord(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

int wordAt(std::string_view file, std::size_t at) {
  return static_cast<std::uint8_t>(file[at]) | (static_cast<std::uint8_t>(file[at + 1]) << 8);
}

}  // namespace

std::string encodeScreenImage(const ScreenImage& image) {
  if (image.bytes.size() > 0xFFFF) {
    throw RunTimeError(err::kArgumentRange, "screen image longer than 65535 bytes");
  }
  std::string out;
  out.reserve(kScreenImageHeaderBytes + image.bytes.size());
  out += static_cast<char>(kScreenImageSignature);
  putWord(out, image.segment);
  putWord(out, image.offset);
  putWord(out, static_cast<int>(image.bytes.size()));
  out += image.bytes;
  return out;
}

ScreenImage decodeScreenImage(std::string_view file) {
  if (!file.empty() && static_cast<std::uint8_t>(file[0]) != kScreenImageSignature) {
    throw RunTimeError(err::kBadFileMode, "not a screen image");
  }
  if (file.size() < kScreenImageHeaderBytes) {
    throw RunTimeError(err::kInputPastEnd, "screen image header cut short");
  }
  ScreenImage image;
  image.segment = wordAt(file, kSegmentAt);
  image.offset = wordAt(file, kOffsetAt);
  auto length = static_cast<std::size_t>(wordAt(file, kLengthAt));
  if (file.size() - kScreenImageHeaderBytes < length) {
    throw RunTimeError(err::kInputPastEnd, "screen image shorter than its header says");
  }
  image.bytes = std::string(file.substr(kScreenImageHeaderBytes, length));
  return image;
}

}  // namespace vocabolo
