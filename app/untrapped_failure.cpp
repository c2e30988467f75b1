/*
 * Turns a failure known only by its place into a location code for the handler, and the handler's
 * answer into the next place. Both come from one table with a row per place except End.
 */
#include "app/untrapped_failure.h"

#include "filing/filing_locations.h"

namespace vocabolo {

namespace {

struct PlaceCodes {
  Place place;
  int location;  // the place's own step, or the first number of its numbering
  Place fallback;
};

// A failure in ReportMenu is reported at 8200, and a skip goes to OpenReportFiles. EntryScreen
// falls back to itself, so there a skip acts like a retry.
constexpr PlaceCodes kPlaces[] = {
    {Place::Title, loc::kTitleScreen, Place::RestartFiling},
    {Place::RestartFiling, loc::kStartUp, Place::EntryScreen},
    {Place::EntryScreen, loc::kDrawEntryScreen, Place::EntryScreen},
    {Place::MainMenu, loc::kMainMenu, Place::EntryScreen},
    {Place::QuizMenu, loc::kQuizMenu, Place::EntryScreen},
    {Place::Add, 2000, Place::EntryScreen},
    {Place::Get, 3000, Place::EntryScreen},
    {Place::Search, 3500, Place::EntryScreen},
    {Place::QuizEnglishToItalian, 7000, Place::RestartFiling},
    {Place::QuizItalianToEnglish, 7000, Place::RestartFiling},
    {Place::EnterReport, 8000, Place::OpenReportFiles},
    {Place::OpenReportFiles, 8080, Place::ReportScreen},
    {Place::ReportScreen, 8100, Place::OpenReportFiles},
    {Place::ReportMenu, 8200, Place::OpenReportFiles},
};

const PlaceCodes& codesOf(Place place) {
  for (const PlaceCodes& row : kPlaces) {
    if (row.place == place) return row;
  }
  // Reached for End, which has no row and so gets the title's codes.
  return kPlaces[0];
}

}  // namespace

int placeLocation(Place place) {
  return codesOf(place).location;
}

Place fallbackAfter(Place place) {
  // Without this test End would take the title row's fallback and start the filing program again.
  return place == Place::End ? Place::End : codesOf(place).fallback;
}

Place handleUntrapped(Trap& trap, Place place, const RunTimeError& error) {
  // Neither runPlace's second try nor run catches a RunTimeError, so this one leaves the loop.
  if (trap.handler() == nullptr) throw error;
  if (trap.handler()->handle(error, placeLocation(place)) == Outcome::Retry) return place;
  return fallbackAfter(place);
}

}  // namespace vocabolo
