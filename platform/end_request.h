// A request to end the program: SIGINT, SIGTERM or SIGHUP has arrived. The
// signal handlers (installed with the terminal) only record it here; whatever
// the program is waiting for (a key, the printer, a print command, the sort
// program) looks at it between short slices of the wait and ends the program
// through its normal path, ProgramEnd, which closes the files and restores
// the terminal. A wait that has started a child stops it first.
#pragma once

namespace vocabolo {

// For signal handlers: async-signal-safe.
void recordEndRequest(int signalNumber) noexcept;
// The signal that asked the program to end, or 0.
int endRequested() noexcept;
// Forgets a recorded request (a fresh terminal, a test).
void clearEndRequest() noexcept;
// Throws ProgramEnd{128 + signal} when an end has been requested.
void endIfRequested();

}  // namespace vocabolo
