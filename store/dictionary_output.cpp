/*
 * Builds the paths of the dictionary's files and its journal, tests the two output descriptors
 * against them, and turns the first match into a message and an exit status. It does not end the
 * program itself: the caller must stop when a status comes back.
 */
#include "store/dictionary_output.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_home.h"
#include "platform/inherited_output.h"
#include "store/data_files.h"
#include "store/journal_format.h"
#include "store/journal_place.h"

namespace vocabolo {

std::optional<int> refuseOutputIntoDictionary(std::string_view program,
                                              const std::string& directory) {
  std::vector<std::string> paths;
  for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName, kJournalFileName}) {
    paths.push_back(directory + "/" + name);
  }
  paths.push_back(journalPlace(directory));
  constexpr struct {
    int fd;
    const char* name;
  } kStreams[] = {{STDOUT_FILENO, "standard output"}, {STDERR_FILENO, "standard error"}};
  // Standard output is tested first and the first match returns, so standard error is reported
  // only when standard output leads elsewhere.
  for (const auto& stream : kStreams) {
    const std::optional<std::string> into = descriptorInto(stream.fd, paths);
    if (!into) continue;
    const std::string folder = realPath(directory);
    const std::string text = std::string(program) + ": " + stream.name + " leads into " +
                             std::filesystem::path(*into).filename().string() +
                             " of the dictionary in " + folder + "; send it elsewhere\n";
    // Said on the other stream, unless it leads into the dictionary too.
    const int other = stream.fd == STDOUT_FILENO ? STDERR_FILENO : STDOUT_FILENO;
    // With both streams leading into the dictionary nothing is printed, since the message itself
    // would land in one of its files; the exit status alone tells of the refusal.
    if (!descriptorInto(other, paths)) {
      // Written straight to the descriptor, with no stream buffer to flush later; a failed or
      // short write is ignored, as the status is returned either way.
      [[maybe_unused]] const ssize_t written = ::write(other, text.data(), text.size());
    }
    return kOutputIntoDictionary;
  }
  return std::nullopt;
}

}  // namespace vocabolo
