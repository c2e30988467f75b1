#include "platform/file_mapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace vocabolo {

namespace {

// The mappings that live, for the bus error handler: plain atomics, which a
// handler may read. A slot is free while its start is 0.
constexpr int kSlots = 16;
struct Slot {
  std::atomic<std::uintptr_t> start{0};
  std::atomic<std::uintptr_t> end{0};
};
Slot gSlots[kSlots];

struct sigaction gBefore;  // the handler the guard stands in front of
std::once_flag gGuardInstalled;
bool gGuardInPlace = false;
std::uintptr_t gPageSize = 4096;

void passOn(int signalNumber, siginfo_t* info, void* context) {
  if ((gBefore.sa_flags & SA_SIGINFO) != 0 && gBefore.sa_sigaction != nullptr) {
    gBefore.sa_sigaction(signalNumber, info, context);
    return;
  }
  if (gBefore.sa_handler != SIG_DFL && gBefore.sa_handler != SIG_IGN) {
    gBefore.sa_handler(signalNumber);
    return;
  }
  // As if no one had caught it: the faulting read runs again and the signal
  // ends the program.
  ::signal(signalNumber, SIG_DFL);
}

void onBusError(int signalNumber, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Slot& slot : gSlots) {
    const std::uintptr_t start = slot.start.load(std::memory_order_acquire);
    if (start == 0 || address < start || address >= slot.end.load(std::memory_order_acquire)) {
      continue;
    }
    // The lost page becomes a page of zero bytes; the read runs again.
    void* page = reinterpret_cast<void*>(address & ~(gPageSize - 1));
    const int saved = errno;
    const void* put =
        ::mmap(page, gPageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    errno = saved;
    if (put != MAP_FAILED) return;
    break;
  }
  passOn(signalNumber, info, context);
}

void installGuard() {
  gPageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = onBusError;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  gGuardInPlace = ::sigaction(SIGBUS, &action, &gBefore) == 0;
}

int takeSlot(std::uintptr_t start, std::uintptr_t end) {
  for (int i = 0; i < kSlots; ++i) {
    std::uintptr_t expected = 0;
    if (gSlots[i].start.compare_exchange_strong(expected, start, std::memory_order_acq_rel)) {
      gSlots[i].end.store(end, std::memory_order_release);
      return i;
    }
  }
  return -1;
}

}  // namespace

std::unique_ptr<FileMapping> FileMapping::map(int fd, std::uint64_t length) {
  if (length == 0 || length > SIZE_MAX) return nullptr;
  std::call_once(gGuardInstalled, installGuard);
  if (!gGuardInPlace) return nullptr;
  const auto size = static_cast<std::size_t>(length);
  void* place = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (place == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(place);
  const int slot = takeSlot(start, start + size);
  // Reading the pages in now reports a read error (or a file shorter than
  // `length`) here rather than as a bus error later.
  if (slot < 0 || ::madvise(place, size, MADV_POPULATE_READ) != 0) {
    if (slot >= 0) gSlots[slot].start.store(0, std::memory_order_release);
    ::munmap(place, size);
    return nullptr;
  }
  return std::unique_ptr<FileMapping>(new FileMapping(static_cast<const char*>(place), size, slot));
}

FileMapping::~FileMapping() {
  // Out of the table first: from the unmapping on, a fault there is not ours.
  gSlots[slot_].start.store(0, std::memory_order_release);
  ::munmap(const_cast<char*>(data_), length_);
}

}  // namespace vocabolo
