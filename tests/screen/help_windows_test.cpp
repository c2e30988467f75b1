/*
 * Checks the filing and report help windows cell by cell on a scripted console: where each window
 * stands, what it says, and that the screen, the cursor and the save file are as expected once it
 * is gone. Most tests look at a window twice over. First the window is opened with no key to close
 * it, so that the end of the script freezes it for inspection, then it may be opened again with a
 * key waiting so that it closes by itself. The last test swaps in a file system that fails on a
 * chosen change and a handler that ends the program.
 */
#include "screen/help_windows.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp437.h"
#include "tests/support/console_fixture.h"
#include "tests/support/faulty_file_system.h"

namespace vocabolo {
namespace {

class HelpWindowsTest : public testing::ConsoleTest {
 protected:
  HelpWindowsTest() : help_(console, files, trap_) {
    // A screen with something in every cell, so that putting it back shows.
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        // Letter and attribute both depend on row and column, so a cell put back one place off
        // differs from what was there. Row 10, column 15 gives 25, the letter z, with attribute
        // 45.
        console.screen().put(row, column, static_cast<std::uint8_t>('a' + (row + column) % 26),
                             static_cast<std::uint8_t>(row * 3 + column));
      }
    }
  }

  // The screen while a window stands (the keys run out before it closes);
  // the screen is then set back by hand for the next window.
  template <class Show>
  Screen whileShown(Show show) {
    const Screen before = console.screen();
    const int row = console.cursorRow();
    const int column = console.cursorColumn();
    Screen seen;
    script.wait(0.5);
    try {
      // With no key left, the window's wait for one throws ScriptEnded. Were show() to return
      // instead, seen would stay a default Screen and the comparisons would run against that.
      show();
    } catch (const ScriptEnded&) {
      seen = console.screen();
    }
    // The abandoned window never ran its own closing steps. Only the cells and the cursor position
    // are put back here; the save file stays on disk.
    console.screen() = before;
    console.locate(row, column);
    return seen;
  }

  static std::string cells(const Screen& screen, int row, int column, int length) {
    // The cut is made on the code page 437 text, one byte to a cell, and only then converted.
    // Cutting the UTF-8 text would split the box characters, which take three bytes each.
    return cp437ToUtf8(screen.rowText(row).substr(static_cast<std::size_t>(column - 1),
                                                  static_cast<std::size_t>(length)));
  }

  // Must stay above help_: members are built in the order of declaration, and help_ is given trap_
  // in its constructor.
  Trap trap_;
  HelpWindows help_;
};

TEST_F(HelpWindowsTest, FilingPageStandsOnRowsTenToFifteenAndTheScreenComesBack) {
  const Screen before = console.screen();
  // Set before the first showing, so that whileShown puts the cursor back here and the checks
  // after the second showing can expect 23, 73.
  console.locate(23, 73);
  const Screen seen = whileShown([&] { help_.showHelp(100); });
  std::string top = "▌";
  for (int i = 0; i < 52; ++i) top += "▀";
  // One left edge, 52 upper cells and one right edge make the 54 cells of columns 15 to 68.
  EXPECT_EQ(cells(seen, 10, 15, 54), top + "▐");
  EXPECT_EQ(cells(seen, 11, 17, 46), "Add - Create a record and add to the data file");
  EXPECT_EQ(cells(seen, 13, 17, 47), "Search - Search by field, record or all records");
  EXPECT_EQ(cells(seen, 14, 17, 51), "         (press any key to continue...)            ");
  EXPECT_EQ(seen.attribute(11, 17), attributeOf(14, 1));
  EXPECT_EQ(seen.attribute(14, 17), attributeOf(15, 1));
  EXPECT_EQ(cells(seen, 9, 15, 3), cells(before, 9, 15, 3));
  EXPECT_EQ(cells(seen, 16, 15, 3), cells(before, 16, 15, 3));
  EXPECT_TRUE(files.exists(kScreenSaveFile));  // while the window stands

  script.type(" ");
  help_.showHelp(100);  // shown again, closed by the key this time
  EXPECT_EQ(console.screen().memory(), before.memory());
  EXPECT_FALSE(files.exists(kScreenSaveFile));
  EXPECT_EQ(console.cursorRow(), 23);
  EXPECT_EQ(console.cursorColumn(), 73);
  EXPECT_TRUE(console.cursorVisible());
  EXPECT_EQ(console.currentAttribute(), attributeOf(14, 0));
}

TEST_F(HelpWindowsTest, ALinkPlantedAsTheSaveFileIsReplacedNotWrittenThrough) {
  dir.write("precious", "keep me");
  std::filesystem::create_symlink(dir.path() / "precious", kScreenSaveFile);
  const Screen before = console.screen();
  // One key for each window: x closes the filing window, y the report window.
  script.type("xy");
  help_.showHelp(100);
  int context = 100;
  help_.showReportHelp(context);
  EXPECT_EQ(dir.read("precious"), "keep me");
  // symlink_status looks at the link itself, so a link left behind would be seen even if its
  // target were gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(kScreenSaveFile)));
  EXPECT_TRUE(console.screen().memory() == before.memory()) << "the screen came back";
}

