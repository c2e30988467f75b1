/*
 * Keeps the two expected codes as an answer and skips the step, so sortProgramThere can read it
 * afterwards.
 */
#include "report/sort_check_handler.h"

namespace vocabolo {

Outcome SortCheckHandler::handle(const RunTimeError& error, int location) {
  if (error.code() == err::kFileNotFound || error.code() == err::kBadFileMode) {
    answer_ = error.code();
    return Outcome::Skip;
  }
  return reportHandler_.handle(error, location);
}

}  // namespace vocabolo
