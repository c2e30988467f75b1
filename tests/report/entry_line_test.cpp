// The printed line of an entry composed as one text: where it can be, the
// printer gets the bytes that the pieces printed one by one give; where a
// line end among the fields, a tab back or the printer's width would move
// the column otherwise, the line is not composed, in that line alone.
#include "report/entry_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "console/printer.h"
#include "console/script_console.h"

namespace vocabolo::testing {
namespace {

using Fields = std::array<std::string_view, EntryLine::kFields>;

constexpr int kWidth = 40;
const std::array<EntryLine::Place, EntryLine::kFields> kPlaces = {
    {{3, " "}, {12, " "}, {22, "  "}}};

class EntryLineTest : public ::testing::Test {
 protected:
  // What the printer gets for the fields printed one by one from `start`.
  std::string piecesPrinted(int start, const Fields& fields) {
    printer.clear();
    printing.print(std::string(static_cast<std::size_t>(start - 1), '.'));
    for (std::size_t i = 0; i < EntryLine::kFields; ++i) {
      printing.tabTo(kPlaces[i].column);
      printing.print(fields[i]);
      printing.print(kPlaces[i].after);
    }
    printing.printLine();
    printing.flush();
    return printer.bytes();
  }
  // What the printer gets for the composed line printed from `start`.
  std::string linePrinted(int start, std::string_view composed) {
    printer.clear();
    printing.print(std::string(static_cast<std::size_t>(start - 1), '.'));
    printing.print(composed);
    printing.flush();
    return printer.bytes();
  }

  MemoryPrinter printer;  // what reached the printer
  Printer printing{printer};
  EntryLine line{kPlaces, kWidth};
};

TEST_F(EntryLineTest, IsComposedWhereItPrintsAsThePiecesDo) {
  printing.setWidth(kWidth);
  struct Case {
    const char* what;
    int start;
    Fields fields;
    bool composed;
  };
  // One after another on one object, so that a line laid out for the one
  // before serves where it may, and no other.
  const Case kCases[] = {
      {"fields of 5", 1, {"apple", "mela.", "ap-l"}, true},
      {"the same widths again", 1, {"grape", "uva..", "grap"}, true},
      {"other widths", 1, {"fig", "fico", "fig"}, true},
      {"a carriage return in a field", 1, {"fi\rg", "fico", "fig"}, false},
      {"a line feed in the last field", 1, {"fig", "fico", "f\ng"}, false},
      {"after them, the same widths as before", 1, {"pea", "pisello", "pea"}, true},
      {"begun further on", 2, {"pea", "pisello", "pea"}, true},
      {"begun past the first column", 5, {"pea", "pisello", "pea"}, false},
      {"a field that runs past the next column", 1, {"watermelons", "x", "y"}, false},
      {"wider than the printer", 1, {"a", "b", "ccccccccccccccccc"}, false},
      {"one short of the width", 1, {"a", "b", "cccccccccccccccc"}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string_view composed = line.compose(c.start, c.fields);
    EXPECT_EQ(!composed.empty(), c.composed);
    if (!composed.empty()) {
      EXPECT_EQ(linePrinted(c.start, composed), piecesPrinted(c.start, c.fields));
    }
  }
}

}  // namespace
}  // namespace vocabolo::testing
