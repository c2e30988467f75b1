/*
 * Compares CP437 texts by the letters beneath their accents, then by their bytes. kBases lists the
 * exceptions, and two tables of 256 entries are built from it at compile time: one gives each
 * code's base, the other says whether a code is its own. BaseReader walks the first table for
 * compareTextOrder, so a comparison builds no strings, and sortsAsBytes asks the second. A change
 * to kBases therefore reaches them all.
 */
#include "platform/text_order.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vocabolo {

namespace {

// The codes of code page 437 that sort as other letters.
struct Base {
  std::uint8_t code;
  const char* base;
};
// A base has one or two bytes: a longer one does not fit BaseEntry, and an empty one would break
// BaseReader, which takes at least one byte from each code.
constexpr Base kBases[] = {
    {128, "C"}, {129, "u"}, {130, "e"}, {131, "a"},  {132, "a"},  {133, "a"},  {134, "a"},
    {135, "c"}, {136, "e"}, {137, "e"}, {138, "e"},  {139, "i"},  {140, "i"},  {141, "i"},
    {142, "A"}, {143, "A"}, {144, "E"}, {145, "ae"}, {146, "AE"}, {147, "o"},  {148, "o"},
    {149, "o"}, {150, "u"}, {151, "u"}, {152, "y"},  {153, "O"},  {154, "U"},  {160, "a"},
    {161, "i"}, {162, "o"}, {163, "u"}, {164, "n"},  {165, "N"},  {225, "ss"},
};

// Each code's base: up to two bytes and their count.
struct BaseEntry {
  std::array<char, 2> bytes{};
  std::uint8_t length = 1;
};

constexpr std::array<BaseEntry, 256> buildBases() {
  std::array<BaseEntry, 256> table{};
  // Every code starts as its own base with length 1; the listed codes then overwrite this.
  for (int code = 0; code < 256; ++code) table[code].bytes[0] = static_cast<char>(code);
  for (const Base& entry : kBases) {
    BaseEntry& slot = table[entry.code];
    slot.length = 0;
    for (const char* c = entry.base; *c != '\0'; ++c) slot.bytes[slot.length++] = *c;
  }
  return table;
}

constexpr std::array<BaseEntry, 256> kBaseTable = buildBases();

constexpr std::array<bool, 256> buildOwnBase() {
  std::array<bool, 256> own{};
  for (int code = 0; code < 256; ++code) own[code] = true;
  for (const Base& entry : kBases) own[entry.code] = false;
  return own;
}

constexpr std::array<bool, 256> kOwnBase = buildOwnBase();

// Walks a text's bases one byte at a time, without building them.
class BaseReader {
 public:
  explicit BaseReader(std::string_view text) : text_(text) {}
  bool done() const { return at_ == text_.size(); }
  // Must not be called once done() is true. A two-byte base takes two calls: for 225 both give
  // 's', and only the second moves on to the next code.
  unsigned char next() {
    const BaseEntry& entry = kBaseTable[static_cast<unsigned char>(text_[at_])];
    const auto byte = static_cast<unsigned char>(entry.bytes[inEntry_]);
    if (++inEntry_ == entry.length) {
      inEntry_ = 0;
      ++at_;
    }
    return byte;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::uint8_t inEntry_ = 0;
};

}  // namespace

// The view points into the constant table, so it stays valid after the call.
std::string_view textOrderBase(std::uint8_t code) {
  const BaseEntry& entry = kBaseTable[code];
  return {entry.bytes.data(), entry.length};
}

// The result can be longer than the text, since 145, 146 and 225 give two bytes each.
std::string textOrderBases(std::string_view text) {
  std::string bases;
  bases.reserve(text.size());
  for (char byte : text) bases += textOrderBase(static_cast<std::uint8_t>(byte));
  return bases;
}

// True for an empty text.
bool sortsAsBytes(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char byte) { return kOwnBase[static_cast<unsigned char>(byte)]; });
}

// "citta" and "citt" with code 133 have equal bases, so their bytes decide, 97 before 133; against
// "cittadino" both run out of bases before the "d" and come first.
int compareTextOrder(std::string_view a, std::string_view b) {
  BaseReader left(a);
  BaseReader right(b);
  while (!left.done() && !right.done()) {
    const unsigned char x = left.next();
    const unsigned char y = right.next();
    if (x != y) return x < y ? -1 : 1;
  }
  // At most one side has bases left here; the side that ran out comes first.
  if (!left.done() || !right.done()) return left.done() ? -1 : 1;
  // Equal bases: the bytes decide, as unsigned codes.
  const std::size_t common = std::min(a.size(), b.size());
  // An empty view may hold a null pointer, which memcmp must not be given even for a length of 0.
  const int bytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (bytes != 0) return bytes;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace vocabolo
