// A program whose standard output or standard error leads into a file of
// the dictionary it works on would write its list, its report or its
// messages into the dictionary (platform/inherited_output.h). Every program
// refuses that first, before it reads or writes anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vocabolo {

// The exit status of that refusal: wrong use, as of the command line.
inline constexpr int kOutputIntoDictionary = 2;

// When standard output or standard error of `program` leads into a file of
// the dictionary in `directory`: says so on the other stream, if that one
// leads elsewhere ("vocabolo-export: standard output leads into
// VOCABOLO.DAT of the dictionary in /home/ann/words; send it elsewhere"),
// and gives the exit status. Nothing when neither does.
std::optional<int> refuseOutputIntoDictionary(std::string_view program,
                                              const std::string& directory);

}  // namespace vocabolo
