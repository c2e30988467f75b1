/*
 * Turns UTF-16 bytes into UTF-8 as the caller asks for them. The first read takes up to two bytes
 * to settle the byte order; after a mark, reads call decodeMore until out_ covers the request or
 * the source ends. What a piece boundary splits waits in in_ (an odd byte) or high_ (half a pair).
 */
#include "wordlists/utf16_list.h"

#include <algorithm>
#include <cstring>

#include "platform/utf8.h"

namespace vocabolo {

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr char32_t kReplacement = kReplacementCharacter;

bool isHigh(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLow(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

bool Utf16List::decodeMore() {
  const std::size_t held = in_.size();
  in_.resize(held + kPieceBytes);
  const std::size_t got = source_(in_.data() + held, kPieceBytes);
  in_.resize(held + got);
  std::size_t at = 0;
  for (; at + 2 <= in_.size(); at += 2) {
    const auto first = static_cast<unsigned char>(in_[at]);
    const auto second = static_cast<unsigned char>(in_[at + 1]);
    const char32_t unit = order_ == Order::Little ? (second << 8 | first) : (first << 8 | second);
    if (high_ != 0) {
      const char32_t high = high_;
      high_ = 0;
      if (isLow(unit)) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        appendUtf8(out_, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      // Only the lone high half is replaced; the unit in hand is still decoded below.
      appendUtf8(out_, kReplacement);
    }
    if (isHigh(unit)) {
      high_ = static_cast<char16_t>(unit);
    } else {
      appendUtf8(out_, isLow(unit) ? kReplacement : unit);
    }
  }
  in_.erase(0, at);
  // True even when a single byte came and out_ did not grow, so the caller must loop.
  if (got > 0) return true;
  // The end: what is left of a character is none.
  if (high_ != 0 || !in_.empty()) appendUtf8(out_, kReplacement);
  high_ = 0;
  in_.clear();
  return false;
}

std::size_t Utf16List::read(char* out, std::size_t size) {
  if (order_ == Order::Unknown) {
    // The mark, or as much of the start as there is.
    char start[2];
    std::size_t held = 0;
    // A source may return fewer bytes than asked; only 0 ends it.
    while (held < 2) {
      const std::size_t got = source_(start + held, 2 - held);
      if (got == 0) break;
      held += got;
    }
    const auto first = held > 0 ? static_cast<unsigned char>(start[0]) : 0;
    const auto second = held > 1 ? static_cast<unsigned char>(start[1]) : 0;
    if (held == 2 && first == 0xFF && second == 0xFE) {
      order_ = Order::Little;
    } else if (held == 2 && first == 0xFE && second == 0xFF) {
      order_ = Order::Big;
    } else {
      order_ = Order::Plain;
      out_.assign(start, held);
    }
  }
  out_.erase(0, handed_);
  handed_ = 0;
  while (out_.size() < size && !ended_ && order_ != Order::Plain) {
    ended_ = !decodeMore();
  }
  const std::size_t count = std::min(size, out_.size());
  std::memcpy(out, out_.data(), count);
  handed_ = count;
  // Without a mark, the bytes taken for the test go out first, as a short read.
  if (count > 0 || order_ != Order::Plain) return count;
  return source_(out, size);
}

}  // namespace vocabolo
