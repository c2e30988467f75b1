/*
 * Replays a print job's character stream as the moves of a print head and collects the struck
 * characters by sheet. layOutOnSheets decodes the stream and feeds one Paper in stream order,
 * since line_ and column_ carry over from one character to the next. The sheets are moved out
 * once, at the end.
 */
#include "console/printed_sheets.h"

#include <cstddef>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace vocabolo {

namespace {

constexpr char32_t kCarriageReturn = U'\r';
constexpr char32_t kLineFeed = U'\n';
constexpr char32_t kFormFeed = U'\f';

// The head and the paper under it.
class Paper {
 public:
  void take(char32_t character) {
    if (character == kCarriageReturn) {
      column_ = 0;
    } else if (character == kLineFeed) {
      ++line_;
    } else if (character == kFormFeed) {
      line_ = (line_ / kSheetLines + 1) * kSheetLines;
      column_ = 0;
    } else if (character >= U' ' && character != U'\x7f') {
      // The wrap waits for the next printable character, so 80 characters followed by CR LF leave
      // no empty line behind them.
      if (column_ == kSheetColumns) {
        column_ = 0;
        ++line_;
      }
      strike(character);
      ++column_;
    }
  }

  std::vector<PrintedSheet> sheets() && {
    if (sheets_.empty()) sheets_.emplace_back();
    return std::move(sheets_);
  }

 private:
  void strike(char32_t character) {
    const auto sheet = static_cast<std::size_t>(line_ / kSheetLines);
    if (sheets_.size() <= sheet) sheets_.resize(sheet + 1);
    std::u32string& line = sheets_[sheet].lines[static_cast<std::size_t>(line_ % kSheetLines)];
    const auto at = static_cast<std::size_t>(column_);
    if (line.size() <= at) line.resize(at + 1, U' ');
    if (character != U' ') line[at] = character;
  }

  long line_ = 0;  // from the top of form of the job's first sheet
  int column_ = 0;
  std::vector<PrintedSheet> sheets_;
};

}  // namespace

std::vector<PrintedSheet> layOutOnSheets(std::string_view stream, PrinterCharset charset) {
  Paper paper;
  if (charset == PrinterCharset::Cp437) {
    for (const char byte : stream) {
      const auto code = static_cast<std::uint8_t>(byte);
      paper.take(code < 0x80 ? char32_t{code} : cp437ToUnicode(code));
    }
  } else {
    Utf8Decoder decoder;
    std::u32string characters;
    for (const char byte : stream) {
      decoder.take(static_cast<std::uint8_t>(byte), characters);
      for (const char32_t character : characters) paper.take(character);
      // Emptied after each byte, or earlier characters would be struck again.
      characters.clear();
    }
    decoder.finish(characters);
    for (const char32_t character : characters) paper.take(character);
  }
  return std::move(paper).sheets();
}

}  // namespace vocabolo
