/*
 * The order of a set of keys is worked out by sortPositions, turned into bytes by encodeSortedList
 * and put in a file by writeSortedList. The three share no state; each takes what the one before
 * it returns. The file is built under a temporary name and renamed when complete, so a failure
 * before that leaves an earlier list as it was.
 */
#include "tools/sorted_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vocabolo {

// Positions count from 1: number keys 5, 2, 5 sort to indexes 1, 0, 2 and give 2, 1, 3. They are
// 16-bit signed, so there may be at most 32,767 keys.
std::vector<std::int16_t> sortPositions(const EntryKeys& keys) {
  // Indexes from 0; a tie is broken by the index, which gives record order
  // for equal keys without the cost of a stable sort.
  std::vector<std::uint16_t> order(static_cast<std::size_t>(keys.count));
  std::iota(order.begin(), order.end(), std::uint16_t{0});
  if (keys.type == KeyType::Text) {
    const auto width = static_cast<std::size_t>(keys.width);
    std::sort(order.begin(), order.end(), [&keys, width](std::uint16_t a, std::uint16_t b) {
      // memcmp compares unsigned bytes over the full width, so bytes from 0x80 up sort after ASCII
      // and any padding counts too.
      const int byBytes = std::memcmp(keys.key(a), keys.key(b), width);
      return byBytes < 0 || (byBytes == 0 && a < b);
    });
  } else {
    const double* numbers = keys.numbers.data();
    std::sort(order.begin(), order.end(), [numbers](std::uint16_t a, std::uint16_t b) {
      return numbers[a] < numbers[b] || (numbers[a] == numbers[b] && a < b);
    });
  }
  std::vector<std::int16_t> positions;
  positions.reserve(order.size());
  for (std::uint16_t index : order) positions.push_back(static_cast<std::int16_t>(index + 1));
  return positions;
}

std::string encodeSortedList(const std::vector<std::int16_t>& positions) {
  std::string bytes;
  bytes.reserve(positions.size() * 2);
  for (std::int16_t position : positions) {
    // Unsigned, so that the shift brings in no sign bits. The low byte goes first: 258 becomes 02
    // 01.
    const auto value = static_cast<std::uint16_t>(position);
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
  }
  return bytes;
}

void writeSortedList(std::string_view bytes, const std::string& name) {
  std::string temporary = name + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  const auto fail = [&name](int error) {
    throw SortFailure("cannot write " + name + ": " + std::strerror(error));
  };
  if (fd < 0) fail(errno);

  // mkstemp makes the file private; the list gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // `error` keeps the first failure, and each later step but the close is skipped once it is set.
  int error = ::fchmod(fd, 0666 & ~mask) != 0 ? errno : 0;
  for (std::size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) error = errno;
    // Nothing written and no error would otherwise repeat the loop for ever.
    if (wrote == 0) error = EIO;
    if (wrote > 0) done += static_cast<std::size_t>(wrote);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    fail(error);
  }
}

}  // namespace vocabolo
