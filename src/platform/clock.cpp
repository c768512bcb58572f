#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

void SystemClock::SleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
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
