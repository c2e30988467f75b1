// Words drawn at random and words the user types: what is asked, how the
// answer is scored and shown, and the entries blanked by deletions.
#include <gtest/gtest.h>

#include "tests/quiz/quiz_fixture.h"

namespace vocabolo::testing {
namespace {

// A count that has not started leaves its columns blank instead of showing 0, so comparing with
// this tells that no such answer has been scored.
const std::string kBlank21(21, ' ');
// 19 characters, one fewer than a field, so a comparison over the whole field adds a blank.
const std::string kNotListed = " --- NOT LISTED ---";

TEST(RandomWord, ARightAnswerSoundsTwoTonesAndBlinksCorrect) {
  Scenario s;
  addEntries(kDictionary);
  // "cas" is enough, since an answer only has to begin the stored word.
  s.type(toQuiz('E') + "Rcas\r");  // r = 0: the first entry
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.text(9, 9, 20), field("house"));
  EXPECT_EQ(s.attribute(9, 9), attributeOf(14, 0));
  EXPECT_EQ(s.text(9, 52, 4), "cas ");
  EXPECT_EQ(s.text(9, 32, 16), std::string(16, ' '));  // the scanning notice is gone
  EXPECT_EQ(s.attribute(9, 32), attributeOf(14, 4));
  EXPECT_EQ(s.text(13, 42, 3), " 1 ");
  EXPECT_EQ(s.text(15, 42, 21), kBlank21);  // no wrong answer yet
  EXPECT_EQ(s.text(18, 42, 8), "CORRECT!");
  // 30 is yellow (14) plus 16, which makes the text blink in BASIC's colour numbers.
  EXPECT_EQ(s.attribute(18, 42), attributeOf(30, 4));
  EXPECT_EQ(s.text(20, 42, 20), field("KAH-zah"));
  EXPECT_EQ(s.attribute(20, 42), attributeOf(14, 4));
  const auto& tones = s.tones();
  // Keeps size() - 2 from wrapping round below zero. Only the last two tones are compared, so
  // earlier ones do not matter.
  ASSERT_GE(tones.size(), 2u);
  EXPECT_EQ(tones[tones.size() - 2].frequency, 900);
  EXPECT_EQ(tones[tones.size() - 2].ticks, 10);
  EXPECT_EQ(tones.back().frequency, 700);
  EXPECT_EQ(tones.back().ticks, 10);
  // One draw, reseeded from the time of day (the script's clock starts at 10:00).
  ASSERT_EQ(s.random().seeds().size(), 1u);
  // 36000 is 10 hours of 3600 seconds. The seed is held between the start and the time after the
  // run, because the script's clock moves on while the program runs.
  EXPECT_GT(s.random().seeds()[0], 36000.0);
  EXPECT_LE(s.random().seeds()[0], s.keys().secondsSinceMidnight());
}

TEST(RandomWord, AnEmptyAnswerIsWrongAndShowsTheStoredWord) {
  Scenario s;
  addEntries(kDictionary);
  s.type(toQuiz('E') + "R\r");
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.text(15, 42, 3), " 1 ");
  EXPECT_EQ(s.text(13, 42, 21), kBlank21);
  // The stored field fills 20 columns; the 21st must be blank as well.
  EXPECT_EQ(s.text(18, 42, 21), field("casa") + " ");
  EXPECT_EQ(s.attribute(18, 42), attributeOf(14, 4));
  EXPECT_EQ(s.text(20, 42, 20), field("KAH-zah"));
  EXPECT_EQ(s.tonesOf(70), 1);
  EXPECT_EQ(s.tones().back().ticks, 10);
  EXPECT_EQ(s.tonesOf(900), 0);
}

