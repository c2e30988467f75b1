// Rows handed from the thread that parses a word list to a second thread
// that checks them, so that the two halves of the reading run side by side.
// The rows go over in batches, copied into one buffer each, and are taken
// in the order they were put; at most a few batches wait at a time, so
// memory stays bounded however long the list.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/word_list_parser.h"

namespace vocabolo {

class RowHandoff {
 public:
  // `take` is called on the second thread for every row, in order.
  explicit RowHandoff(std::function<void(const ListRow&)> take);
  // Waits for the second thread (finish(), without what it threw).
  ~RowHandoff();
  RowHandoff(const RowHandoff&) = delete;
  RowHandoff& operator=(const RowHandoff&) = delete;

  // Copies the row; it is taken later.
  void put(const ListRow& row);
  // Hands on what is left and waits until every row has been taken;
  // throws what `take` threw.
  void finish();

 private:
  struct Batch {
    std::string bytes;                // the cells, side by side
    std::vector<std::size_t> ends;    // where each cell ends in `bytes`
    std::vector<int> lines;           // each row's line
    std::vector<std::size_t> counts;  // each row's number of cells
  };

  void send();
  void run();

  std::function<void(const ListRow&)> take_;
  Batch filling_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> waiting_;
  bool ended_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace vocabolo
