/*
 * Turns Unicode characters into UTF-8 bytes and back. Decoding rests on step, which takes one byte
 * and keeps the bits so far, the bytes still to come and the range the next byte must lie in. take
 * turns its outcomes into characters; decodeUtf8 feeds take a whole text and then needs finish for
 * a cut-off end, while decodeUtf8At drives step itself so that it can report lengths.
 */
#include "platform/utf8.h"

namespace vocabolo {

// U+00E0 takes the two-byte branch: 0xE0 >> 6 is 3, giving C3, and the low six bits, 0x20, give
// A0.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void Utf8Decoder::reset() {
  needed_ = 0;
  lowest_ = 0x80;
  highest_ = 0xBF;
}

Utf8Decoder::Step Utf8Decoder::step(std::uint8_t byte) {
  if (needed_ > 0) {
    if (!continues(byte)) {
      // Back between characters, so that the caller can offer the same byte again as a possible
      // first byte.
      reset();
      return Step::InvalidBefore;
    }
    // The narrowed range holds for the second byte alone; later ones may be anything from 80 to
    // BF.
    lowest_ = 0x80;
    highest_ = 0xBF;
    // E2 82 AC: 0x2, then 0x82, then 0x20AC.
    character_ = character_ << 6 | (byte & 0x3Fu);
    return --needed_ == 0 ? Step::Character : Step::Unfinished;
  }
  if (byte < 0x80) {
    character_ = byte;
    return Step::Character;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    needed_ = 1;
    character_ = byte & 0x1Fu;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    needed_ = 2;
    character_ = byte & 0x0Fu;
    if (byte == 0xE0) lowest_ = 0xA0;   // below: an overlong form
    if (byte == 0xED) highest_ = 0x9F;  // above: a surrogate
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    needed_ = 3;
    character_ = byte & 0x07u;
    if (byte == 0xF0) lowest_ = 0x90;   // below: an overlong form
    if (byte == 0xF4) highest_ = 0x8F;  // above: past U+10FFFF
  } else {
    // A continuation byte alone, C0 and C1 (which only overlong forms begin
    // with), or F5 to FF (which no character begins with).
    return Step::Invalid;
  }
  return Step::Unfinished;
}

void Utf8Decoder::take(std::uint8_t byte, std::u32string& out) {
  switch (step(byte)) {
    case Step::Unfinished:
      return;
    case Step::Character:
      out += character_;
      return;
    case Step::Invalid:
      out += kReplacementCharacter;
      return;
    case Step::InvalidBefore:
      out += kReplacementCharacter;
      take(byte, out);  // once: the decoder is between characters now
      return;
  }
}

void Utf8Decoder::finish(std::u32string& out) {
  if (needed_ > 0) out += kReplacementCharacter;
  reset();
}

Utf8Character decodeUtf8At(std::string_view text, std::size_t at) {
  Utf8Decoder decoder;
  for (std::size_t i = at; i < text.size(); ++i) {
    switch (decoder.step(static_cast<std::uint8_t>(text[i]))) {
      case Utf8Decoder::Step::Unfinished:
        continue;
      case Utf8Decoder::Step::Character:
        return {decoder.character(), i - at + 1, true};
      case Utf8Decoder::Step::Invalid:
        // Only a byte met between characters gives Invalid, so this length is 1.
        return {kReplacementCharacter, i - at + 1, false};
      case Utf8Decoder::Step::InvalidBefore:
        // The byte at i is left out, as it may start the next character; at least one byte came
        // before it.
        return {kReplacementCharacter, i - at, false};
    }
  }
  // Cut off by the end of the text.
  return {kReplacementCharacter, text.size() - at, false};
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  Utf8Decoder decoder;
  for (char byte : text) decoder.take(static_cast<std::uint8_t>(byte), out);
  decoder.finish(out);
  return out;
}

}  // namespace vocabolo
