/*
 * Takes a section off the input and advances only past what it took, so bytes beyond the limit
 * begin the next read.
 */
#include "fuzz/fuzz_input.h"

#include <algorithm>

#include "platform/coding.h"

namespace vocabolo::fuzz {

std::string FuzzInput::section(std::size_t limit) {
  // Braces evaluate left to right, so the low byte comes first.
  const char lengthBytes[kUint16Bytes] = {static_cast<char>(byte()), static_cast<char>(byte())};
  const std::size_t length = std::min<std::size_t>(decodeUint16(lengthBytes), limit);
  const std::size_t taken = std::min(length, size_ - std::min(at_, size_));
  std::string bytes(reinterpret_cast<const char*>(data_ + std::min(at_, size_)), taken);
  at_ += taken;
  return bytes;
}

}  // namespace vocabolo::fuzz
