#include "platform/device.h"

#include <atomic>

namespace platform {

namespace {
ConsoleDevice* device = nullptr;
// Set from a signal handler, on whichever thread takes the signal, and read
// by the game's thread: a lock-free atomic is safe for both.
std::atomic<int> stopFlag{0};
static_assert(std::atomic<int>::is_always_lock_free);
bool screenLost = false;
}  // namespace

ConsoleDevice& Device() { return *device; }
void SetDevice(ConsoleDevice* d) { device = d; }
bool HasDevice() { return device != nullptr; }

bool StopRequested() { return stopFlag != 0; }
void RequestStop() { stopFlag = 1; }
void ClearStopRequest() { stopFlag = 0; }

void NotifyScreenLost() { screenLost = true; }
bool TakeScreenLost() {
  bool lost = screenLost;
  screenLost = false;
  return lost;
}

}  // namespace platform
