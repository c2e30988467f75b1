// The checksum Anki keeps of a note's first field, for its search of
// duplicates (notes.csum): the first four bytes of the SHA-1 of the field's
// text, as a big-endian number. The text is the field without its HTML,
// which for a field written by card_html.h is the text it was made of.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vocabolo {

using Sha1Digest = std::array<std::uint8_t, 20>;

// FIPS 180-4's SHA-1 of `bytes`.
Sha1Digest sha1(std::string_view bytes);

std::uint32_t ankiFieldChecksum(std::string_view text);

}  // namespace vocabolo