TEST(RandomWord, TheCountsGoOnAndTheNextWordClearsTheLastResult) {
  Scenario s;
  addEntries(kDictionary);
  // "Casa" fails on its capital and "casa mia" because the field has only blanks after "casa"; the
  // third answer is right. The lower-case r shows that the menu takes either case.
  s.type(toQuiz('E') + "RCasa\rrcasa mia\rRcasa\r");
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.text(13, 42, 3), " 1 ");
  EXPECT_EQ(s.text(15, 42, 3), " 2 ");
  // The previous round left "casa" and its padding here, and "casa mia" in the answer box.
  // Comparing all 21 columns shows that nothing of the longer or older text remains.
  EXPECT_EQ(s.text(18, 42, 21), "CORRECT!" + std::string(13, ' '));
  EXPECT_EQ(s.text(9, 52, 21), "casa" + std::string(17, ' '));
  EXPECT_EQ(s.tonesOf(70), 2);
  EXPECT_EQ(s.tonesOf(900), 1);
}

TEST(RandomWord, ItalianToEnglishAsksTheItalianWordAndExpectsTheEnglish) {
  Scenario s;
  addEntries(kDictionary);
  s.random().setValues({0.8});  // 1 + floor(4 * 0.8): the fourth entry
  // The capital makes the answer wrong on purpose, so that the stored English word is shown in
  // place of CORRECT!.
  s.type(toQuiz('I') + "RCat\r");
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.text(9, 9, 20), field("gatto"));
  EXPECT_EQ(s.text(18, 42, 20), field("cat"));
  EXPECT_EQ(s.text(20, 42, 20), field("GAHT-toh"));
}

TEST(RandomWord, ADictionaryOfOneEntryAlwaysAsksIt) {
  Scenario s;
  addEntries({kDictionary[0]});
  // One value for each draw. Even 0.999999 gives 1 + floor(0.999999) = 1, and the three seeds
  // below confirm that a draw is made although there is only one entry.
  s.random().setValues({0.0, 0.5, 0.999999});
  s.type(toQuiz('E') + "Rcasa\rRcasa\rRcasa\r");
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.text(13, 42, 3), " 3 ");
  EXPECT_EQ(s.text(15, 42, 21), kBlank21);
  EXPECT_EQ(s.random().seeds().size(), 3u);
}

TEST(UserWord, TheFirstEntryInFileOrderThatBeginsWithTheWordIsAsked) {
  struct Case {
    std::string word;
    std::string asked;  // "" when the word is not listed
  };
  const Case kCases[] = {
      {"hous", "house"},           // house (1) and housewife (3): the lowest position
      {"housew", "housewife"},     //
      {"", "house"},               // Enter alone: the first entry
      {"cat", "cat"},              //
      {field("house"), "house"},   // 20 characters, trailing blanks included
      {field("house") + " ", ""},  // 21 characters are never found
      {"Dog", ""},                 // case counts
      {"casa", ""},                // only the question field is looked at
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE('"' + c.word + '"');
    Scenario s;
    addEntries(kDictionary);
    s.type(toQuiz('E') + "U" + c.word + "\r");
    ASSERT_TRUE(s.run().scriptEnded);
    EXPECT_EQ(s.text(9, 32, 16), std::string(16, ' '));
    // A word that is not listed beeps and goes back to the menu; a listed one leaves the cursor in
    // the answer box at column 52. The keys end there, so neither way has scored anything and both
    // counts must be blank.
    if (c.asked.empty()) {
      EXPECT_EQ(s.text(9, 9, 19), kNotListed);
      EXPECT_EQ(s.attribute(9, 10), attributeOf(30, 0));
      EXPECT_EQ(s.keys().bells(), 1);
      EXPECT_FALSE(s.console().cursorVisible()) << "back at the menu";
    } else {
      EXPECT_EQ(s.text(9, 9, 20), field(c.asked));
      EXPECT_EQ(s.keys().bells(), 0);
      EXPECT_TRUE(s.console().cursorVisible()) << "waiting for the answer";
      EXPECT_EQ(s.console().cursorRow(), 9);
      EXPECT_EQ(s.console().cursorColumn(), 52);
    }
    EXPECT_EQ(s.text(13, 42, 21), kBlank21);
    EXPECT_EQ(s.text(15, 42, 21), kBlank21);
  }
}

