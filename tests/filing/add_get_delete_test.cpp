// Add, Get, Change and Delete through the entry screen, with the three files
// checked byte for byte.
#include <gtest/gtest.h>

#include "check/dictionary_check.h"
#include "tests/filing/filing_test_keys.h"

namespace vocabolo::testing {
namespace {

const std::string kRecordActions = "    <C>hange, <D>elete, <S>top or Enter to continue: ";
// Exactly 72 characters with its last blank, the width read back when a test expects the main
// menu.
const std::string kMainMenu =
    "    <A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program: ";

// One entry is followed into all three files. A record is three fields of 20 bytes and six of 68,
// 468 in all; a node is two 2-byte links, a 20-byte key and a status byte.
TEST(AddRecord, StoresTheEntryWithItsNodeAndCounts) {
  Scenario s;
  s.type(addKeys({"house", "casa", "kasa", "my house", "", "la mia casa"}));
  s.run();
  EXPECT_EQ(s.text(1, 62, 12), "     1 WORDS");
  const Control control = controlOf(s.dir());
  EXPECT_EQ(control.root, 1);
  EXPECT_EQ(control.nodesUsed, 1);
  EXPECT_EQ(control.activeCount, 1);
  EXPECT_EQ(s.dir().read("VOCABOLO.MAP").size(), 56u);
  const Node node = nodeOf(s.dir(), 1);
  EXPECT_EQ(node.left, 0);
  EXPECT_EQ(node.right, 0);
  EXPECT_EQ(node.key, pad("house", 20));
  EXPECT_EQ(node.status, 'A');
  const std::string record = recordOf(s.dir(), 1);
  ASSERT_EQ(s.dir().read("VOCABOLO.DAT").size(), 468u);
  EXPECT_EQ(record.substr(0, 60), pad("house", 20) + pad("casa", 20) + pad("kasa", 20));
  EXPECT_EQ(record.substr(60, 68), pad("my house", 68));
  // The fifth field was given as "", and is stored as blanks rather than zero bytes.
  EXPECT_EQ(record.substr(128, 68), std::string(68, ' '));
  EXPECT_EQ(record.substr(196, 68), pad("la mia casa", 68));
}

TEST(AddRecord, ThreeAddsAndADeleteLeaveADeletedNode) {
  Scenario s;
  // B becomes the root, A its left child as node 2 and C node 3. "d" chooses Delete and "y"
  // confirms it.
  s.type(addKeys({"B"}) + addKeys({"A"}) + addKeys({"C"}) + getKeys("A") + "d\ry\r");
  s.run();
  const Control control = controlOf(s.dir());
  EXPECT_EQ(control.root, 1);
  EXPECT_EQ(control.nodesUsed, 3);
  EXPECT_EQ(control.activeCount, 2);
  EXPECT_EQ(nodeOf(s.dir(), 1).left, 0) << "the deleted leaf is unlinked";
  // The deleted node still counts in nodesUsed and keeps its key; only its status and the link to
  // it change, while its record is filled with zero bytes.
  EXPECT_EQ(nodeOf(s.dir(), 2).status, 'D');
  EXPECT_EQ(nodeOf(s.dir(), 2).key, pad("A", 20));
  EXPECT_EQ(recordOf(s.dir(), 2), std::string(468, '\0'));
  EXPECT_EQ(s.text(1, 62, 12), "     2 WORDS");
}

TEST(AddRecord, TheTechnicalPageCountsADeletedEntry) {
  Scenario s;
  // The closing \x14 is Ctrl+T, which brings up the page with the counts.
  s.type(addKeys({"B"}) + addKeys({"A"}) + getKeys("A") + "d\ry\r" + "\x14");
  s.keys().wait(1.0);
  s.run();
  EXPECT_EQ(nodeOf(s.dir(), 1).left, 0);
  EXPECT_EQ(s.text(12, 17, 38), "     1 Records active,      1 deleted.");
}

TEST(AddRecord, BackspaceAtTheKeyGivesTheEntryUpAndBlankKeyIsRefused) {
  Scenario s;
  // Field 2, Backspace back to the key: an empty bar; Enter there is a blank key.
  s.type("a\rcat\r\x08\r");
  s.keys().wait(1.0);
  s.run();
  EXPECT_EQ(s.text(11, 17, 46), "This is the key field. The key field cannot be");

  Scenario t;
  // Backspace in a key field with nothing typed returns to the main menu, and neither file has a
  // byte in it.
  t.type("a\r\x08");
  t.run();
  EXPECT_EQ(t.text(23, 1, 72), kMainMenu);
  EXPECT_EQ(t.dir().read("VOCABOLO.DAT"), "");
  EXPECT_EQ(t.dir().read("VOCABOLO.ISI"), "");
}

TEST(AddRecord, BackingUpKeepsWhatWasTypedForAnEmptyField) {
  Scenario s;
  // Field 4 typed, field 5 Backspace to field 4, Enter on it keeps the text.
  s.type("a\rdog\rcane\rkane\rthe dog\r\x08\r\r\r\r\r\r");
  s.run();
  EXPECT_EQ(recordOf(s.dir(), 1).substr(60, 68), pad("the dog", 68));
}

TEST(AddRecord, AKeyOfBlanksIsAKey) {
  Scenario s;
  // Three blanks are stored and one is looked up; they match because a key is filled with blanks
  // to 20 characters. Only a key with nothing typed is refused.
  s.type(addKeys({"   ", "spazi"}) + getKeys(" "));
  s.run();
  EXPECT_EQ(nodeOf(s.dir(), 1).key, std::string(20, ' '));
  EXPECT_EQ(s.text(6, 30, 5), "spazi");
}

TEST(GetRecord, StepsThroughEqualKeysThenSaysThereAreNoMore) {
  struct Step {
    std::string keys;
    std::string italian;  // shown in field 2; "" when a message is expected
    std::string line23, line24;
  };
  const std::string prepared = getKeys("cat");
  // Each step replays the lookup from the start with one more Enter. "dog" was added between the
  // two "cat" entries, so the matches are not neighbouring records.
  const Step kSteps[] = {
      {prepared, "gatto", kRecordActions, "    This record is match number 1 ..."},
      {prepared + "\r", "micio", kRecordActions, "    This record is match number 2 ..."},
      {prepared + "\r\r", "", "     --- No More Records Found ---", ""},
  };
  for (const Step& step : kSteps) {
    Scenario s;
    // The call is not passed the scenario; each test that uses it places it after the scenario is
    // made and before the run.
    addEntries({{"cat", "gatto"}, {"dog", "cane"}, {"cat", "micio"}});
    s.type(step.keys);
    s.keys().wait(1.0);
    s.run();
    if (!step.italian.empty()) {
      EXPECT_EQ(s.text(6, 30, 20), pad(step.italian, 20)) << step.keys;
    }
    // Only as many columns as the expected text has are compared; the rest of the row is left
    // unchecked.
    EXPECT_EQ(s.text(23, 1, static_cast<int>(step.line23.size())), step.line23) << step.keys;
    if (!step.line24.empty()) {
      EXPECT_EQ(s.text(24, 1, static_cast<int>(step.line24.size())), step.line24) << step.keys;
    }
  }
}

TEST(GetRecord, KeysCompareExactly) {
  // The dictionary holds "Cat" and "CAT"; Backspace on the empty key is a
  // one-character key (its Enter would end the notice at once, so none follows).
  const struct {
    std::string keys;
    // Case counts, so "cat" finds neither entry, but trailing blanks do not: "Cat   " and "Cat"
    // are the same key once filled to 20.
    std::string shown;  // field 2, or "" for the not-found message
  } kLookups[] = {{getKeys("Cat"), "gatto"},
                  {getKeys("CAT"), "GATTO"},
                  {getKeys("Cat   "), "gatto"},
                  {getKeys("cat"), ""},
                  {"g\r\x08", ""}};
  for (const auto& lookup : kLookups) {
    Scenario s;
    addEntries({{"Cat", "gatto"}, {"CAT", "GATTO"}});
    s.type(lookup.keys);
    s.keys().wait(1.0);
    s.run();
    if (lookup.shown.empty()) {
      EXPECT_EQ(s.text(23, 1, 29), "     --- Record Not Found ---") << lookup.keys;
    } else {
      EXPECT_EQ(s.text(6, 30, 20), pad(lookup.shown, 20)) << lookup.keys;
    }
  }
}

TEST(GetRecord, DeleteQuestionIsAskedFurtherRightAfterAWrongAnswer) {
  Scenario s;
  addEntries({{"cat", "gatto"}});
  const std::string question = "    Are You Sure you want to DELETE (Y/N) ";
  s.type(getKeys("cat") + "d\rx\r");
  s.keys().wait(1.0);
  s.run();
  // The question fills columns 1 to 42, so the first answer stands in column 43, its Enter's blank
  // in 44, and the next answer goes in 45.
  EXPECT_EQ(s.text(23, 1, 42), question);
  EXPECT_EQ(s.text(23, 43, 2), "x ") << "the first answer, then the blank of its Enter";
  EXPECT_EQ(s.console().cursorColumn(), 45) << "the next answer is read two cells further right";

  Scenario t;
  addEntries({{"cat", "gatto"}});
  // A proper "n" gives the notice and one 1500 tone, and the entry stays counted.
  t.type(getKeys("cat") + "d\rn\r");
  t.keys().wait(1.0);
  t.run();
  EXPECT_EQ(t.text(23, 1, 23), "    --> Not Deleted <--");
  EXPECT_EQ(t.tonesOf(1500), 1);
  EXPECT_EQ(controlOf(t.dir()).activeCount, 1);
}

TEST(GetRecord, WrongAnswersToTheDeleteQuestionStopAtTheRightEdge) {
  Scenario s;
  addEntries({{"cat", "gatto"}});
  std::string wrong;
  // Answers move on two columns each time: 43, 45 and so on to 79 for the 19th. Forty are more
  // than enough to run past column 80.
  for (int i = 0; i < 40; ++i) wrong += "x\r";
  s.type(getKeys("cat") + "d\r" + wrong + "x");
  // These checks run in the middle of the script, while the last "x" still waits for its Enter.
  // The 18th answer is in column 77 and the 19th in 79; later ones all land in column 80, which
  // gives "x xx".
  s.keys().wait(1.0).act([&] {
    EXPECT_EQ(s.text(23, 77, 4), "x xx") << "the answers reach column 80 and stay there";
    EXPECT_EQ(s.console().cursorColumn(), 80);
    EXPECT_EQ(s.row(24).substr(0, 4), "    ") << "nothing spills onto the next row";
  });
  // Backspace takes away the waiting "x" so that "y" can be answered in the same column.
  s.type("\x08y\r");
  const RunEnd end = s.run();
  // If the program ended before the keys ran out, its last words are printed and the remaining
  // checks are skipped.
  ASSERT_TRUE(end.scriptEnded) << end.end.farewell;
  EXPECT_EQ(s.text(1, 62, 12), "     0 WORDS") << "Y in column 80 deletes the entry";
  EXPECT_EQ(controlOf(s.dir()).activeCount, 0);
}

TEST(ChangeRecord, SameKeyRewritesInPlace) {
  Scenario s;
  addEntries({{"cat", "gatto"}, {"dog", "cane"}});
  // The first Enter keeps the key, the one after "cagnolino" ends field 2, and seven more keep
  // fields 3 to 9.
  s.type(getKeys("dog") + "c\r" + "\rcagnolino\r\r\r\r\r\r\r\r");
  s.run();
  EXPECT_EQ(recordOf(s.dir(), 2).substr(0, 40), pad("dog", 20) + pad("cagnolino", 20));
  const Control control = controlOf(s.dir());
  // With the key unchanged, no further node is taken: still two used and two active.
  EXPECT_EQ(control.nodesUsed, 2);
  EXPECT_EQ(control.activeCount, 2);
}

TEST(ChangeRecord, EnterInEveryFieldKeepsEveryValue) {
  Scenario s;
  // Empty fields stand between filled ones, so the test also shows that Enter leaves an empty
  // field empty.
  addEntries({{"cat", "gatto", "gatto", "the cat", "", "il gatto", "", "", "end"}});
  const std::string before = recordOf(s.dir(), 1);
  s.type(getKeys("cat") + "c\r" + std::string(9, '\r'));
  s.run();
  EXPECT_EQ(recordOf(s.dir(), 1), before);
  EXPECT_EQ(s.dir().read("VOCABOLO.DAT").size(), 468u);
}

TEST(ChangeRecord, NewKeyMovesTheEntryToANewRecord) {
  Scenario s;
  std::vector<EntryTexts> entries;
  // Twelve entries in this order put "e5" in record 5 and make 13 the next new record.
  for (const char* key : {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "f0", "f1", "f2"}) {
    entries.push_back({key, std::string("it-") + key});
  }
  addEntries(entries);
  s.type(getKeys("e5") + "c\r" + "z5\r" + std::string(8, '\r') + "\x14");
  s.keys().wait(1.0);
  s.run();
  // The other fields move along with the new key: field 2 still reads "it-e5", though only Enter
  // was pressed there.
  EXPECT_EQ(recordOf(s.dir(), 13).substr(0, 40), pad("z5", 20) + pad("it-e5", 20));
  EXPECT_EQ(recordOf(s.dir(), 5), std::string(468, '\0'));
  EXPECT_EQ(nodeOf(s.dir(), 5).status, 'D');
  EXPECT_EQ(nodeOf(s.dir(), 13).key, pad("z5", 20));
  const Control control = controlOf(s.dir());
  // A changed key costs a node: 13 used less 12 active leaves the one deleted entry shown on the
  // page.
  EXPECT_EQ(control.nodesUsed, 13);
  EXPECT_EQ(control.activeCount, 12);
  EXPECT_EQ(s.text(12, 17, 38), "    12 Records active,      1 deleted.");
}

TEST(ChangeRecord, TheEntryIsFoundOnlyUnderItsNewKey) {
  for (const auto& [key, found] : {std::pair<std::string, bool>{"old", false}, {"new", true}}) {
    Scenario s;
    addEntries({{"old", "vecchio"}});
    // The key and eight more Enters finish the change, so the "g" of the lookup that follows is
    // read at the main menu.
    s.type(getKeys("old") + "c\r" + "new\r" + std::string(8, '\r') + getKeys(key));
    s.keys().wait(1.0);
    s.run();
    if (found) {
      EXPECT_EQ(s.text(6, 30, 7), "vecchio");
    } else {
      EXPECT_EQ(s.text(23, 1, 29), "     --- Record Not Found ---");
    }
  }
}

TEST(AddRecord, KeysThatTypeNothingLeaveTheEntryAndTheFilesWhole) {
  // In every field: Escape and Ctrl+T (each window closed by a key), an
  // arrow, a box-drawing code and a control code, around the typed text.
  Scenario s;
  // Typed by hand rather than with addKeys, because the stray keys have to go inside each field.
  s.type("a\r");
  const EntryTexts typed = {"key", "chiave", "kee", "one", "two", "uno", "due", "tre", "four"};
  for (const std::string& text : typed) {
    s.type("\x1b ").type("\x14 ");
    s.keys().key(extendedKey(scan::kLeft));
    // The two codes go in after the first letter, so "key" arrives as k, 0xB3, 0x01, e, y; if
    // either were taken as text, the stored field would differ.
    s.type(text.substr(0, 1) + "\xB3\x01" + text.substr(1) + "\r");
  }
  s.run();
  EXPECT_EQ(s.text(1, 62, 12), "     1 WORDS");
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const std::size_t width = i < 3 ? 20 : 68;
    // Fields 0 to 2 start at 0, 20 and 40, the rest at 60 + 68 * (i - 3); the last one, i = 8,
    // starts at 400 and ends at 468.
    const std::size_t offset = i < 3 ? 20 * i : 60 + 68 * (i - 3);
    EXPECT_EQ(recordOf(s.dir(), 1).substr(offset, width), pad(typed[i], width)) << i;
  }
  // The field checks see one record only; this one reads the dictionary's files back from disk and
  // checks them as a set.
  const CheckResult check = checkDictionary(readDictionaryFiles(s.dir().path()));
  EXPECT_TRUE(check.whole()) << describe(check);
  EXPECT_FALSE(s.dir().exists("$$$$$$$$.$$$"));
}

}  // namespace
}  // namespace vocabolo::testing
