// Helpers for the zsort tests: job files in the form the report writes them,
// the bytes a sorted list should hold, entry records built from texts, and
// zsort run in the test's own process.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/coding.h"
#include "platform/file_system.h"
#include "zsort/zsort_program.h"

namespace vocabolo::testing {

// zsort on the files of the current directory.
inline int runZsortHere(std::ostream& errors) {
  PosixFileSystem files;
  return runZsort(files, errors);
}

// One job line ended as the report ends it.
inline std::string jobLine(const std::string& text) {
  return text + "\r\n";
}

// A number in the report's number form: a blank or "-", the digits, a blank.
inline std::string numberForm(int value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

// A whole job file as the report writes it.
inline std::string jobText(const std::string& entryFile, int recordLength, const std::string& type,
                           int width, int offset) {
  return jobLine(entryFile) + jobLine(numberForm(recordLength)) + jobLine(type) +
         jobLine(numberForm(width)) + jobLine(numberForm(offset));
}

// The sorted list's bytes for `positions`, written out byte by byte.
inline std::string listBytes(const std::vector<int>& positions) {
  std::string bytes;
  for (int p : positions) appendInt16(bytes, static_cast<std::int16_t>(p));
  return bytes;
}

// `text` blank-padded (or cut) to `width`.
inline std::string padded(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

inline constexpr int kEntryRecordLength = 468;

// A dictionary entry record: English, Italian and the hint in 20 bytes each,
// the rest of the 468 bytes blank.
inline std::string entryRecord(const std::string& english, const std::string& italian,
                               const std::string& hint) {
  return padded(padded(english, 20) + padded(italian, 20) + padded(hint, 20), kEntryRecordLength);
}

// A deleted entry: all zero bytes.
inline std::string deletedRecord() {
  return std::string(kEntryRecordLength, '\0');
}

}  // namespace vocabolo::testing
