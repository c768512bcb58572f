// A person at the memory console: each time the program waits for input, he
// reads what the screen shows and types what his rules say for it; while a
// game plays by itself he may press a key during one of its pauses once
// something comes into view (the person's clock is virtual: no test waits).
// Keys typed while the program is busy are pending, and a clearing of the
// keyboard throws them away, as on a real terminal. When the program waits
// and no rule fits the screen, the test fails with that screen instead of
// hanging. Header-only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/device.h"
#include "platform/memory_device.h"

namespace testing_support {

// Raised when the program waits for a key that the person has no rule for.
// Not a std::exception: no error trap of the game may swallow it.
struct NoAnswerFor {
  std::string screen;
};

class PersonAtConsole final : public platform::ConsoleDevice {
 public:
  using Event = platform::InputEvent;

  PersonAtConsole(int rows = 25, int cols = 80) : shown_(rows, cols), clock_(*this) {}

  // The clock to give the program: virtual time, in whose pauses the person
  // may press a key.
  platform::Clock& Clock() { return clock_; }
  int64_t TotalSleptMs() const { return clock_.time.TotalSleptMs(); }

  static Event Key(int c) { return Event::Char(c); }
  static Event Scan(int scan) { return Event::Scan(scan); }

  // When the program waits and `text` is on the screen, type `keys`; at most
  // `times` times (0: every time). Rules are tried in the order given.
  void When(const std::string& text, std::vector<Event> keys, int times = 1) {
    rules_.push_back({text, std::move(keys), times, false});
  }
  // The same, tried before every rule given so far: for a screen that still
  // shows the text of an earlier one around its window.
  void WhenFirst(const std::string& text, std::vector<Event> keys, int times = 1) {
    rules_.insert(rules_.begin(), Rule{text, std::move(keys), times, false});
  }
  // While a game plays by itself: type `keys` in a pause of the program with
  // `text` in view and nothing typed still pending; at most `times` times (0:
  // in every such pause, as a person presses again when nothing happened).
  void WhilePlaying(const std::string& text, std::vector<Event> keys, int times = 1) {
    rules_.push_back({text, std::move(keys), times, true});
  }
  // How often the rule for `text` was used.
  int Used(const std::string& text) const {
    int n = 0;
    for (const Rule& r : rules_)
      if (r.text == text) n += r.used;
    return n;
  }

  // The screen as last shown, and every page shown (as MemoryDevice).
  std::string Screen() const {
    std::string s;
    for (int r = 1; r <= shown_.ShownRows(); ++r) s += shown_.ShownRow(r) + "\n";
    return s;
  }
  std::string ShownRow(int row) const { return shown_.ShownRow(row); }
  const std::vector<std::string>& Presented() const { return shown_.Presented(); }
  std::string PresentedText() const { return shown_.PresentedText(); }

  // --- ConsoleDevice ---------------------------------------------------------
  void Present(const platform::PageView& page, const platform::CursorView& cursor,
               bool full) override {
    shown_.Present(page, cursor, full);
  }
  Event Poll() override { return Next(); }
  Event Wait(int timeoutMs) override {
    // A program that keeps asking the same screen is stuck: stop it.
    if (++waits_ > kWaitLimit)
      throw NoAnswerFor{"(" + std::to_string(kWaitLimit) + " waits; the last screen:)\n" +
                        Screen()};
    if (pending_.empty() && !Answer(false)) {
      if (timeoutMs >= 0) {
        clock_.time.SleepMs(timeoutMs);
        return {};
      }
      throw NoAnswerFor{Screen()};
    }
    return Next();
  }
  // Whether the pretend terminal shows pictures (256 colours, UTF-8); it
  // does not unless a test says so.
  void SetShowsPictures(bool on) { pictures_ = on; }
  bool ShowsPictures() override { return pictures_; }
  void SetMouse(bool, bool) override {}
  void SetTitle(const std::string&) override {}
  void Bell() override {}
  platform::TerminalSize Size() override { return shown_.Size(); }
  void Suspend() override {}
  void Resume() override {}
  void Restore() override {}

 private:
  struct PausingClock final : platform::Clock {
    explicit PausingClock(PersonAtConsole& p) : person(p) {}
    void SleepMs(int ms) override {
      time.SleepMs(ms);
      if (ms > 0 && person.pending_.empty()) person.Answer(true);
    }
    int64_t NowMs() override { return time.NowMs(); }
    double SecondsSinceMidnight() override { return time.SecondsSinceMidnight(); }
    PersonAtConsole& person;
    platform::VirtualClock time;
  };

  struct Rule {
    std::string text;
    std::vector<Event> keys;
    int times;
    bool whilePlaying;
    int used = 0;
  };

  // Types the keys of the first rule that fits the screen; false when none.
  bool Answer(bool playing) {
    const std::string screen = Screen();
    for (Rule& r : rules_) {
      if (r.whilePlaying != playing) continue;
      if (r.times != 0 && r.used >= r.times) continue;
      if (screen.find(r.text) == std::string::npos) continue;
      ++r.used;
      pending_.insert(pending_.end(), r.keys.begin(), r.keys.end());
      return true;
    }
    return false;
  }
  Event Next() {
    if (pending_.empty()) return {};
    Event e = pending_.front();
    pending_.pop_front();
    return e;
  }

  static constexpr long kWaitLimit = 20000;
  platform::MemoryDevice shown_;
  PausingClock clock_;
  long waits_ = 0;
  bool pictures_ = false;
  std::vector<Rule> rules_;
  std::deque<Event> pending_;
};

}  // namespace testing_support
