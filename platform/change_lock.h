// What the store asks of the lock that keeps the readers of a dictionary out
// of each change (platform/directory_lock.h), and what a change does while
// it waits for them: the program that makes it decides how long it waits,
// what it tells its user meanwhile, and whether it gives the change up.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace vocabolo {

class ChangeWaiter {
 public:
  virtual ~ChangeWaiter() = default;
  // Asked when a change finds readers in its way, and again each time the
  // time it allowed is up, having waited `waited`: how much longer the
  // change may wait before it asks again, or nothing to give it up. Asked so
  // only when `mayGiveUp`; a change that cannot be given up (one being put
  // back) goes on waiting whatever the answer. `reader` names a reader it
  // waits for ("vocabolo-export (pid 4242)"), looked for when it is called.
  virtual std::optional<std::chrono::milliseconds> keepWaiting(
      std::chrono::milliseconds waited, bool mayGiveUp,
      const std::function<std::string()>& reader) = 0;
  // The wait that keepWaiting was asked about is over, either way.
  virtual void waitEnded() {}
};

class ChangeLock {
 public:
  virtual ~ChangeLock() = default;
  // Waits for the readers to let go, as long as the waiter allows, and keeps
  // new ones out until endChange. False when the waiter gave the change up:
  // nothing may be changed then, and there is no endChange to call.
  virtual bool beginChange(bool mayGiveUp) = 0;
  virtual void endChange() = 0;
  // The dictionary's files are there now (the opening made those missing).
  virtual void filesMade() {}
  // Who is asked while a change waits; none: the change is given up after a
  // wait of ten seconds.
  virtual void setWaiter(ChangeWaiter* waiter) { static_cast<void>(waiter); }
};

}  // namespace vocabolo
