/*
 * Turns the bytes of a job file into a checked SortJob, or throws SortFailure at the first thing
 * wrong. The text is split into lines, each field is parsed from its own line, and only then are
 * the numbers checked against their limits and each other. Messages gain their context on the way
 * out: the field parsers add the line number, and readSortJob puts the file name in front.
 */
#include "zsort/sort_job.h"

#include <string>
#include <vector>

#include "store/sort_job_format.h"

namespace vocabolo {
namespace {

// More digits than this cannot be a record length or an offset, and keeps
// the value well inside an int.
constexpr std::size_t kMaxDigits = 9;

std::string quoted(std::string_view text) {
  return "\"" + printable(text) + "\"";
}

// SortJobLine values count from 0, as indexes into the split lines; the message counts from 1.
[[noreturn]] void refuse(SortJobLine line, const std::string& what) {
  throw SortFailure("line " + std::to_string(line + 1) + ": " + what);
}

// The job's lines without their ends: CR LF or LF; the last may have none.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // A final line end adds no empty line: "A\n" is one line, "A\n\n" is two.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A line in the number form: blanks, an optional sign, the digits, blanks.
int parseNumber(std::string_view line, SortJobLine lineNumber, const char* what) {
  std::string_view text = trimBlanks(line);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A sign alone or a second sign, as in "--5", ends here. A single minus passes, so the range
  // checks in parseSortJob can report the value.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    refuse(lineNumber, std::string(what) + " " + quoted(line) + " is not a number");
  }
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  // Leading zeros are already gone, so "0000000012" counts as two digits and reads as 12.
  if (text.size() > kMaxDigits) {
    refuse(lineNumber, std::string(what) + " " + quoted(line) + " is too large");
  }
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return negative ? -value : value;
}

// zsort reads only files of the current directory: a name that reaches
// elsewhere ("../x", "/etc/x", "DATA\\X.DAT") is refused, not opened.
std::string parseEntryFile(std::string_view line) {
  if (line.empty()) refuse(kJobEntryFileLine, "no entry file name");
  // The explicit length 3 keeps the zero byte in the searched set; a plain literal would end
  // before it. Blanks are not trimmed from the name.
  const bool elsewhere = line == "." || line == ".." ||
                         line.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
  if (elsewhere) {
    refuse(kJobEntryFileLine,
           "entry file name " + quoted(line) + " is not a name in this directory");
  }
  return std::string(line);
}

KeyType parseKeyType(std::string_view line) {
  const std::string_view code = trimBlanks(line);
  if (code == kTextKeyCode) return KeyType::Text;
  if (code == kNumberKeyCode) return KeyType::Number;
  refuse(kJobKeyTypeLine, "key type " + quoted(line) + " is neither A nor N");
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Without the cast, bytes from 128 up would be negative where char is signed, and accented
    // letters would become '?'.
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return out;
}

SortJob parseSortJob(std::string_view text) {
  const std::vector<std::string_view> lines = splitLines(text);
  // The fields below are indexed without a bounds check, so the line count must be settled first.
  if (lines.size() != kSortJobLines) {
    throw SortFailure("has " + std::to_string(lines.size()) + " lines, not " +
                      std::to_string(kSortJobLines));
  }
  const auto number = [&lines](SortJobLine line, const char* what) {
    return parseNumber(lines[line], line, what);
  };
  SortJob job;
  job.entryFile = parseEntryFile(lines[kJobEntryFileLine]);
  job.recordLength = number(kJobRecordLengthLine, "record length");
  job.keyType = parseKeyType(lines[kJobKeyTypeLine]);
  job.keyWidth = number(kJobKeyWidthLine, "key width");
  job.keyOffset = number(kJobKeyOffsetLine, "key offset");

  if (job.recordLength < 1) {
    refuse(kJobRecordLengthLine,
           "record length " + std::to_string(job.recordLength) + " is below 1");
  }
  if (job.keyWidth < 1) {
    refuse(kJobKeyWidthLine, "key width " + std::to_string(job.keyWidth) + " is below 1");
  }
  if (job.keyOffset < 0) {
    refuse(kJobKeyOffsetLine, "key offset " + std::to_string(job.keyOffset) + " is below 0");
  }
  // For length 100 and width 20, offset 80 passes and 81 is refused. A key wider than the record
  // makes the difference negative, so every offset left fails here.
  if (job.keyOffset > job.recordLength - job.keyWidth) {
    refuse(kJobKeyOffsetLine, "key at offset " + std::to_string(job.keyOffset) + ", width " +
                                  std::to_string(job.keyWidth) +
                                  ", goes beyond the record length " +
                                  std::to_string(job.recordLength));
  }
  return job;
}

SortJob readSortJob(FileSystem& files, const std::string& name) {
  // The one byte beyond the limit tells a file that is too long from one that just fits.
  const std::string text = readWholeFile(files, name, kMostSortJobBytes + 1);
  if (text.size() > kMostSortJobBytes) throw SortFailure(name + " is too long for a job file");
  try {
    return parseSortJob(text);
  } catch (const SortFailure& failure) {
    throw SortFailure(name + " " + failure.what());
  }
}

}  // namespace vocabolo
