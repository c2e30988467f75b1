// Numbers as little-endian bytes, the byte order of every binary file the
// programs read and write: the dictionary's records, the journal, the screen
// images, the sorted list. Each number is put byte by byte, never by copying
// its memory, so the files are the same on any machine; a format header says
// where its numbers lie, and checks with these widths that its offsets add up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vocabolo {

inline constexpr std::size_t kUint16Bytes = 2;
inline constexpr std::size_t kUint32Bytes = 4;
inline constexpr std::size_t kUint64Bytes = 8;

namespace coding_detail {

template <class Unsigned>
constexpr void encode(char* at, Unsigned value) {
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    at[i] = static_cast<char>(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

template <class Unsigned>
constexpr Unsigned decode(const char* at) {
  Unsigned value = 0;
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    const auto byte = static_cast<Unsigned>(static_cast<std::uint8_t>(at[i]));
    value = static_cast<Unsigned>(value | byte << (8 * i));
  }
  return value;
}

template <class Unsigned>
void append(std::string& out, Unsigned value) {
  char bytes[sizeof(Unsigned)];
  encode(bytes, value);
  out.append(bytes, sizeof bytes);
}

}  // namespace coding_detail

// `at` holds (or receives) the number's bytes, the lowest first.
constexpr void encodeUint16(char* at, std::uint16_t value) {
  coding_detail::encode(at, value);
}
constexpr void encodeUint32(char* at, std::uint32_t value) {
  coding_detail::encode(at, value);
}
constexpr void encodeUint64(char* at, std::uint64_t value) {
  coding_detail::encode(at, value);
}
constexpr std::uint16_t decodeUint16(const char* at) {
  return coding_detail::decode<std::uint16_t>(at);
}
constexpr std::uint32_t decodeUint32(const char* at) {
  return coding_detail::decode<std::uint32_t>(at);
}
constexpr std::uint64_t decodeUint64(const char* at) {
  return coding_detail::decode<std::uint64_t>(at);
}

// A 16-bit two's complement number, as the dictionary's files hold them.
constexpr void encodeInt16(char* at, std::int16_t value) {
  encodeUint16(at, static_cast<std::uint16_t>(value));
}
constexpr std::int16_t decodeInt16(const char* at) {
  return static_cast<std::int16_t>(decodeUint16(at));
}

// The number's bytes added at the end of `out`.
inline void appendUint16(std::string& out, std::uint16_t value) {
  coding_detail::append(out, value);
}
inline void appendUint32(std::string& out, std::uint32_t value) {
  coding_detail::append(out, value);
}
inline void appendUint64(std::string& out, std::uint64_t value) {
  coding_detail::append(out, value);
}
inline void appendInt16(std::string& out, std::int16_t value) {
  appendUint16(out, static_cast<std::uint16_t>(value));
}

}  // namespace vocabolo
