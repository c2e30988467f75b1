// The capitals À È Ì Ò Ù, which code page 437 lacks, come into the
// dictionary from a list as Italians write them without the key: A' E' I'
// O' U', two characters of the field each; the summary counts them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/wordlists/word_list_fixture.h"

namespace vocabolo::testing {
namespace {

struct Capitals {
  const char* name;
  std::string cell;      // the Italian cell of the list
  std::string stored;    // the Italian word as exported again
  std::size_t standIns;  // how many the summary counts
};

void PrintTo(const Capitals& c, std::ostream* out) {
  *out << c.name;
}

const Capitals kCapitals[] = {
    {"AtTheStart", "È vero", "E' vero", 1},
    {"AtTheEnd", "CITTÀ", "CITTA'", 1},
    {"EachOfThem", "À È Ì Ò Ù", "A' E' I' O' U'", 5},
    {"SmallOnesAndCapitalEAcuteAreInTheCodePage", "è é à PERCHÉ", "è é à PERCHÉ", 0},
    {"TwoCharactersOfTheField", "ÈÈÈÈÈÈÈÈÈÈ", "E'E'E'E'E'E'E'E'E'E'", 10},
    {"WrittenApart", "E\u0300 vero, citta\u0300", "E' vero, città", 1},
};

class CapitalsImported : public ::testing::TestWithParam<Capitals> {};

TEST_P(CapitalsImported, AreWrittenAsTheVowelAndAnApostrophe) {
  const Capitals& c = GetParam();
  TempDir dir;
  const ProgramRun run = importList("word\t" + c.cell + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected = "Added 1 entry.\n";
  if (c.standIns > 0) {
    expected += "The list's capitals À È Ì Ò Ù (" + std::to_string(c.standIns) +
                ") are written as A' E' I' O' U': code page 437 has none of them.\n";
  }
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(exportedRows(), std::vector<std::string>{"word|" + c.stored});
}

INSTANTIATE_TEST_SUITE_P(WordLists, CapitalsImported, ::testing::ValuesIn(kCapitals),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CapitalsImported, ADryRunSaysSoAndAFieldTheyOverfillIsRefused) {
  TempDir dir;
  ImportOptions options;
  options.dryRun = true;
  EXPECT_EQ(importList("is\tÈ\nwas\tERA\n", options).out,
            "Would add 2 entries. Nothing was written (dry run).\n"
            "The list's capitals À È Ì Ò Ù (1) would be written as A' E' I' O' U': code page 437 "
            "has none of them.\n");
  const ProgramRun full = importList("word\tÈÈÈÈÈÈÈÈÈÈÈ\nother\tÓ\n");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err,
            "words.txt:1: column Italian: 22 characters, more than the 20 of the field: the "
            "capitals À È Ì Ò Ù count two each, written as A' E' I' O' U' (11 here)\n"
            "words.txt:2: column Italian: the character \"Ó\" (U+00D3) has no place in code page "
            "437\n"
            "vocabolo-import: 2 faults in words.txt; nothing was added.\n");
}

}  // namespace
}  // namespace vocabolo::testing