TEST(UserWord, TheFoundEntryIsScoredLikeARandomOne) {
  Scenario s;
  addEntries(kDictionary);
  // "gat" is matched against the Italian field, which is the question in this direction; "cat"
  // then answers in English. No random draw takes part, so no seed may be recorded.
  s.type(toQuiz('I') + "ugat\rcat\r");
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.text(9, 9, 20), field("gatto"));
  EXPECT_EQ(s.text(13, 42, 3), " 1 ");
  EXPECT_EQ(s.text(18, 42, 8), "CORRECT!");
  EXPECT_EQ(s.text(20, 42, 20), field("GAHT-toh"));
  EXPECT_TRUE(s.random().seeds().empty()) << "no draw";
}

// Five entries with the first and the third deleted: three live entries at
// record positions 2, 4 and 5, so the count (3) no longer reaches the last.
std::vector<EntryTexts> withDeletions() {
  std::vector<EntryTexts> entries = kDictionary;
  entries.push_back({"tree", "albero", "AHL-beh-roh"});
  return entries;
}

TEST(AfterDeletions, TheDrawnEntryIsNeverABlankedRecord) {
  struct Case {
    double r;
    std::string asked;
  };
  // With three live entries, 0.0, 0.4 and 0.9 draw 1, 2 and 3, which must mean the first, second
  // and third live entry, at records 2, 4 and 5. Taken as record positions, 1 and 3 would land on
  // blanked records.
  const Case kCases[] = {{0.0, "dog"}, {0.4, "cat"}, {0.9, "tree"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.r);
    Scenario s;
    addEntries(withDeletions());
    deleteEntries({1, 3});
    s.random().setValues({c.r});
    // No answer follows, so the run stops with the question on the screen.
    s.type(toQuiz('E') + "R");
    ASSERT_TRUE(s.run().scriptEnded);
    EXPECT_EQ(s.text(2, 62, 12), "     3 WORDS");
    EXPECT_EQ(s.text(9, 9, 20), field(c.asked));
  }
}

TEST(AfterDeletions, UserWordLooksThroughEveryLiveEntry) {
  struct Case {
    std::string word;
    std::string asked;
  };
  // The empty word must pass over the blanked record 1 and find "dog" at 2. "tree" is at record 5,
  // which a search ending at the count of 3 would miss. "house" finds nothing, since "housewife"
  // was deleted too.
  const Case kCases[] = {{"", "dog"}, {"tree", "tree"}, {"house", ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE('"' + c.word + '"');
    Scenario s;
    addEntries(withDeletions());
    deleteEntries({1, 3});
    s.type(toQuiz('E') + "U" + c.word + "\r");
    ASSERT_TRUE(s.run().scriptEnded);
    EXPECT_EQ(s.text(9, 9, 20), c.asked.empty() ? kNotListed + " " : field(c.asked));
  }
}

TEST(EmptyDictionary, BothWaysToAWordAreNotListed) {
  // Without addEntries the dictionary has no entries. Even "U" with Enter alone, which otherwise
  // takes the first entry, has nothing to match.
  for (const std::string keys : {"R", "U\r", "Uhouse\r"}) {
    SCOPED_TRACE(keys);
    Scenario s;
    s.type(toQuiz('E') + keys);
    ASSERT_TRUE(s.run().scriptEnded);
    EXPECT_EQ(s.text(9, 9, 19), kNotListed);
    EXPECT_EQ(s.text(9, 32, 16), std::string(16, ' '));
    EXPECT_EQ(s.keys().bells(), 1);
    EXPECT_EQ(s.text(13, 42, 21), kBlank21);
    EXPECT_EQ(s.text(15, 42, 21), kBlank21);
    // None of the tones for a right or wrong answer may sound, because no question was asked and
    // nothing was scored.
    EXPECT_EQ(s.tonesOf(70) + s.tonesOf(900) + s.tonesOf(700), 0);
    EXPECT_TRUE(s.random().seeds().empty()) << "nothing to draw from";
  }
}

}  // namespace
}  // namespace vocabolo::testing
