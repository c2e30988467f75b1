/*
 * Hashes a byte string with SHA-1 and packs the first four digest bytes into one number. sha1
 * passes the whole 64-byte blocks to compress straight from the caller's bytes, then a padded copy
 * of what remains. Five state words carry the result from block to block, so the blocks must go in
 * order.
 */
#include "wordlists/anki_checksum.h"

#include <string>

namespace vocabolo {

namespace {

// `bits` must be from 1 to 31, since 0 would shift by 32, which is undefined; the callers here
// pass 1, 5 and 30.
std::uint32_t rotatedLeft(std::uint32_t value, int bits) {
  return (value << bits) | (value >> (32 - bits));
}

// One 64-byte block into the state.
void compress(std::array<std::uint32_t, 5>& state, const unsigned char* block) {
  std::array<std::uint32_t, 80> words{};
  for (std::size_t i = 0; i < 16; ++i) {
    // Shifting the bytes in one by one reads them as big-endian on a machine of either byte order.
    words[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
               std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
  }
  for (std::size_t i = 16; i < 80; ++i) {
    words[i] = rotatedLeft(words[i - 3] ^ words[i - 8] ^ words[i - 14] ^ words[i - 16], 1);
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (std::size_t i = 0; i < 80; ++i) {
    std::uint32_t f = 0, k = 0;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const std::uint32_t next = rotatedLeft(a, 5) + f + e + k + words[i];
    e = d;
    d = c;
    c = rotatedLeft(b, 30);
    b = a;
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

Sha1Digest sha1(std::string_view bytes) {
  std::array<std::uint32_t, 5> state = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                        0xC3D2E1F0u};
  // Rounded down to full blocks: 130 bytes give 128, and the last 2 go to the tail.
  const std::size_t whole = bytes.size() / 64 * 64;
  for (std::size_t at = 0; at < whole; at += 64) {
    compress(state, reinterpret_cast<const unsigned char*>(bytes.data() + at));
  }
  // The last bytes, the 0x80 that ends them, zeros, and the length in bits.
  std::string tail(bytes.substr(whole));
  tail += '\x80';
  while (tail.size() % 64 != 56) tail += '\0';
  // A rest of 55 bytes fills one block (55 + 1 + 8 = 64); a rest of 56 is padded to 120 and takes
  // two.
  const std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
  for (int shift = 56; shift >= 0; shift -= 8) tail += static_cast<char>((bits >> shift) & 0xFF);
  for (std::size_t at = 0; at < tail.size(); at += 64) {
    compress(state, reinterpret_cast<const unsigned char*>(tail.data() + at));
  }
  Sha1Digest digest{};
  for (std::size_t i = 0; i < 20; ++i) {
    // Each word gives its high byte first: byte 5 is state[1] shifted right by 16.
    digest[i] = static_cast<std::uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
  }
  return digest;
}

std::uint32_t ankiFieldChecksum(std::string_view text) {
  const Sha1Digest digest = sha1(text);
  return std::uint32_t{digest[0]} << 24 | std::uint32_t{digest[1]} << 16 |
         std::uint32_t{digest[2]} << 8 | std::uint32_t{digest[3]};
}

}  // namespace vocabolo
