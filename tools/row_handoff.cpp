/*
 * The parsing thread packs rows into filling_, which it alone touches; send() moves a full batch
 * to waiting_, and run(), on the second thread, unpacks it and calls take_. mutex_ guards
 * waiting_, ended_ and failure_ while both threads run. One condition variable serves both waits,
 * for room and for work. No row may be put after finish(), as the second thread is then gone.
 */
#include "tools/row_handoff.h"

namespace vocabolo {

namespace {

constexpr std::size_t kRowsPerBatch = 2048;
constexpr std::size_t kBatchesWaiting = 4;

}  // namespace

// thread_ is declared last, so the members that run() uses are built before it starts.
RowHandoff::RowHandoff(std::function<void(const ListRow&)> take)
    : take_(std::move(take)), thread_([this] { run(); }) {}

RowHandoff::~RowHandoff() {
  try {
    finish();
  } catch (...) {
    // What the rows' check threw has been reported by finish() already, or
    // is not wanted by a caller that is itself leaving on a failure.
  }
}

void RowHandoff::put(const ListRow& row) {
  // Cells "ab", "" and "c" become bytes "abc" with ends 2, 2, 3, so an empty cell survives.
  for (const std::string_view cell : row.cells) {
    filling_.bytes += cell;
    filling_.ends.push_back(filling_.bytes.size());
  }
  filling_.lines.push_back(row.line);
  filling_.counts.push_back(row.cells.size());
  if (filling_.lines.size() >= kRowsPerBatch) send();
}

void RowHandoff::send() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_.size() < kBatchesWaiting || failure_; });
  if (failure_) {
    filling_ = {};  // no one takes them now
    return;
  }
  waiting_.push_back(std::move(filling_));
  filling_ = {};
  changed_.notify_all();
}

void RowHandoff::finish() {
  // A second call, such as the destructor's after an explicit finish(), does nothing.
  if (!thread_.joinable()) return;
  if (!filling_.lines.empty()) send();
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
  thread_.join();
  if (failure_) std::rethrow_exception(failure_);
}

void RowHandoff::run() {
  std::vector<std::string_view> cells;
  for (;;) {
    Batch batch;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !waiting_.empty() || ended_; });
      // ended_ alone does not stop the loop: batches still waiting are taken first.
      if (waiting_.empty()) return;
      batch = std::move(waiting_.front());
      waiting_.pop_front();
    }
    changed_.notify_all();
    try {
      std::size_t cell = 0;
      std::size_t start = 0;
      for (std::size_t r = 0; r < batch.lines.size(); ++r) {
        cells.clear();
        for (std::size_t c = 0; c < batch.counts[r]; ++c, ++cell) {
          cells.push_back(std::string_view(batch.bytes).substr(start, batch.ends[cell] - start));
          start = batch.ends[cell];
        }
        // Called without the lock, so parsing can go on. The cells point into batch.bytes and the
        // vector is reused, so they hold only during the call.
        take_({batch.lines[r], cells});
      }
    } catch (...) {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
      waiting_.clear();
      changed_.notify_all();
      return;
    }
  }
}

}  // namespace vocabolo
