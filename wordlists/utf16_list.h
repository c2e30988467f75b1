// A word list saved as UTF-16 with its byte order mark, as a spreadsheet
// saves "Unicode text": read as the UTF-8 it stands for, as it comes, so
// that everything after (the layout, the cells, the line numbers of the
// faults) is the same as for the list saved in UTF-8. A code unit that is no
// character (a surrogate without its other half, a byte left over at the
// end) reads as U+FFFD, which the cell it stands in then refuses. A list
// without the mark is handed on as it is.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "wordlists/list_reading.h"

namespace vocabolo {

class Utf16List {
 public:
  explicit Utf16List(ByteSource source) : source_(std::move(source)) {}

  // As a ByteSource reads.
  std::size_t read(char* out, std::size_t size);

 private:
  enum class Order { Unknown, Plain, Little, Big };
  // Reads more of the source and decodes what is whole; false at its end.
  bool decodeMore();

  ByteSource source_;
  Order order_ = Order::Unknown;
  std::string in_;          // read, not decoded yet
  std::string out_;         // decoded, not handed on yet
  std::size_t handed_ = 0;  // of out_
  char16_t high_ = 0;       // a high surrogate waiting for its low one
  bool ended_ = false;
};

}  // namespace vocabolo
