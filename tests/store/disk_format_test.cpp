// The bytes of an index node and of the control record, written out by hand,
// and the journal's checksum.
#include <gtest/gtest.h>

#include <string>

#include "store/control_record.h"
#include "store/index_node.h"
#include "store/journal_format.h"

namespace vocabolo {
namespace {

using namespace std::string_literals;

TEST(IndexNodeTest, BytesOfANode) {
  IndexNode node;
  node.left = 2;
  node.right = 300;  // 0x012C
  node.key = "CAT";
  node.status = kNodeActive;
  const std::string bytes = "\x02\x00\x2C\x01"s + "CAT" + std::string(17, ' ') + "A";
  EXPECT_EQ(encodeIndexNode(node), bytes);

  const IndexNode back = decodeIndexNode(bytes);
  EXPECT_EQ(back.left, 2);
  EXPECT_EQ(back.right, 300);
  EXPECT_EQ(back.key, "CAT" + std::string(17, ' '));
  EXPECT_EQ(back.status, 'A');
}

TEST(IndexNodeTest, NegativeLinksLongKeysAndShortRecords) {
  IndexNode node;
  node.left = -1;
  node.right = -32768;
  node.key = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  node.status = kNodeDeleted;
  EXPECT_EQ(encodeIndexNode(node), "\xFF\xFF\x00\x80"s + "ABCDEFGHIJKLMNOPQRST" + "D");

  // What a read past the end of the file gives: zero bytes.
  const IndexNode shortNode = decodeIndexNode("\x07"s);
  EXPECT_EQ(shortNode.left, 7);
  EXPECT_EQ(shortNode.right, 0);
  EXPECT_EQ(shortNode.key, std::string(20, '\0'));
  EXPECT_EQ(shortNode.status, '\0');
}

TEST(IndexNodeTest, KeyOrder) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const Case kCases[] = {
      {"CAT", "CAT", 0},    {"a", "Z", 1},  // no case folding
      {"CAT", "CAT ", -1},                  // a prefix comes first
      {"CAT ", "CATS", -1},                 // a blank sorts before letters
      {"\x82", "z", 1},                     // code page 437 bytes are unsigned
      {"\x7F", "\x80", -1}, {"", "", 0},   {"", "A", -1}, {"ABD", "ABC", 1},
  };
  for (const Case& c : kCases) {
    const int order = compareKeys(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(-compareKeys(c.b, c.a), order);
  }
}

TEST(ControlRecordTest, BytesOfTheRecordKeepTheReservedOnes) {
  std::string record = std::string(6, '\0') + std::string(50, '\xAA');
  encodeControlRecord({1, 300, -2}, record);
  EXPECT_EQ(record, "\x01\x00\x2C\x01\xFE\xFF"s + std::string(50, '\xAA'));

  const ControlValues back = decodeControlRecord(record);
  EXPECT_EQ(back.rootNode, 1);
  EXPECT_EQ(back.nodesUsed, 300);
  EXPECT_EQ(back.activeCount, -2);

  std::string fresh;
  encodeControlRecord({3, 3, 2}, fresh);
  EXPECT_EQ(fresh, "\x03\x00\x03\x00\x02\x00"s + std::string(50, '\0'));

  const ControlValues partial = decodeControlRecord("\x05\x00\x09"s);
  EXPECT_EQ(partial.rootNode, 5);
  EXPECT_EQ(partial.nodesUsed, 9);
  EXPECT_EQ(partial.activeCount, 0);
}

// The IEEE CRC-32 that journals already on a disk carry, eight bytes at a
// step or one: every length around the step, and a long text.
TEST(JournalChecksumTest, KnownValues) {
  EXPECT_EQ(crc32(""), 0x00000000u);
  EXPECT_EQ(crc32("a"), 0xE8B7BE43u);
  EXPECT_EQ(crc32("1234567"), 0x5003699Fu);
  EXPECT_EQ(crc32("12345678"), 0x9AE0DAAFu);
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
  EXPECT_EQ(crc32(std::string(100000, '\xAA')), 0xB5A4FA6Cu);
}

}  // namespace
}  // namespace vocabolo
