// The sort program is found beside the running program (a build tree), then
// in the installed helper directory, bin/../libexec/vocabolo; only a regular
// file that may be run counts, and never one in the user's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::testing {
namespace {

enum class Kind { Absent, Program, NotRunnable, Directory };

// Puts what `kind` says at `path`.
void place(const std::filesystem::path& path, Kind kind) {
  namespace fs = std::filesystem;
  switch (kind) {
    case Kind::Absent:
      return;
    case Kind::Directory:
      fs::create_directories(path);
      return;
    case Kind::Program:
    case Kind::NotRunnable:
      fs::create_directories(path.parent_path());
      std::ofstream(path) << "#!/bin/sh\n";
      fs::permissions(path, kind == Kind::Program ? fs::perms::owner_all : fs::perms::owner_read);
      return;
  }
}

TEST(CompanionPlaces, BesideTheProgramThenTheHelperDirectoryNeverTheUsersFolder) {
  struct Case {
    const char* name;
    Kind here, beside, installed;
    const char* found;  // relative to the test's folder; nullptr: none
  };
  const Case kCases[] = {
      {"in all three places", Kind::Program, Kind::Program, Kind::Program, "tree/bin/zsort"},
      {"installed only", Kind::Absent, Kind::Absent, Kind::Program, "tree/libexec/vocabolo/zsort"},
      {"beside but not runnable", Kind::Absent, Kind::NotRunnable, Kind::Program,
       "tree/libexec/vocabolo/zsort"},
      {"a directory beside", Kind::Absent, Kind::Directory, Kind::Program,
       "tree/libexec/vocabolo/zsort"},
      {"in the user's folder only", Kind::Program, Kind::Absent, Kind::Absent, nullptr},
      {"nowhere", Kind::Absent, Kind::Absent, Kind::Absent, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    place(dir.path() / "zsort", c.here);
    place(dir.path() / "tree/bin/zsort", c.beside);
    place(dir.path() / "tree/libexec/vocabolo/zsort", c.installed);
    PosixProgramRunner runner(ProgramPlaces::around((dir.path() / "tree/bin").string()));
    const std::optional<std::string> found = runner.findCompanion("zsort");
    if (c.found == nullptr) {
      EXPECT_EQ(found, std::nullopt);
    } else {
      EXPECT_EQ(found, (dir.path() / c.found).string());
    }
  }
}

}  // namespace
}  // namespace vocabolo::testing
