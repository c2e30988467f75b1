// Texts without the blanks around them, by what the blanks are there for.
// A rule that means something else keeps its own form: the sort job's
// numbers stand between blanks only (zsort/sort_job.cpp), and Anki's names
// between the Unicode white space of Rust's trim (wordlists/anki_export.cpp).
#pragma once

#include <string_view>

namespace vocabolo {

// A name or a value that a person wrote (a word list's header line, a
// column heading), without the blanks and tabs before and after it.
constexpr std::string_view trimBlanksAndTabs(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A field's text without the blanks that pad it to its width.
constexpr std::string_view withoutTrailingBlanks(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// What shows of a screen row or a record's field without the blanks at its
// end, a zero byte counted as one: it draws as a blank, and a cell never
// written and a record never filled hold zeros.
constexpr std::string_view withoutTrailingBlankCells(std::string_view text) {
  // Byte by byte: a search for either of two bytes would look each one up.
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

}  // namespace vocabolo
