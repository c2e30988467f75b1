// The bytes of one fuzz run, read from the front: single bytes, and sections
// whose length the bytes give. Past the end every read gives zeros or
// nothing, so any input means something and a short one means little.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vocabolo::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
  // A 16-bit little-endian length, then that many bytes (fewer at the end),
  // cut to `limit`.
  std::string section(std::size_t limit);

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace vocabolo::fuzz
