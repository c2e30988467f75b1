// The colours of the program's screens, named for what they show, so that a
// screen says what it draws (setColor(kFilingScreen)) and every screen that
// shows the same thing shows it alike. Colours are numbers of the 16-colour
// text palette: a foreground 0-15, plus kBlink to blink, on a background 0-7.
#pragma once

#include <optional>

namespace vocabolo {

namespace color {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kRed = 4;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightGreen = 10;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;
// Added to a foreground, it blinks.
inline constexpr int kBlink = 16;
}  // namespace color

// A foreground on a background, and the border where a screen sets it.
struct ColorPair {
  int foreground;
  int background;
  std::optional<int> border = std::nullopt;
};

// The filing program's screens, with their prompts and messages.
inline constexpr ColorPair kFilingScreen{color::kYellow, color::kBlue};
// An input field's box and what is typed or shown in it; the help windows
// and the report's error handler leave these colours behind them.
inline constexpr ColorPair kInputField{color::kYellow, color::kBlack};
// An entry's fields on the entry screen, as they are typed and shown: the
// Italian ones (the word and its two phrases) apart.
inline constexpr ColorPair kEntryField{color::kBrightWhite, color::kBlack};
inline constexpr ColorPair kItalianField{color::kLightGreen, color::kBlack};
// A failure told on the prompt line by an error handler.
inline constexpr ColorPair kErrorMessage{color::kYellow, color::kRed};

// A help window's text, and the report's window's frame.
inline constexpr ColorPair kHelpText{color::kYellow, color::kBlue};
// The filing window's frame, and the line that asks for a key.
inline constexpr ColorPair kHelpFrame{color::kBrightWhite, color::kBlue};

// The report's screen, with its prompts and its menu.
inline constexpr ColorPair kReportScreen{color::kYellow, color::kRed};
// The instructions in the middle of the report's screen.
inline constexpr ColorPair kReportInstructions{color::kBrightWhite, color::kRed};

// The quiz screen's texts and its menu.
inline constexpr ColorPair kQuizScreen{color::kBrightWhite, color::kRed};
// The quiz's counts and the answer it shows.
inline constexpr ColorPair kQuizValue{color::kYellow, color::kRed};
// A notice of the quiz that stands out: the file being scanned, a right
// answer; and in the question box, a word that is not listed.
inline constexpr ColorPair kQuizNotice{color::kYellow + color::kBlink, color::kRed};
inline constexpr ColorPair kQuizBoxNotice{color::kYellow + color::kBlink, color::kBlack};

// The terminal's own colours and a black border, left behind at the end.
inline constexpr ColorPair kPlainScreen{color::kLightGrey, color::kBlack, color::kBlack};

}  // namespace vocabolo
