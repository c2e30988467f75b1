// The fuzz targets' runs as plain functions, so that the fuzzers and the
// regression tests run the same code. Each takes one input and returns what
// went wrong with it, or nothing.
//
// - Keys: the input is a key stream (fuzz/key_stream.h) that drives the whole
//   program on the test console, with faults in the files and the printer
//   where the stream asks for them. Its first byte sets the scene: bit 0 a
//   prepared dictionary (else none), bit 1 from the title screen (else from
//   the start-up after it), bit 2 without the title screen's file, bit 3 the
//   sort program there (run in this process). After the run no failure may
//   have escaped the handlers or come outside the trapped steps, the program
//   must have ended or be waiting for a key, the dictionary must be whole as
//   left and open again whole, the entries that stood before the first
//   failure must still stand (give or take the one entry the operation under
//   way was adding, changing or deleting), and each must be found by its key.
// - Start-up files: the input is the three files and a journal
//   (fuzz/fuzzed_files.h), then the key to get and the key to add, each a
//   section; the program opens the files and runs the Get and the Add. Where
//   the checker finds the files whole the two must work and leave them whole,
//   and no entry record that held an entry may be written over.
// - Tools: the first byte picks vocabolo-check (bit 0) on fuzzed files and
//   zsort (bit 1) on a fuzzed job and entry file (two sections), whose sorted
//   list must hold every record once, in key order.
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
