// A failure that no trapped step caught: it still goes to the handler in
// force, as every failure does, so the program never dies of one without a
// message. The handler sees the location code of the place that was running
// (the step within it is not known); a retry runs that place again, a skip
// gives the place up for the one its part of the program falls back to.
#pragma once

#include "platform/trap.h"
#include "program/place.h"

namespace vocabolo {

// The location code of a place, for a failure outside its trapped steps.
int placeLocation(Place place);

// Where the program goes on when the handler skips a failure of `place`:
// the main screen in the filing program, a fresh start after the quiz (which
// closed the filing program's files), the report's files opened again.
Place fallbackAfter(Place place);

// Gives `error` to the handler in force and returns where to go on; throws
// what the handler throws (Jump, ProgramEnd), and the error itself when no
// handler is in force.
Place handleUntrapped(Trap& trap, Place place, const RunTimeError& error);

}  // namespace vocabolo
