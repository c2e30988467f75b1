// A request to end the program: SIGINT, SIGTERM or SIGHUP has arrived. The
// signal handlers (installed with the terminal) only record it here; whatever
// the program is waiting for (a key, the printer, a print command, the sort
// program, a lock) is cut short by the signal and looks at it, and ends the
// program through its normal path, ProgramEnd, which closes the files and
// restores the terminal. A wait that has started a child stops it first.
#pragma once

namespace vocabolo {

// For signal handlers: async-signal-safe. Records the request, then wakes
// the wait in progress that asked to be woken.
void recordEndRequest(int signalNumber) noexcept;
// A wait that cannot take the signal's arrival and its own blocking in one
// step (a lock's) would miss a request that comes between its look and its
// blocking: it names here, for its time, an async-signal-safe wake that cuts
// its blocking short. Null: none. One wait at a time is woken so.
using EndRequestWake = void (*)() noexcept;
// Sets `wake` when no other is set; false when one is.
bool takeEndRequestWake(EndRequestWake wake) noexcept;
void releaseEndRequestWake() noexcept;
// The signal that asked the program to end, or 0.
int endRequested() noexcept;
// Forgets a recorded request (a fresh terminal, a test).
void clearEndRequest() noexcept;
// Throws ProgramEnd{128 + signal} when an end has been requested.
void endIfRequested();

}  // namespace vocabolo
