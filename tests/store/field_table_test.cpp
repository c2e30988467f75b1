/*
 * Checks how a list of field definitions becomes offsets within one record and eight blocks that
 * cover it, and how a record buffer built on that table stores, returns and blanks field text.
 * expectLayout compares the layout of the default table, of one with a field that is not stored,
 * and of one whose first block is filled exactly. The buffer tests put fields in and read them
 * back both by field number and as raw bytes at those offsets.
 */
#include "store/field_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/record_buffer.h"

namespace vocabolo {
namespace {

struct Layout {
  std::vector<int> offsets;  // per field, -1 when not stored
  int recordLength;
  std::vector<int> blockSizes;  // blocks 1-8
};

// A wrong field count ends this function before want.offsets is indexed past its end; the calling
// test still goes on.
void expectLayout(const FieldTable& table, const Layout& want) {
  ASSERT_EQ(table.fieldCount(), static_cast<int>(want.offsets.size()));
  for (int i = 1; i <= table.fieldCount(); ++i) {
    EXPECT_EQ(table.offset(i), want.offsets[static_cast<std::size_t>(i - 1)]) << "field " << i;
  }
  EXPECT_EQ(table.recordLength(), want.recordLength);
  // The sum of the sizes so far, so an empty block starts where the record ends: 468 for blocks 4
  // to 8 of the default table.
  int start = 0;
  for (int k = 1; k <= kRecordBlockCount; ++k) {
    EXPECT_EQ(table.blockSize(k), want.blockSizes[static_cast<std::size_t>(k - 1)])
        << "block " << k;
    EXPECT_EQ(table.blockStart(k), start) << "block " << k;
    EXPECT_LE(table.blockSize(k), kMaxBlockSize);
    start += table.blockSize(k);
  }
  EXPECT_EQ(start, table.recordLength()) << "the blocks cover the record";
}

TEST(FieldTableTest, VocabularyRecordLayout) {
  FieldTable table;
  // Fields 1 to 5 fill 20+20+20+68+68 = 196 bytes; field 6 would make 264, over 255, so it opens
  // block 2. Fields are not split between blocks.
  expectLayout(table,
               {{0, 20, 40, 60, 128, 196, 264, 332, 400}, 468, {196, 204, 68, 0, 0, 0, 0, 0}});
  EXPECT_EQ(table.field(1).width, kKeyLength);
  EXPECT_EQ(table.field(3).column, 53);
  EXPECT_EQ(table.field(9).row, 20);
}

TEST(FieldTableTest, DisplayOnlyFieldIsNotStoredAndShiftsTheRest) {
  std::vector<FieldDef> rows(kVocabularyFields.begin(), kVocabularyFields.end());
  rows[1].type = FieldType::DisplayOnly;  // field 2
  FieldTable table(rows);
  EXPECT_FALSE(table.isStored(2));
  // 20+20+68+68 = 176, field 6 still fits (244), field 7 opens block 2.
  expectLayout(table,
               {{0, -1, 20, 40, 108, 176, 244, 312, 380}, 448, {244, 204, 0, 0, 0, 0, 0, 0}});
}

TEST(FieldTableTest, BlockMayReachExactly255Bytes) {
  // 200+55 is exactly 255 and stays in one block; the last field's single byte opens the next.
  const std::vector<FieldDef> rows = {
      {200, 1, 1, FieldType::Text}, {55, 1, 2, FieldType::Numeric}, {1, 1, 3, FieldType::Text}};
  expectLayout(FieldTable(rows), {{0, 200, 255}, 256, {255, 1, 0, 0, 0, 0, 0, 0}});
}

TEST(RecordBufferTest, FieldsArePaddedOrCutToTheirWidth) {
  struct Case {
    const char* text;
    std::string stored;
  };
  const Case kCases[] = {
      {"CAT", "CAT" + std::string(17, ' ')},
      {"", std::string(20, ' ')},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},
      {"  LEADING", "  LEADING" + std::string(11, ' ')},
  };
  FieldTable table;
  for (const Case& c : kCases) {
    RecordBuffer record(table);
    record.putField(2, c.text);
    EXPECT_EQ(record.takeField(2), c.stored) << c.text;
    EXPECT_EQ(record.bytes().substr(20, 20), c.stored) << c.text;
    // The neighbours are untouched: a new record is all zero bytes.
    EXPECT_EQ(record.bytes().substr(0, 20), std::string(20, '\0'));
    EXPECT_EQ(record.bytes().substr(40), std::string(428, '\0'));
  }
}

TEST(RecordBufferTest, BlankingAndBlocks) {
  FieldTable table;
  RecordBuffer record(table);
  ASSERT_EQ(record.bytes(), std::string(468, '\0'));
  record.putField(6, "FRASE");  // first field of block 2
  EXPECT_TRUE(record.blockIsZero(1));
  EXPECT_FALSE(record.blockIsZero(2));
  EXPECT_EQ(record.block(2).substr(0, 6), "FRASE ");
  EXPECT_EQ(record.block(2).size(), 204u);
  EXPECT_TRUE(record.block(4).empty());

  // The two calls differ: clearToBlanks fills with spaces, while blank brings back the zero bytes
  // of a new record.
  record.clearToBlanks();
  EXPECT_EQ(record.bytes(), std::string(468, ' '));
  EXPECT_EQ(record.takeField(9), std::string(68, ' '));
  record.blank();
  EXPECT_EQ(record.bytes(), std::string(468, '\0'));
}

TEST(RecordBufferTest, DisplayOnlyFieldHoldsNothing) {
  std::vector<FieldDef> rows(kVocabularyFields.begin(), kVocabularyFields.end());
  rows[0].type = FieldType::DisplayOnly;
  FieldTable table(rows);
  RecordBuffer record(table);
  // The put is dropped without an error, and field 2 takes offset 0, since the record is 20 bytes
  // shorter.
  record.putField(1, "IGNORED");
  record.putField(2, "ITALIANO");
  EXPECT_EQ(record.takeField(1), "");
  EXPECT_EQ(record.bytes().size(), 448u);
  EXPECT_EQ(record.bytes().substr(0, 9), "ITALIANO ");
}

}  // namespace
}  // namespace vocabolo
