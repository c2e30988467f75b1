// The printer as a print command ("|lp" in VOCABOLO_PRINTER), run with
// /bin/sh -c in a process group of its own: the bytes of a job go to its
// standard input. It starts at the job's first write; finish() ends its
// input and waits for it, and is false when it failed. Its own output goes
// to /dev/null so that it cannot write over the program's screen.
//
// A command that takes no bytes, or has not ended, within the timeout is a
// device timeout; it is left running, so that a retry waits for it again,
// until the job is given up (abandonJob), which stops it (SIGTERM, then
// SIGKILL, to its whole group) and reaps it. A request to end the program
// stops it the same way before the program ends.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "console/printer_port.h"

namespace vocabolo {

std::unique_ptr<PrinterPort> makePrintCommandPort(std::string command,
                                                  std::chrono::milliseconds timeout);

}  // namespace vocabolo
