// Who holds a lock, for the messages that name the program a wait or a
// refusal is about ("vocabolo-export (pid 4242)"). Read from /proc, which
// lists a flock with its process (/proc/locks) and an open file
// description's byte-range lock only with the descriptor that holds it
// (/proc/PID/fdinfo/FD); a process of another user is not seen.
#pragma once

#include <sys/stat.h>

#include <string>

namespace vocabolo {

struct LockHolder {
  int pid = 0;       // 0: not found
  std::string name;  // the program's name, as /proc/PID/comm gives it
  bool writes = false;
};

// The process holding a flock on the file with this device and inode.
LockHolder flockHolder(const struct stat& file);

// A process other than this one whose open file description holds a read
// lock on `byte` of the file.
LockHolder rangeReader(const struct stat& file, long long byte);

// "vocabolo-export (pid 4242)"; "another program" when none was found.
std::string holderText(const LockHolder& holder);

}  // namespace vocabolo
