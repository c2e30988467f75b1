#include "platform/random_source.h"

#include <cstring>

namespace vocabolo {

void SeededRandom::reseed(double seed) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  // splitmix64 of the seed's bits, so that seeds a second apart give unrelated draws
  bits += 0x9E3779B97F4A7C15ULL;
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ULL;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBULL;
  state_ = bits ^ (bits >> 31);
}

double SeededRandom::next() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);  // 53 bits
}

}  // namespace vocabolo

namespace vocabolo {

double FixedRandom::next() {
  if (values_.empty()) return 0.0;
  double value = values_[position_];
  if (position_ + 1 < values_.size()) ++position_;
  return value;
}

}  // namespace vocabolo