TEST_F(HelpWindowsTest, ContextWithoutPageShowsTheDefaultPage) {
  const Screen seen = whileShown([&] { help_.showHelp(4); });
  EXPECT_EQ(cells(seen, 11, 17, 3), "   ");
  EXPECT_EQ(cells(seen, 12, 17, 36), "             No help available here.");
}

TEST_F(HelpWindowsTest, TechnicalPageShowsTheCountsOfTheMoment) {
  // The 3 deleted records expected below are 128 less the 125 active.
  help_.setTechnicalInfoSource([] { return TechnicalInfo{"VOCABOLO", 125, 128, 9, 468}; });
  const Screen seen = whileShown([&] { help_.showTechnicalInfo(); });
  EXPECT_EQ(cells(seen, 11, 17, 50), "Technical Information On VOCABOLO:                ");
  EXPECT_EQ(cells(seen, 12, 17, 50), "   125 Records active,      3 deleted.            ");
  EXPECT_EQ(cells(seen, 13, 17, 50), " 9 fields occupy   468 bytes each.                ");
}

TEST_F(HelpWindowsTest, ReportWindowSizes) {
  struct Case {
    int context;
    int top, bottom;  // the window's first and last rows
    std::string title;
    // The context is passed by reference and may be changed: 5 has no page and comes back as 1, so
    // the second showing of that case asks for context 1.
    int contextAfter;
  };
  const Case kCases[] = {
      {2, 7, 15, "G/S/E", 2},
      {12, 10, 13, "Another Copy?", 12},
      {5, 9, 13, "NO HELP FOUND", 1},
  };
  for (const Case& c : kCases) {
    const Screen before = console.screen();
    int context = c.context;
    const Screen seen = whileShown([&] { help_.showReportHelp(context); });
    EXPECT_EQ(cells(seen, c.top, 13, 3 + static_cast<int>(c.title.size())), "╔[" + c.title + "]")
        << c.context;
    EXPECT_EQ(cells(seen, c.bottom, 13, 1), "╚") << c.context;
    EXPECT_EQ(cells(seen, c.bottom, 68, 1), "╝") << c.context;
    EXPECT_EQ(cells(seen, c.bottom - 1, 14, 54),
              "           (press any key to continue...)             ")
        << c.context;
    EXPECT_EQ(cells(seen, c.top - 1, 13, 56), cells(before, c.top - 1, 13, 56)) << c.context;
    EXPECT_EQ(cells(seen, c.bottom + 1, 13, 56), cells(before, c.bottom + 1, 13, 56)) << c.context;
    // The window was still standing when the script ran out, so the change is made before the key
    // is read, not on closing.
    EXPECT_EQ(context, c.contextAfter);
    script.type(" ");
    help_.showReportHelp(context);
    EXPECT_EQ(console.screen().memory(), before.memory()) << c.context;
  }
}

TEST_F(HelpWindowsTest, ReportTitleRuleFillsTheTopRow) {
  int context = 8;
  const Screen seen = whileShown([&] { help_.showReportHelp(context); });
  std::string rule;
  // The row is 56 cells wide: two corners, 17 for the bracketed title and 37 for the rule.
  for (int i = 0; i < 37; ++i) rule += "═";
  // Five lines: the window stands on rows 8 to 15.
  EXPECT_EQ(cells(seen, 8, 13, 56), "╔[Selecting Field]" + rule + "╗");
  EXPECT_EQ(cells(seen, 9, 13, 56), "║ You are selecting the field to search in. Press      ║");
}

// The error handler of a full disk: the program ends.
class EndingHandler : public ErrorHandler {
 public:
  // Throws rather than returning an Outcome, so control leaves the window's code through the
  // exception and any tidying up must happen on that way out.
  Outcome handle(const RunTimeError& error, int) override { throw ProgramEnd{74, error.what()}; }
};

// A full disk as a window saves the screen ends the program, and the screen
// file goes with it, whether it was still to be made or made empty.
TEST_F(HelpWindowsTest, AFullDiskAsTheWindowOpensLeavesNoScreenFile) {
  struct Case {
    const char* name;
    int failingChange;  // 1 the file's creation, 2 its write
    bool report;
  };
  const Case kCases[] = {
      {"filing window, file not made", 1, false},
      {"filing window, file made empty", 2, false},
      {"report window, file not made", 1, true},
      {"report window, file made empty", 2, true},
  };
  for (const Case& c : kCases) {
    testing::FaultyFileSystem faulty(files);
    TextConsole faultyConsole(script, faulty, script);
    Trap trap;
    EndingHandler ending;
    trap.install(ending);
    HelpWindows help(faultyConsole, faulty, trap);
    // Set after the console and the windows are built, right before the showing whose changes are
    // to be counted.
    faulty.failChange(c.failingChange);
    // Lets the window close if the failure never comes, so that the case fails for want of
    // ProgramEnd and not through ScriptEnded.
    script.type(" ");
    int context = 2;
    EXPECT_THROW(c.report ? help.showReportHelp(context) : help.showHelp(100), ProgramEnd)
        << c.name;
    EXPECT_TRUE(faulty.failed()) << c.name;
    EXPECT_FALSE(files.exists(kScreenSaveFile)) << c.name;
    // The script is shared by all cases. The key typed above is unread when the save fails, and
    // would otherwise be waiting for the next case.
    while (!faultyConsole.inkey().empty()) {
    }
  }
}

}  // namespace
}  // namespace vocabolo
