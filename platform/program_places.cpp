/*
 * Works out where the program's own files may lie, starting from the directory of the running
 * program. ofRunningProgram asks the system for that directory and passes it to around, and the
 * candidate methods later join names onto the stored directories without checking that anything is
 * there. An unknown place is carried as empty strings, which addIn leaves out.
 */
#include "platform/program_places.h"

#include <unistd.h>
#include <climits>
#include <filesystem>

#include "platform/install_dirs.h"

namespace vocabolo {

namespace {

// Folds ".." as text, without looking at the disk: "/opt/v/bin" with "../share/x" becomes
// "/opt/v/share/x".
std::string inside(const std::string& directory, const std::string& relative) {
  return (std::filesystem::path(directory) / relative).lexically_normal().string();
}

// An empty directory would turn the name into a path from the current directory, where helpers
// must not be looked for.
void addIn(std::vector<std::string>& paths, const std::string& directory, const std::string& name) {
  if (!directory.empty()) paths.push_back(inside(directory, name));
}

}  // namespace

ProgramPlaces ProgramPlaces::around(const std::string& programDirectory) {
  if (programDirectory.empty()) return {};
  return {programDirectory, inside(programDirectory, kDataFromPrograms),
          inside(programDirectory, kHelpersFromPrograms)};
}

ProgramPlaces ProgramPlaces::ofRunningProgram() {
  // The system's own record of the program file, links already followed, so
  // that a link to vocabolo in another bin/ still finds the tree it points into.
  char path[PATH_MAX];
  // readlink writes no closing zero, so the string below is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::filesystem::path program(std::string(path, static_cast<std::size_t>(length)));
  return around(program.parent_path().string());
}

std::vector<std::string> ProgramPlaces::dataFileCandidates(const std::string& name) const {
  std::vector<std::string> paths{name};
  addIn(paths, programDirectory, name);
  addIn(paths, dataDirectory, name);
  return paths;
}

std::vector<std::string> ProgramPlaces::helperCandidates(const std::string& name) const {
  std::vector<std::string> paths;
  addIn(paths, programDirectory, name);
  addIn(paths, helperDirectory, name);
  return paths;
}

std::string findDataFile(FileSystem& files, const ProgramPlaces& places, const std::string& name) {
  for (const std::string& path : places.dataFileCandidates(name)) {
    if (files.exists(path)) return path;
  }
  return name;
}

}  // namespace vocabolo
