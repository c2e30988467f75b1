// Search: a text in a field, a text anywhere, or every entry, in record
// order, deleted records skipped.
#include <gtest/gtest.h>

#include "tests/filing/filing_test_keys.h"

namespace vocabolo::testing {
namespace {

const std::string kNotFound = "     --- Record Not Found ---";
const std::string kNoMore = "     --- No More Records Found ---";
const std::string kMainMenu =
    "    <A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program: ";

// apple, bread (deleted), cheese: the deleted record lies between two entries.
void prepareSmallDictionary(Scenario& s) {
  addEntries({{"apple", "mela", "mela", "an apple a day"},
              {"bread", "pane", "pahneh", "bread and cheese"},
              {"cheese", "formaggio", "for-mah-jo", "say cheese"}});
  // These keys are only queued: the deletion happens in run(), ahead of whatever the test types
  // afterwards.
  s.type(getKeys("bread") + "d\ry\r");
}

struct SearchCase {
  const char* name;
  std::string keys;  // after "s\r"
  // The English words shown one after the other, then the closing message.
  std::vector<std::string> shown;
  std::string closing;
};

TEST(Search, KindsOnADictionaryWithADeletedRecord) {
  // A search that has shown something, or that retrieves all, closes with kNoMore; a text that
  // matches nothing closes with kNotFound. One Enter comes before field 1 and one passes each
  // field, so the four after F's own lead to field 4. There bread holds cheese too, but its record
  // is deleted and must not match.
  const SearchCase kCases[] = {
      {"retrieve all", "r\r", {"apple", "cheese"}, kNoMore},
      {"field 2", "f\r\r\rmag\r", {"cheese"}, kNoMore},
      {"field 4, across fields of the walk", "f\r\r\r\r\rcheese\r", {"cheese"}, kNoMore},
      {"anywhere", "a\rcheese\r", {"cheese"}, kNoMore},
      {"anywhere, only in the deleted record", "a\rpane\r", {}, kNotFound},
      {"anywhere, case-sensitive", "a\rCheese\r", {}, kNotFound},
      {"field, case-sensitive", "f\r\rApple\r", {}, kNotFound},
      {"field, backspace is a search text", "f\r\r\x08", {}, kNotFound},
  };
  for (const SearchCase& c : kCases) {
    // One run for each shown entry (a key after each), and one for the end.
    for (std::size_t step = 0; step <= c.shown.size(); ++step) {
      // Each step starts afresh because the script stops at the screen to be looked at. For
      // "retrieve all", no space stops at apple, one at cheese and two at the closing message.
      Scenario s;
      prepareSmallDictionary(s);
      s.type("s\r" + c.keys + std::string(step, ' '));
      s.keys().wait(1.0);
      s.run();
      if (step < c.shown.size()) {
        EXPECT_EQ(s.text(6, 6, 20), pad(c.shown[step], 20)) << c.name << " " << step;
        // Matches are counted, not records: cheese is the third record but match number 2.
        EXPECT_EQ(s.text(24, 1, 37),
                  "    This record is match number " + std::to_string(step + 1) + " ...")
            << c.name << " " << step;
        EXPECT_EQ(s.text(23, 1, 51), "    <S> to stop search or any other key for more...")
            << c.name;
      } else {
        EXPECT_EQ(s.text(23, 1, static_cast<int>(c.closing.size())), c.closing) << c.name;
      }
    }
  }
}

TEST(Search, AnEmptyEntryFileEndsAtOnce) {
  for (const auto& [keys, closing] :
       {std::pair<std::string, std::string>{"r\r", kNoMore}, {"a\rx\r", kNotFound}}) {
    Scenario s;
    s.type("s\r" + keys);
    s.keys().wait(1.0);
    s.run();
    EXPECT_EQ(s.text(23, 1, static_cast<int>(closing.size())), closing) << keys;
  }
}

TEST(Search, StopAtTheFirstMatchEndsWithoutAMessage) {
  Scenario s;
  prepareSmallDictionary(s);
  // cheese would still match, so it is the S that ends the search here.
  s.type("s\rr\rs");
  s.run();
  EXPECT_EQ(s.text(23, 1, 72), kMainMenu);
}

TEST(Search, EnterOnEveryFieldOfTheWalkReturnsToTheMainScreen) {
  Scenario s;
  prepareSmallDictionary(s);
  // The Enter after F's own comes before the walk; the nine that follow pass the nine fields
  // without a text.
  s.type("s\rf\r\r" + std::string(9, '\r'));
  s.run();
  EXPECT_EQ(s.text(23, 1, 72), kMainMenu);
}

TEST(Search, AnywhereFindsATextInsideOneBlockOnly) {
  // Field 5 ends block 1 and field 6 begins block 2; fields 4 and 5 share block 1.
  const std::string field4 = std::string(66, '.') + "pq";
  const std::string field5 = "rs" + std::string(64, '.') + "xy";
  const std::string field6 = "zw";
  struct Case {
    std::string text;
    std::string closing;
  };
  // qr joins the end of field 4 to the start of field 5, which touch because field 4 is filled to
  // its last column. yz and xyzw run across the end of block 1 and so are not found. An empty
  // closing stands for a match.
  const Case kCases[] = {{"qr", ""}, {"yz", kNotFound}, {"xyzw", kNotFound}};
  for (const Case& c : kCases) {
    Scenario s;
    addEntries({{"edge", "", "", field4, field5, field6}});
    s.type("s\ra\r" + c.text + "\r");
    s.keys().wait(1.0);
    s.run();
    if (c.closing.empty()) {
      EXPECT_EQ(s.text(6, 6, 4), "edge") << c.text;
    } else {
      EXPECT_EQ(s.text(23, 1, static_cast<int>(c.closing.size())), c.closing) << c.text;
    }
  }
}

TEST(Search, WrongAnswersToTheKindAskAgain) {
  Scenario s;
  s.type("s\rx\r\r");
  s.run();
  // Neither x nor a bare Enter is taken as a kind, so the question still stands when the keys run
  // out.
  EXPECT_EQ(s.text(23, 1, 64), "    Search in a <F>ield, <A>nywhere, or <R>etrieve all records? ");
}

}  // namespace
}  // namespace vocabolo::testing
