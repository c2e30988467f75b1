// The screen-image file: its bytes on their own, and the round trip through
// the console's save and load.
#include "console/screen_image_file.h"

#include <gtest/gtest.h>

#include "platform/run_time_error.h"
#include "tests/support/console_fixture.h"

namespace vocabolo::testing {
namespace {

// Decodes the bytes just to learn whether they are refused; the picture itself is dropped. 0 means
// that decoding threw nothing.
int errorCodeOf(std::string_view file) {
  try {
    decodeScreenImage(file);
  } catch (const RunTimeError& error) {
    return error.code();
  }
  return 0;
}

TEST(ScreenImageFileTest, HeaderIsSignatureThenSegmentOffsetLengthLittleEndian) {
  // The literal is split after \x1e because the B would otherwise be read as another digit of the
  // escape.
  std::string file = encodeScreenImage({0xB800, 1440,
                                        std::string("A\x1e"
                                                    "B\x1e",
                                                    4)});
  // After the signature FD come three words, low byte first: B800 as 00 B8, 1440 = 0x05A0 as A0
  // 05, and the length 4 as 04 00. The count of 11 is needed because the header holds zero bytes,
  // which would end a plain C string.
  EXPECT_EQ(file, std::string("\xfd\x00\xb8\xa0\x05\x04\x00"
                              "A\x1e"
                              "B\x1e",
                              11));
  ScreenImage back = decodeScreenImage(file);
  EXPECT_EQ(back.segment, 0xB800);
  EXPECT_EQ(back.offset, 1440);
  EXPECT_EQ(back.bytes, std::string("A\x1e"
                                    "B\x1e",
                                    4));
}

TEST(ScreenImageFileTest, BrokenFilesAreRefused) {
  struct Case {
    const char* name;
    std::string file;
    int code;
  };
  // The length in the header decides: three bytes promised and two there is an error, one promised
  // and two there is accepted. The text file is longer than a header, so its first byte is what
  // gets it refused.
  const Case kCases[] = {
      {"empty", "", err::kInputPastEnd},
      {"header cut short", std::string("\xfd\x00\xb8\x00", 4), err::kInputPastEnd},
      {"stretch cut short",
       std::string("\xfd\x00\xb8\x00\x00\x03\x00"
                   "ab",
                   9),
       err::kInputPastEnd},
      {"wrong signature", std::string("\xfe\x00\xb8\x00\x00\x00\x00", 7), err::kBadFileMode},
      {"text file", "hello, world", err::kBadFileMode},
      {"extra bytes after the stretch",
       std::string("\xfd\x00\xb8\x00\x00\x01\x00"
                   "ab",
                   9),
       0},
      {"empty stretch", std::string("\xfd\x00\xb0\x00\x00\x00\x00", 7), 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(errorCodeOf(c.file), c.code) << c.name;
}

using ScreenImageTest = ConsoleTest;

TEST_F(ScreenImageTest, ASavedStretchComesBackAtAnExplicitOffsetOrItsOwnPlace) {
  console.setColor(14, 1);
  console.locate(10, 1);
  console.writeText("row ten");
  console.locate(11, 80);
  console.writeText("!");
  // 1440 is 9 rows of 160 bytes, the start of row 10, and 320 bytes are two rows. The exclamation
  // mark in row 11, column 80 is the last cell of the stretch.
  console.saveScreenImage("$$$$$$$$.$$$", 1440, 320);  // rows 10 and 11
  EXPECT_EQ(dir.read("$$$$$$$$.$$$").substr(0, 7), std::string("\xfd\x00\xb8\xa0\x05\x40\x01", 7));
  EXPECT_EQ(dir.read("$$$$$$$$.$$$").size(), 7u + 320u);
  const std::string saved = console.screen().dump();

  // Back where it came from, over a changed screen.
  console.setColor(7, 0);
  console.clearScreen();
  console.loadScreenImage("$$$$$$$$.$$$", 1440);
  EXPECT_EQ(console.screen().dump(), saved);
  // The dump compares characters, so the colours need a look of their own: yellow 14 on blue 1 is
  // 0x1E. Row 12 lies outside the stretch and keeps the colours of the clearing.
  EXPECT_EQ(attr(10, 1), 0x1E);
  EXPECT_EQ(attr(12, 1), 0x07);

  // At another offset: the stored place is ignored.
  console.clearScreen();
  // Offset 0 moves the two saved rows from 10 and 11 to 1 and 2.
  console.loadScreenImage("$$$$$$$$.$$$", 0);
  EXPECT_EQ(cells(1, 1, 7), "row ten");
  EXPECT_EQ(cells(2, 80, 80), "!");
  EXPECT_EQ(cells(10, 1, 7), "       ");

  // Without an offset: at the place the file names.
  console.clearScreen();
  console.loadScreenImage("$$$$$$$$.$$$");
  EXPECT_EQ(cells(10, 1, 7), "row ten");
  EXPECT_EQ(cells(1, 1, 7), "       ");
}

TEST_F(ScreenImageTest, BytesPastTheScreenAreDroppedAndTheMonochromeSegmentIsKept) {
  // A title screen that runs past the last cell.
  std::string stretch;
  // Characters stand at even places and colours at odd ones, so 200 bytes make 100 cells.
  for (int i = 0; i < 200; ++i) stretch += (i % 2 == 0) ? 'T' : '\x4f';
  // 3920 is 24 * 160 + 80, which is row 25, column 41. Forty cells, or 80 bytes, fit before the
  // end at 4000; the other 120 bytes must not wrap round or spill over.
  dir.write("USR.SCR", encodeScreenImage({0xB000, 3920, stretch}));
  console.loadScreenImage("USR.SCR");
  EXPECT_EQ(cells(25, 41, 80), std::string(40, 'T'));
  EXPECT_EQ(attr(25, 80), 0x4F);
  EXPECT_EQ(cells(24, 80, 80), " ");

  // The last cell starts at 3998, so two of the four bytes lie past the screen. They are saved as
  // zeros and the file still has the length that was asked for.
  console.saveScreenImage("MONO.SCR", 3998, 4, kMonochromeSegment);
  EXPECT_EQ(dir.read("MONO.SCR"), std::string("\xfd\x00\xb0\x9e\x0f\x04\x00"
                                              "T\x4f\x00\x00",
                                              11));
}

TEST_F(ScreenImageTest, MissingAndForeignFilesFail) {
  try {
    console.loadScreenImage("USR.SCR");
    FAIL() << "a missing file loaded";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), err::kFileNotFound);
  }
  // The file is written after the first load, which depends on its absence.
  dir.write("USR.SCR", "not a picture");
  EXPECT_THROW(console.loadScreenImage("USR.SCR"), RunTimeError);
}

}  // namespace
}  // namespace vocabolo::testing
