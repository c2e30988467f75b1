// Numbers as little-endian bytes: each width both ways, the lowest byte
// first, the high bit of every byte kept, and the 16-bit signed view.
#include "platform/coding.h"

#include <gtest/gtest.h>

#include <string>

namespace vocabolo {
namespace {

TEST(CodingTest, NumbersAreTheirBytesLowestFirst) {
  struct Case {
    std::uint64_t value;
    // Cases with zero bytes pass the length 8 to the string, because a plain literal would end at
    // its first zero. The case without a zero byte needs no length.
    std::string bytes;  // of the widest form; the narrower take its start
  };
  const Case kCases[] = {
      {0, std::string(8, '\0')},
      {0x01, std::string("\x01\0\0\0\0\0\0\0", 8)},
      {0x8001, std::string("\x01\x80\0\0\0\0\0\0", 8)},
      {0xFFFF, std::string("\xFF\xFF\0\0\0\0\0\0", 8)},
      {0x12345678, std::string("\x78\x56\x34\x12\0\0\0\0", 8)},
      {0xFFFFFFFF, std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8)},
      {0x0102030405060708, "\x08\x07\x06\x05\x04\x03\x02\x01"},
      {0xFFFFFFFFFFFFFFFF, std::string(8, '\xFF')},
  };
  for (const Case& c : kCases) {
    std::string appended;
    appendUint64(appended, c.value);
    EXPECT_EQ(appended, c.bytes) << c.value;
    EXPECT_EQ(decodeUint64(c.bytes.data()), c.value) << c.value;
    // Narrower forms are tried only for values that fit, so the cast loses nothing. 0x12345678
    // must give 78 56 34 12, the first four of its eight bytes.
    if (c.value <= 0xFFFFFFFF) {
      const auto value = static_cast<std::uint32_t>(c.value);
      // The encode functions write over bytes that are already there, so the string needs its full
      // size first. A '?' left behind would show a byte not written.
      std::string four(4, '?');
      encodeUint32(four.data(), value);
      EXPECT_EQ(four, c.bytes.substr(0, 4)) << c.value;
      EXPECT_EQ(decodeUint32(c.bytes.data()), value) << c.value;
    }
    if (c.value <= 0xFFFF) {
      const auto value = static_cast<std::uint16_t>(c.value);
      std::string two;
      appendUint16(two, value);
      EXPECT_EQ(two, c.bytes.substr(0, 2)) << c.value;
      EXPECT_EQ(decodeUint16(c.bytes.data()), value) << c.value;
    }
  }
}

TEST(CodingTest, SixteenBitNumbersAreTwosComplement) {
  struct Case {
    std::int16_t value;
    const char* bytes;
  };
  // A negative value is stored as itself plus 65536: -2 becomes 0xFFFE, so FE comes first, then
  // FF.
  const Case kCases[] = {
      {0, "\x00\x00"},     {1, "\x01\x00"},      {-1, "\xFF\xFF"},
      {32767, "\xFF\x7F"}, {-32768, "\x00\x80"}, {-2, "\xFE\xFF"},
  };
  for (const Case& c : kCases) {
    // The length is given because "\x00\x80" would otherwise read as an empty string.
    const std::string bytes(c.bytes, 2);
    std::string encoded(2, '?');
    encodeInt16(encoded.data(), c.value);
    EXPECT_EQ(encoded, bytes) << c.value;
    std::string appended;
    appendInt16(appended, c.value);
    EXPECT_EQ(appended, bytes) << c.value;
    EXPECT_EQ(decodeInt16(bytes.data()), c.value) << c.value;
  }
}

}  // namespace
}  // namespace vocabolo
