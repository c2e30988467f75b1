// The quiz's rules, free of the screen and the files: when an answer is
// right, when an entry's question word begins with the user's word, when a
// record is a blanked one, and which entry a random draw asks.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/clock.h"
#include "platform/random_source.h"

namespace vocabolo {

// Right when the answer is not empty and equals the beginning of `expected`
// (the stored 20-character field, trailing blanks included) as long as the
// answer is. Exact and case-sensitive; an answer longer than the field is
// wrong.
bool checkAnswer(std::string_view answer, std::string_view expected);

// The match of findUserWord: the stored question field begins with `word`.
// The empty word begins every field; a word longer than the field begins none.
bool questionBeginsWith(std::string_view questionField, std::string_view word);

// Reseeds `random` from the time of day, draws one value r in [0, 1) and
// returns 1 + floor(count * r): which of `count` entries is asked.
std::int64_t drawRandomPosition(std::int64_t count, Clock& clock, RandomSource& random);

}  // namespace vocabolo
