// Location codes of the report's steps, shown by the error handler.
#pragma once

namespace vocabolo::loc {

inline constexpr int kReportOpenEntryFile = 8090;  // opening the entry file
inline constexpr int kReportGetReadEntry = 8420;   // Get: reading an entry found by key
inline constexpr int kReportGetEndJob = 8490;      // Get: ending the print job
inline constexpr int kReportScanLength = 8600;     // unsorted report: the entry file's length
inline constexpr int kReportScanReadEntry = 8610;  // unsorted report: reading a record
inline constexpr int kPrintEntryLine = 8750;       // sending the lines composed of a page
inline constexpr int kEndReportJob = 8790;         // ending the print job of a walk
inline constexpr int kSortCheck = 8800;            // looking for the sort program
inline constexpr int kWriteSortJob = 8830;         // writing the sort job
inline constexpr int kRunSortProgram = 8850;       // starting the sort program and waiting
inline constexpr int kSortedListOpen = 8900;       // sorted printout: opening the sorted list
inline constexpr int kSortedOpenEntryFile = 8910;  // sorted printout: opening the entry file
inline constexpr int kSortedListRead = 8950;       // sorted printout: reading a list position
inline constexpr int kSortedReadEntry = 8960;      // sorted printout: reading a listed record
inline constexpr int kSortedListDelete = 8990;     // deleting the sorted list

}  // namespace vocabolo::loc
