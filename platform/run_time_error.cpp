/*
 * Turns an errno value into the program's own code and throws it with a readable text. throwErrno
 * gets the code from errorCodeFromErrno, which searches one constant table, and adds the system's
 * wording for the same value. Neither function reads errno itself, so a caller can save it, clean
 * up and then throw.
 */
#include "platform/run_time_error.h"

#include <cerrno>
#include <cstring>

namespace vocabolo {

namespace {

// Several errno values may share a code, but a value belongs in one row only, since the first
// match wins.
struct ErrnoCode {
  int errnoValue;
  int code;
};

// Kept in one place so that every file, printer and process step reports the
// same failure with the same code.
// clang-format off
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, err::kFileNotFound},      {ENOSPC, err::kDiskFull},
    {EDQUOT, err::kDiskFull},          {EFBIG, err::kDiskFull},
    {EIO, err::kDeviceIo},             {ENXIO, err::kDeviceFault},
    {ENODEV, err::kDeviceFault},       {EPIPE, err::kDeviceFault},
    {ENAMETOOLONG, err::kBadFileName}, {EINVAL, err::kBadFileName},
    {EILSEQ, err::kBadFileName},       {EMFILE, err::kTooManyFiles},
    {ENFILE, err::kTooManyFiles},      {ENOTDIR, err::kPathNotFound},
    {ELOOP, err::kPathNotFound},       {EACCES, err::kPermissionDenied},
    {EPERM, err::kPermissionDenied},   {EROFS, err::kPermissionDenied},
    {ETXTBSY, err::kPermissionDenied}, {EISDIR, err::kPathFileAccess},
    {ESPIPE, err::kPathFileAccess},    {EEXIST, err::kFileExists},
    {EBADF, err::kBadFileNumber},      {ENOMEM, err::kOutOfMemory},
    {EAGAIN, err::kDeviceTimeout},     {ETIMEDOUT, err::kDeviceTimeout},
    {EBUSY, err::kDeviceUnavailable},  {ENOMEDIUM, err::kDiskNotReady},
    {EOVERFLOW, err::kOverflow},
};
// clang-format on

}  // namespace

int errorCodeFromErrno(int errnoValue) {
  for (const ErrnoCode& row : kErrnoCodes) {
    if (row.errnoValue == errnoValue) return row.code;
  }
  // A value without a row still becomes an error, the same one as EIO.
  return err::kDeviceIo;
}

// For ENOENT and "cannot open words" the code is 53 and the detail begins with "cannot open words:
// ".
void throwErrno(int errnoValue, const std::string& what) {
  throw RunTimeError(errorCodeFromErrno(errnoValue), what + ": " + std::strerror(errnoValue));
}

}  // namespace vocabolo
