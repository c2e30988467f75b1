// Choosing the entries: Get by key, the anywhere and field searches,
// retrieve all, a key that stops a report.
#include <gtest/gtest.h>

#include "tests/report/report_harness.h"

namespace vocabolo::testing {
namespace {

using Words = std::vector<std::string>;

std::string menuLine(Scenario& s) {
  return s.text(23, 1, static_cast<int>(kReportMenuPrompt.size()));
}

TEST(GetByKey, PrintsEveryActiveEntryWithTheKeyInIndexOrder) {
  struct Case {
    const char* name;
    const char* key;  // typed after G, Enter and a pause
    Words printed;
    bool redrawn;  // the dotted key line is gone (Enter blanks its first dot)
  };
  const Case kCases[] = {
      {"three equal keys, one deleted", "cat\r", {"cat", "cat", "cat"}, true},
      {"another letter case", "Cat\r", {}, true},
      {"a key not in the index", "cow\r", {}, true},
      {"Backspace: the key code 8", "\x08", {}, true},
      {"the empty key: back to the menu prompt", "\r", {}, false},
  };
  for (const Case& c : kCases) {
    Scenario s;
    addEntries({{"cat", "gatto", "one"},
                {"dog", "cane", "dog"},
                {"cat", "micio", "two"},
                {"cat", "felino", "three"},
                {"cat", "gattino", "four"}});
    ASSERT_TRUE(deleteEntry("cat", 2));  // micio
    s.type("g\r");
    s.keys().wait(kPause);
    s.type(c.key);
    ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded) << c.name;
    EXPECT_EQ(printedWords(s.printer().bytes()), c.printed) << c.name;
    EXPECT_EQ(s.text(6, 7, 19) == std::string(19, '.'), !c.redrawn) << c.name;
    EXPECT_EQ(menuLine(s), kReportMenuPrompt) << c.name;
  }
}

TEST(GetByKey, SendsTheEntryLinesAfterTheFirstPageHeader) {
  Scenario s;
  addEntries({{"cat", "gatto", "one"}, {"cat", "micio", "two"}, {"cat", "felino", "three"}});
  ASSERT_TRUE(deleteEntry("cat", 2));
  s.type("g\r");
  s.keys().wait(kPause);
  s.type("cat\r");
  ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
  EXPECT_EQ(s.printer().bytes(), firstPageHeader() + entryLine("cat", "gatto", "one") +
                                     entryLine("cat", "felino", "three"));
}

TEST(GetByKey, AKeyTypedRightAfterGCallsItOff) {
  Scenario s;
  addEntries({{"cat", "gatto", "kat"}});
  s.type("g\rcat\r");  // c is taken before the key prompt shows
  ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
  EXPECT_EQ(s.printer().bytes(), "");
  EXPECT_EQ(s.text(6, 6, 20), std::string(20, ' '));
}

// Searches typed at the menu: S, then the kind of search and its text.
TEST(Search, ChoosesTheEntriesItPrints) {
  struct Case {
    const char* name;
    std::vector<EntryTexts> entries;
    std::string keys;
    Words printed;
  };
  const std::vector<EntryTexts> kCa = {
      {"house", "casa", "haus"},
      {"bread", "pane", "bred"},
      {"why", "perche", "uai", "because I said so"},
      {"car", "macchina", "kar", "the car is red"},  // ca in fields 1 and 4
  };
  const std::vector<EntryTexts> kCat = {{"catalog", "catalogo", "katalog"},
                                        {"cat", "gatto", "kat"}};
  // clang-format off
  const Case kCases[] = {
      {"anywhere: ca", kCa, keys::searchAnywhere("ca"), {"house", "why", "car"}},
      {"anywhere: case counts", kCa, keys::searchAnywhere("CA"), {}},
      {"anywhere: a blank at the end matches the padding", kCat, keys::searchAnywhere("cat "), {"cat"}},
      {"field 1: a blank at the end", kCat, keys::searchInField(1, "cat "), {"cat"}},
      {"field 2 after Enter at field 1", kCat, keys::searchInField(2, "gatto"), {"cat"}},
      {"field 3", kCa, keys::searchInField(3, "ar"), {"car"}},
      {"field 4", kCa, keys::searchInField(4, "because"), {"why"}},
      {"Enter at all nine fields", kCa, keys::searchInField(9, ""), {}},
      {"retrieve all", kCa, keys::retrieveAll(), {"house", "bread", "why", "car"}},
      {"anywhere with no text", kCa, keys::searchAnywhere(""), {}},
      {"another kind of search", kCa, "s\rx\r", {}},
  };
  // clang-format on
  for (const Case& c : kCases) {
    Scenario s;
    addEntries(c.entries);
    s.type(c.keys);
    s.keys().wait(kPause);
    ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded) << c.name;
    EXPECT_EQ(printedWords(s.printer().bytes()), c.printed) << c.name;
    EXPECT_EQ(menuLine(s), kReportMenuPrompt) << c.name;
  }
}

