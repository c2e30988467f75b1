// The fuzz targets' runs as plain functions, so that the fuzzers and the
// regression tests run the same code. Each takes one input and returns what
// went wrong with it, or nothing.
//
// - Keys: the input is a key stream (fuzz/key_stream.h) that drives the whole
//   program on the test console, on an empty or a prepared dictionary, with
//   faults in the files and the printer where the stream asks for them. After
//   the run nothing may have escaped the handlers, the program must have ended
//   or be waiting for a key, the dictionary must open again and be whole, the
//   entries that stood before the first failure must still stand (give or
//   take the one entry the operation under way was adding, changing or
//   deleting), and each must be found by its key.
// - Start-up files: the input is the three files and a journal; the program
//   opens them and runs one Get and one Add. Where the checker finds the files
//   whole the two must work and leave them whole; in any case no entry record
//   that held an entry may be written over.
// - Tools: vocabolo-check on fuzzed files, and zsort on a fuzzed job and entry
//   file, whose sorted list must hold every record once, in key order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vocabolo::fuzz {

using Finding = std::optional<std::string>;

Finding runKeys(const std::uint8_t* data, std::size_t size);
Finding runStartUpFiles(const std::uint8_t* data, std::size_t size);
Finding runTools(const std::uint8_t* data, std::size_t size);

}  // namespace vocabolo::fuzz
