#include "wordlists/entry_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/cp437.h"
#include "platform/text_trim.h"
#include "platform/unicode_nfc.h"
#include "platform/utf8.h"

namespace vocabolo {

namespace {

std::string codePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

bool isControl(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// The text as it stands, converted; false (with `what`) at its first
// character that cannot be held.
bool converted(std::string_view text, std::string& out, std::string& what, std::size_t& standIns) {
  // No character takes fewer bytes than its code, or than its stand-in, so
  // the text's length is room enough; it is written through a pointer and
  // cut to what it holds.
  out.resize(text.size());
  char* put = out.data();
  for (std::size_t at = 0; at < text.size();) {
    // Most of a word list is printable ASCII, which is itself in code page 437.
    if (text[at] >= 0x20 && text[at] < 0x7F) {
      *put++ = text[at++];
      continue;
    }
    const Utf8Character next = decodeUtf8At(text, at);
    if (!next.valid) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[at]));
      what = "bad UTF-8 (the byte " + std::string(byte) + " at byte " + std::to_string(at + 1) +
             " of the cell)";
      return false;
    }
    const char32_t c = next.character;
    if (c == '\n' || c == '\r') {
      what = "a line end inside the cell";
      return false;
    }
    if (isControl(c)) {
      what = "a control character (" + codePoint(c) + ") inside the cell";
      return false;
    }
    const std::string_view held = cp437TextOf(c);
    if (held.empty()) {
      what = "the character \"" + std::string(text.substr(at, next.length)) + "\" (" +
             codePoint(c) + ") has no place in code page 437";
      return false;
    }
    put = std::copy(held.begin(), held.end(), put);
    if (held.size() > 1) ++standIns;
    at += next.length;
  }
  out.resize(
      withoutTrailingBlanks({out.data(), static_cast<std::size_t>(put - out.data())}).size());
  return true;
}

// The text with its accents written apart composed ("citta" and U+0300:
// "città"), when it holds a combining mark and is UTF-8 throughout; else
// nothing, and its fault is found where it stands.
std::optional<std::string> composedText(std::string_view text) {
  bool marks = false;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character next = decodeUtf8At(text, at);
    if (!next.valid) return std::nullopt;
    marks = marks || isCombiningMark(next.character);
    at += next.length;
  }
  if (!marks) return std::nullopt;
  return composedNfc(text);
}

}  // namespace

bool entryTextOf(std::string_view text, std::string& out, std::string& what,
                 std::size_t& standIns) {
  std::size_t written = 0;
  if (converted(text, out, what, written)) {
    standIns += written;
    return true;
  }
  // Rare: a text that the code page holds only once composed.
  const std::optional<std::string> composed = composedText(text);
  if (!composed) return false;
  written = 0;
  if (!converted(*composed, out, what, written)) return false;
  standIns += written;
  return true;
}

}  // namespace vocabolo
