/*
 * Stands in for a terminal with two input queues and copies of what was presented. Present
 * composes the picture over the text into one grid, and the row and cell readers, the page log and
 * the wait snapshots all draw on that grid. Wait saves the grid before it looks for input, so a
 * snapshot shows the last Present made before that wait.
 */
#include "platform/memory_device.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/palette.h"

namespace platform {

void MemoryDevice::Type(const std::string& text) {
  for (unsigned char c : text) PushEvent(InputEvent::Char(c));
}

void MemoryDevice::TypeAhead(const std::string& text) {
  for (unsigned char c : text) TypeAhead(InputEvent::Char(c));
}

// The sign picks the event: -72 becomes Scan(72), while 72, and 0 too, go in as Char.
void MemoryDevice::KeyCode(int code) {
  if (code < 0)
    PushEvent(InputEvent::Scan(-code));
  else
    PushEvent(InputEvent::Char(code));
}

std::string MemoryDevice::ShownRow(int row) const {
  std::string s;
  if (row < 1 || row > shownRows_) return s;
  for (int c = 0; c < shownCols_; ++c) s += static_cast<char>(shown_[(row - 1) * shownCols_ + c].ch);
  return s;
}

std::string MemoryDevice::WaitRow(size_t wait, int row) const {
  std::string s;
  if (wait >= waitScreens_.size() || row < 1 || row > shownRows_) return s;
  for (int c = 0; c < shownCols_; ++c)
    s += static_cast<char>(waitScreens_[wait][(row - 1) * shownCols_ + c].ch);
  return s;
}

Cell MemoryDevice::WaitCell(size_t wait, int row, int col) const {
  if (wait >= waitScreens_.size() || row < 1 || row > shownRows_ || col < 1 || col > shownCols_)
    return {};
  return waitScreens_[wait][(row - 1) * shownCols_ + (col - 1)];
}

void MemoryDevice::Present(const PageView& page, const CursorView& cursor, bool full) {
  ++presents_;
  shownRows_ = page.rows;
  shownCols_ = page.cols;
  const size_t count = static_cast<size_t>(page.rows) * page.cols;
  shown_.assign(page.cells, page.cells + count);
  shownPicture_.assign(count, PictureCell{});
  if (page.picture) {
    for (size_t i = 0; i < count; ++i) {
      if (!page.picture[i].shown) continue;
      shownPicture_[i] = page.picture[i];
      shown_[i] = {PictureCellCp437(page.picture[i]), PictureCellAttr(page.picture[i])};
    }
  }
  cursor_ = cursor;
  // Built only after the picture is composed, since ShownRow reads shown_: text under a picture
  // cell is missing from the log too. A 25 by 80 page takes 25 * 81 = 2025 bytes.
  std::string text;
  text.reserve(static_cast<size_t>(page.rows) * (page.cols + 1));
  for (int r = 1; r <= page.rows; ++r) text += ShownRow(r) + "\n";
  presented_.push_back(std::move(text));
}

PictureCell MemoryDevice::ShownPicture(int row, int col) const {
  if (row < 1 || row > shownRows_ || col < 1 || col > shownCols_) return {};
  return shownPicture_[static_cast<size_t>(row - 1) * shownCols_ + (col - 1)];
}

int MemoryDevice::ShownPictureCells() const {
  return static_cast<int>(
      std::count_if(shownPicture_.begin(), shownPicture_.end(), [](const PictureCell& c) { return c.shown; }));
}

std::string MemoryDevice::PresentedText() const {
  std::string all;
  for (const auto& page : presented_) all += page;
  return all;
}

// Counts changes from absent to present: pages with yes, yes, no, yes give 2. A text that runs
// over a row's end matches only if it holds the "\n" between the rows.
int MemoryDevice::Appearances(const std::string& text) const {
  int n = 0;
  bool before = false;
  for (const auto& page : presented_) {
    const bool now = page.find(text) != std::string::npos;
    if (now && !before) ++n;
    before = now;
  }
  return n;
}

InputEvent MemoryDevice::Poll() {
  if (ahead_.empty()) return {};
  InputEvent e = ahead_.front();
  ahead_.pop_front();
  return e;
}

InputEvent MemoryDevice::Wait(int timeoutMs) {
  // Comes before every way out, so a wait that times out or throws is counted as well.
  waitScreens_.push_back(shown_);
  if (!ahead_.empty()) return Poll();
  if (events_.empty()) {
    // A timeout of 0 or more sleeps on the platform clock and returns an empty event; a negative
    // one has no end, so it throws.
    if (timeoutMs >= 0) {
      GetClock().SleepMs(timeoutMs);
      return {};
    }
    throw InputScriptExhausted{};
  }
  InputEvent e = events_.front();
  events_.pop_front();
  return e;
}

}  // namespace platform
