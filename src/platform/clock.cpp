#include "platform/clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/device.h"

namespace platform {

void SystemClock::SleepMs(int ms) {
  // In slices, so that a stop request (a signal, perhaps taken by another
  // thread) ends the sleep within a tenth of a second; a signal taken by
  // this thread ends the slice at once.
  constexpr int64_t kSliceMs = 100;
  const int64_t deadline = NowMs() + ms;
  for (int64_t left = ms; left > 0 && !StopRequested(); left = deadline - NowMs()) {
    const int64_t slice = std::min(left, kSliceMs);
    struct timespec wait {};
    wait.tv_sec = static_cast<time_t>(slice / 1000);
    wait.tv_nsec = static_cast<long>(slice % 1000) * 1000000L;
    nanosleep(&wait, nullptr);
  }
}

int64_t SystemClock::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::SecondsSinceMidnight() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  double frac = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000 / 1e6;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
}

namespace {
SystemClock systemClock;
Clock* activeClock = &systemClock;
}  // namespace

Clock& GetClock() { return *activeClock; }
void SetClock(Clock* clock) { activeClock = clock ? clock : &systemClock; }

}  // namespace platform
