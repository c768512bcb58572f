// The platform clock. Every wait of the game goes through it: real time in the
// program, a virtual clock in tests so that no test waits.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void SleepMs(int ms) = 0;
  // Milliseconds since an arbitrary start; only differences matter.
  virtual int64_t NowMs() = 0;
  // Seconds since midnight, local time (the seed of the random numbers).
  virtual double SecondsSinceMidnight() = 0;
};

// Real time. A sleep ends early, within a tenth of a second, once a stop
// has been requested (device.h), so that Ctrl+C and the stop signals are
// seen during the game's pauses.
class SystemClock final : public Clock {
 public:
  void SleepMs(int ms) override;
  int64_t NowMs() override;
  double SecondsSinceMidnight() override;
};

// Virtual time: sleeping only moves the clock on and counts the time slept.
class VirtualClock final : public Clock {
 public:
  void SleepMs(int ms) override {
    if (ms > 0) now_ += ms, slept_ += ms;
  }
  int64_t NowMs() override { return now_; }
  double SecondsSinceMidnight() override { return 43200.0 + now_ / 1000.0; }
  int64_t TotalSleptMs() const { return slept_; }
  void Advance(int64_t ms) { now_ += ms; }

 private:
  int64_t now_ = 0;
  int64_t slept_ = 0;
};

Clock& GetClock();
// Replaces the clock (tests); nullptr puts the system clock back.
void SetClock(Clock* clock);

}  // namespace platform
