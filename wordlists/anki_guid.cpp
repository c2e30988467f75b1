#include "wordlists/anki_guid.h"

namespace vocabolo {

namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325u;
constexpr std::uint64_t kFnvPrime = 0x100000001b3u;

void hashBytes(std::uint64_t& hash, std::string_view bytes) {
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= kFnvPrime;
  }
}

// The last step of splitmix64: FNV-1a leaves inputs that differ in their
// last byte only a few bits apart, and this spreads them over all 64.
std::uint64_t mixed(std::uint64_t value) {
  value ^= value >> 30;
  value *= 0xbf58476d1ce4e5b9u;
  value ^= value >> 27;
  value *= 0x94d049bb133111ebu;
  value ^= value >> 31;
  return value;
}

}  // namespace

std::uint64_t ankiGuidHash(std::string_view deck, int record, std::string_view english) {
  std::uint64_t hash = kFnvOffset;
  // The parts are kept apart by a byte that none of them holds, so that
  // "ab" + "c" and "a" + "bc" hash apart.
  hashBytes(hash, deck);
  hashBytes(hash, std::string_view("\0", 1));
  hashBytes(hash, std::to_string(record));
  hashBytes(hash, std::string_view("\0", 1));
  hashBytes(hash, english);
  return mixed(hash);
}

std::string ankiGuid(std::string_view deck, int record, std::string_view english) {
  // 62^11 is more than 2^64: eleven digits hold every hash.
  constexpr std::string_view kDigits =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::uint64_t value = ankiGuidHash(deck, record, english);
  std::string digits(11, '0');
  for (std::size_t i = digits.size(); i-- > 0;) {
    digits[i] = kDigits[value % kDigits.size()];
    value /= kDigits.size();
  }
  return "vb" + digits;
}

}  // namespace vocabolo
