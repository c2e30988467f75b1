// The index holds at most 32,767 nodes: the last Add that fits is taken, the
// next is refused before anything is written.
#include <gtest/gtest.h>

#include <random>

#include "tests/filing/filing_test_keys.h"

namespace vocabolo::testing {
namespace {

TEST(FullDictionary, TheLastAddFitsAndTheNextIsRefusedUntouched) {
  Scenario s;
  std::vector<EntryTexts> entries;
  std::mt19937 random(7);
  for (int i = 0; i < 32766; ++i) entries.push_back({"w" + std::to_string(random())});
  addEntries(entries);
  s.type(addKeys({"last", "ultimo"}));
  s.run();
  EXPECT_EQ(s.text(1, 62, 12), "32,767 WORDS");

  const std::string data = s.dir().read("VOCABOLO.DAT");
  const std::string index = s.dir().read("VOCABOLO.ISI");
  const std::string control = s.dir().read("VOCABOLO.MAP");
  Scenario t;  // the same directory is gone with s: start again from its files
  t.dir().write("VOCABOLO.DAT", data);
  t.dir().write("VOCABOLO.ISI", index);
  t.dir().write("VOCABOLO.MAP", control);
  t.type(addKeys({"one more"}));
  RunEnd end = t.run();
  ASSERT_FALSE(end.scriptEnded);
  EXPECT_EQ(t.text(23, 1, 80).substr(0, 22), "Overflow error in line");
  EXPECT_NE(t.row(23).find(". No recovery possible. Program aborting."), std::string::npos);
  EXPECT_EQ(t.dir().read("VOCABOLO.DAT"), data);
  EXPECT_EQ(t.dir().read("VOCABOLO.ISI"), index);
  EXPECT_EQ(t.dir().read("VOCABOLO.MAP"), control);
}

}  // namespace
}  // namespace vocabolo::testing