TEST(Search, TheFieldInputsStandInTheBoxesAndOverTheInstructions) {
  struct Case {
    int enters;  // Enter presses before the field's input
    int row, column;
  };
  const Case kCases[] = {{0, 6, 6}, {1, 6, 30}, {2, 6, 54}, {3, 10, 6}, {8, 21, 6}};
  for (const Case& c : kCases) {
    Scenario s;
    addEntries({{"cat", "gatto", "kat"}});
    s.type(keys::toField(c.enters + 1) + "zq");
    ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
    EXPECT_EQ(s.text(c.row, c.column, 2), "zq") << c.enters;
  }
}

TEST(Search, RetrieveAllSkipsDeletedEntriesInRecordOrder) {
  Scenario s;
  addEntries({{"dog", "cane", "dog"},
              {"cat", "gatto", "kat"},
              {"ant", "formica", "ant"},
              {"bee", "ape", "bi"}});
  ASSERT_TRUE(deleteEntry("cat"));
  ASSERT_TRUE(deleteEntry("bee"));
  s.type(keys::retrieveAll());
  s.keys().wait(kPause);
  ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
  EXPECT_EQ(s.printer().bytes(), firstPageHeader() + entryLine("dog", "cane", "dog") +
                                     entryLine("ant", "formica", "ant"));
}

TEST(Search, AnyKeyStopsAnUnsortedReportBeforeTheNextEntry) {
  struct Case {
    std::string search;
    int checks;  // key checks that find no key before the key arrives
    Words printed;
  };
  const Case kCases[] = {
      // One check before each record.
      {keys::retrieveAll(), 0, {}},
      {keys::retrieveAll(), 3, {"e1", "e2", "e3"}},
      // Anywhere: one check before each record and one for each field
      // that does not print; e1 prints at field 1, then eight checks.
      {keys::searchAnywhere("e"), 10, {"e1", "e2"}},
  };
  for (const Case& c : kCases) {
    Scenario s;
    addEntries({{"e1"}, {"e2"}, {"e3"}, {"e4"}, {"e5"}, {"e6"}});
    s.type(c.search);
    if (c.checks > 0) s.keys().wait((c.checks - 0.5) * kPeekSeconds);
    s.type("x");
    ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded) << c.search << c.checks;
    const std::string& bytes = s.printer().bytes();
    EXPECT_EQ(printedWords(bytes), c.printed) << c.search << c.checks;
    // No part of a further line was sent, and the screen was drawn again.
    EXPECT_TRUE(bytes.empty() || bytes.ends_with("  \r\n"));
    EXPECT_EQ(s.text(23, 1, static_cast<int>(kReportMenuPrompt.size())), kReportMenuPrompt);
  }
}

// The capital that code page 437 lacks comes from the terminal as one key of
// two characters ("E'" for È): the key and the search texts take both, or,
// where only one cell is left, neither, with the full answer's tone.
TEST(Search, TheKeyAndTheSearchTextsTakeTheStandInOfACapitalWholeOrNotAtAll) {
  const std::string nineteen = "abcdefghijklmnopqrs";
  const std::string twentyNine(29, 'z');
  struct Case {
    const char* name;
    std::string before;  // keys to the answer
    std::string typed;   // UTF-8, typed into it
    Words printed;
    int refusals;
  };
  const Case kCases[] = {
      {"the Get key", "g\r", "\u00C8 vero\r", {"E' vero"}, 0},
      {"the Get key with one cell left", "g\r", nineteen + "\u00C8\r", {nineteen}, 1},
      {"anywhere", "s\ra\r", "\u00C8\r", {"E' vero", "tea"}, 0},
      {"anywhere with one cell left", "s\ra\r", twentyNine + "\u00C8\r", {"tea"}, 1},
      {"in field 2", keys::toField(2), "\u00C8\r", {"tea"}, 0},
  };
  for (const Case& c : kCases) {
    Scenario s;
    addEntries({{"E' vero", "vero"}, {nineteen, "lettere"}, {"tea", "E' te", "ti", twentyNine}});
    s.type(c.before);
    s.keys().wait(kPause).typeUtf8(c.typed).wait(kPause);
    ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded) << c.name;
    EXPECT_EQ(printedWords(s.printer().bytes()), c.printed) << c.name;
    EXPECT_EQ(s.tonesOf(1500), c.refusals) << c.name;
  }
}

}  // namespace
}  // namespace vocabolo::testing
