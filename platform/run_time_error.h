// The program's own run-time failures: every failing file, printer, memory or
// arithmetic step ends in one of these codes, which the error handler in force
// turns into a message and an outcome.
#pragma once

#include <stdexcept>
#include <string>

namespace vocabolo {

namespace err {
inline constexpr int kHelpTableEnd = 4;
inline constexpr int kArgumentRange = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kInternal = 51;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace err

// A failure with the program's error code; `detail` says what the platform
// said, for logs and tests (the handlers show only the code).
class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(int code, const std::string& detail = {})
      : std::runtime_error(detail.empty() ? "run-time error " + std::to_string(code) : detail),
        code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// The one table from the operating system's errno values to the program's codes.
int errorCodeFromErrno(int errnoValue);

// Throws the RunTimeError for errnoValue; `what` names the operation and file.
[[noreturn]] void throwErrno(int errnoValue, const std::string& what);

}  // namespace vocabolo
