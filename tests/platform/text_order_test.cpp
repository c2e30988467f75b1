// The dictionary's text order as a table of pairs, each checked both ways.
#include "platform/text_order.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/text_order_pairs.h"

namespace vocabolo {
namespace {

TEST(TextOrderTest, PairsComeInTheirOrder) {
  for (const testing::TextOrderPair& p : testing::kTextOrderPairs) {
    EXPECT_LT(compareTextOrder(p.first, p.second), 0) << p.name;
    EXPECT_GT(compareTextOrder(p.second, p.first), 0) << p.name;
    EXPECT_EQ(compareTextOrder(p.first, p.first), 0) << p.name;
  }
}

TEST(TextOrderTest, BasesOfTheAccentedLetters) {
  EXPECT_EQ(textOrderBases("C\x87\x82\x90\xE1\x91\x92"), "CceEssaeAE");  // C ç é É ß æ Æ
  EXPECT_TRUE(sortsAsBytes(std::string("plain ASCII ~\x7F\x9C\xB0\0", 17)));
  EXPECT_FALSE(sortsAsBytes("citt\x85"));
}

}  // namespace
}  // namespace vocabolo
