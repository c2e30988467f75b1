// The exit statuses of a program that a failure ends, one for each kind of
// failure, in the numbers of BSD's sysexits.h, which shells, scripts and
// service managers know. Every program of vocabolo ends with them, and each
// manual page lists those its program gives.
#pragma once

namespace vocabolo {

namespace exit_status {
// The dictionary's files do not fit together (error 51).
inline constexpr int kDamaged = 65;
// A file not found, one that is not a file, a bad name or path (53, 64, 75,
// 76).
inline constexpr int kNoFile = 66;
// The program's own faults: overflow, a division by zero, its help text,
// and every code the handlers do not tell apart.
inline constexpr int kSoftware = 70;
// The system's resources: memory, open files (7, 14, 67).
inline constexpr int kSystem = 71;
// A read or a write that failed: a full disk, a device (61, 57, 24, 25, 27,
// 68, 71).
inline constexpr int kInputOutput = 74;
// Another program holds the dictionary, or kept it longer than the program
// waits (EX_TEMPFAIL: try again later).
inline constexpr int kInUse = 75;
// Permission denied (70).
inline constexpr int kNoPermission = 77;
// A setting the program cannot follow, refused before any file is touched.
inline constexpr int kBadSetting = 78;
}  // namespace exit_status

// The exit status of an end brought about by the run-time error `code`
// (platform/run_time_error.h).
int exitStatusOf(int code);

}  // namespace vocabolo
