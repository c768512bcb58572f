#include "platform/device.h"

#include <csignal>

namespace platform {

namespace {
ConsoleDevice* device = nullptr;
volatile std::sig_atomic_t stopFlag = 0;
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
