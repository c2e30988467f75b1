/*
 * Builds the quoted string in one pass, byte by byte, so an escape it has written is never escaped
 * again.
 */
#include "wordlists/json_text.h"

#include <cstdio>

namespace vocabolo {

std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; the cast keeps them out of
        // this branch.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          json += escaped;
        } else {
          json += c;
        }
    }
  }
  return json + "\"";
}

}  // namespace vocabolo
