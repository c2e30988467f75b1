/*
 * Both ways of opening, openOrCreate included, end in the real layer's openForReading, while the
 * calls that would change the directory throw from refuse() before the real layer is reached.
 */
#include "tools/read_only_files.h"

#include "platform/run_time_error.h"

namespace vocabolo {

namespace {

// Since it never returns, createEmpty needs no return value after it.
[[noreturn]] void refuse(const std::string& doing) {
  throw RunTimeError(err::kPermissionDenied, doing + ": the dictionary is only read");
}

}  // namespace

std::unique_ptr<RandomFile> ReadOnlyFileSystem::openOrCreate(const std::string& name) {
  return real_.openForReading(name);
}

std::unique_ptr<RandomFile> ReadOnlyFileSystem::openForReading(const std::string& name) {
  return real_.openForReading(name);
}

std::unique_ptr<RandomFile> ReadOnlyFileSystem::createEmpty(const std::string& name) {
  refuse("creating " + name);
}

void ReadOnlyFileSystem::remove(const std::string& name) {
  refuse("deleting " + name);
}

void ReadOnlyFileSystem::rename(const std::string& from, const std::string&) {
  refuse("renaming " + from);
}

}  // namespace vocabolo
