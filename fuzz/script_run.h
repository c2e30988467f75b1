// The whole program on the test console over the real files of the current
// directory, with its keys given beforehand and nothing failing: how the
// fuzz targets open a dictionary again and run a fixed errand on it.
#pragma once

#include <optional>
#include <string>

#include "platform/trap.h"
#include "program/place.h"

namespace vocabolo::fuzz {

struct ScriptRun {
  std::optional<ProgramEnd> ended;     // none: it waits for a key
  std::optional<std::string> escaped;  // a failure that got past the handlers
  std::string untrapped;               // the first failure outside the trapped steps, if any
};

ScriptRun runProgram(const std::string& keys, Place start = Place::RestartFiling);

}  // namespace vocabolo::fuzz
