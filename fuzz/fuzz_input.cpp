#include "fuzz/fuzz_input.h"

#include <algorithm>

namespace vocabolo::fuzz {

std::string FuzzInput::section(std::size_t limit) {
  const std::size_t low = byte();
  const std::size_t length = std::min(low | static_cast<std::size_t>(byte()) << 8, limit);
  const std::size_t taken = std::min(length, size_ - std::min(at_, size_));
  std::string bytes(reinterpret_cast<const char*>(data_ + std::min(at_, size_)), taken);
  at_ += taken;
  return bytes;
}

}  // namespace vocabolo::fuzz
