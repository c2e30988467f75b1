// Where the program finds the files that come with it: the title screen and
// the sort program, which are vocabolo's own, not the user's. Every place is
// found from the directory of the running program (bin/ of a build tree, of
// an installed prefix or of an unpacked package): the data directory is
// bin/../share/vocabolo, the helper directory bin/../libexec/vocabolo. So a
// tree works wherever it is moved, and nothing is ever copied into the
// user's folder, which holds only the dictionary.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vocabolo {

struct ProgramPlaces {
  std::string programDirectory;  // where the running program is; empty: not known
  std::string dataDirectory;     // the installed data: the title screen
  std::string helperDirectory;   // the installed helpers: the sort program

  // The places of a program that lies in `programDirectory`.
  static ProgramPlaces around(const std::string& programDirectory);
  // The places of the running program; none (the current directory only)
  // when the system cannot say where it is.
  static ProgramPlaces ofRunningProgram();

  // The paths a data file is looked for at, in order: the current directory,
  // so that a user's own copy wins, then beside the program, then the data
  // directory.
  std::vector<std::string> dataFileCandidates(const std::string& name) const;
  // The paths a helper program is looked for at, in order: beside the
  // program, then the helper directory. Never the current directory: what
  // lies in the user's folder is not ours to run.
  std::vector<std::string> helperCandidates(const std::string& name) const;
};

// The first of the data file's candidates that is there; when none is, the
// bare name, so that opening it fails as a file not found in the current
// directory.
std::string findDataFile(FileSystem& files, const ProgramPlaces& places, const std::string& name);

}  // namespace vocabolo
