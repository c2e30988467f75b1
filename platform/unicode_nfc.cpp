/*
 * Wraps utf8proc: the byte-string routine does the composing, and the overload for decoded
 * characters encodes them to UTF-8, passes them through it and decodes the result.
 */
#include "platform/unicode_nfc.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "platform/utf8.h"

namespace vocabolo {

bool isCombiningMark(char32_t character) {
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(character))->combining_class != 0;
}

std::optional<std::string> composedNfc(std::string_view text) {
  utf8proc_uint8_t* composed = nullptr;
  // The length is given because UTF8PROC_NULLTERM is not set: a zero byte inside the text is
  // content and does not end it.
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &composed,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // utf8proc hands over memory of malloc's, to be freed so.
  struct Free {
    void operator()(utf8proc_uint8_t* bytes) const { std::free(bytes); }
  };
  const std::unique_ptr<utf8proc_uint8_t, Free> owned(composed);
  // A negative length is utf8proc's error code, as for bytes that are not UTF-8, and there is then
  // no text to read.
  if (length < 0) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
}

std::u32string composedNfc(std::u32string_view text) {
  std::string bytes;
  for (const char32_t character : text) appendUtf8(bytes, character);
  // Characters from the decoder are always UTF-8 again.
  return decodeUtf8(composedNfc(bytes).value_or(bytes));
}

}  // namespace vocabolo
