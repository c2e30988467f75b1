/*
 * Turns a run-time error code into a process exit status by searching a constant table from the
 * top, with one fallback for codes that have no row.
 */
#include "platform/exit_status.h"

#include "platform/run_time_error.h"

namespace vocabolo {

namespace {

struct CodeStatus {
  int code;
  int status;
};

// clang-format off
constexpr CodeStatus kStatuses[] = {
    {err::kInternal, exit_status::kDamaged},
    {err::kFileNotFound, exit_status::kNoFile},        {err::kBadFileName, exit_status::kNoFile},
    {err::kPathFileAccess, exit_status::kNoFile},      {err::kPathNotFound, exit_status::kNoFile},
    {err::kOutOfMemory, exit_status::kSystem},         {err::kOutOfStringSpace, exit_status::kSystem},
    {err::kTooManyFiles, exit_status::kSystem},
    {err::kDiskFull, exit_status::kInputOutput},       {err::kDeviceIo, exit_status::kInputOutput},
    {err::kDeviceTimeout, exit_status::kInputOutput},  {err::kDeviceFault, exit_status::kInputOutput},
    {err::kOutOfPaper, exit_status::kInputOutput},
    {err::kDeviceUnavailable, exit_status::kInputOutput},
    {err::kDiskNotReady, exit_status::kInputOutput},
    {err::kPermissionDenied, exit_status::kNoPermission},
};
// clang-format on

}  // namespace

int exitStatusOf(int code) {
  // The first matching row decides: err::kDiskFull, for one, gives kInputOutput, 74.
  for (const CodeStatus& row : kStatuses) {
    if (row.code == code) return row.status;
  }
  // A code without a row gives 70, so a new error needs a row only where its status should differ.
  return exit_status::kSoftware;
}

}  // namespace vocabolo
