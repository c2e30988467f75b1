// In-memory copies of the first nodes of the index file, as 25-byte images.
// Filled when the index is opened with the nodes the file holds, and written
// through on every write of a node it covers, so that it always equals the
// file; a node it covers that the file does not hold yet reads as zero bytes,
// as the file would.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "store/index_node.h"

namespace vocabolo {

class NodeCache {
 public:
  explicit NodeCache(int size = 0) { resize(size); }

  // Drops every copy and covers nodes 1..size, all zero bytes.
  void resize(int size) {
    size_ = size < 0 ? 0 : size;
    images_.assign(static_cast<std::size_t>(size_) * kNodeLength, '\0');
  }
  int size() const { return size_; }
  bool covers(std::int32_t n) const { return n >= 1 && n <= size_; }
  // Node n's image; n must be covered.
  std::string_view image(std::int32_t n) const {
    return std::string_view(images_).substr(offset(n), kNodeLength);
  }
  // Replaces node n's copy, when n is covered.
  void store(std::int32_t n, std::string_view image) {
    if (!covers(n)) return;
    const std::string_view bytes = image.substr(0, kNodeLength);
    char* at = images_.data() + offset(n);
    std::memcpy(at, bytes.data(), bytes.size());
    std::memset(at + bytes.size(), 0, kNodeLength - bytes.size());
  }
  // Every image, node 1 first, for checks against the file.
  const std::string& images() const { return images_; }

 private:
  static std::size_t offset(std::int32_t n) {
    return static_cast<std::size_t>(n - 1) * kNodeLength;
  }

  int size_ = 0;
  std::string images_;
};

}  // namespace vocabolo
