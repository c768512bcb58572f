// The memory device: no terminal at all. Tests script its input (keys, clicks,
// sizes) and read back what the program last showed. Waiting for input when the
// script has run out raises InputScriptExhausted, so a test never hangs.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/device.h"

namespace platform {

class MemoryDevice final : public ConsoleDevice {
 public:
  explicit MemoryDevice(int rows = 25, int cols = 80) : size_{rows, cols} {}

  // --- Script -------------------------------------------------------------
  // Scripted events arrive one by one while the program waits for input
  // (Wait). Events typed ahead are already pending: Poll sees them, and a
  // clearing of the keyboard discards them.
  void PushEvent(const InputEvent& e) { events_.push_back(e); }
  void TypeAhead(const InputEvent& e) { ahead_.push_back(e); }
  void TypeAhead(const std::string& text);
  // Each character of the text becomes one key event.
  void Type(const std::string& text);
  void Key(int c) { PushEvent(InputEvent::Char(c)); }
  // An extended key by its (positive) scan code, or a key code as the game
  // uses it: negative codes are extended keys.
  void KeyCode(int code);
  void Click(int row, int col, int button = 1) { PushEvent(InputEvent::Click(row, col, button)); }
  void DoubleClick(int row, int col) { PushEvent(InputEvent::Click(row, col, 1, true)); }
  void SetSize(int rows, int cols) { size_ = {rows, cols}; }
  // Whether the pretend terminal shows pictures (256 colours, UTF-8): it
  // does unless a test says otherwise.
  void SetShowsPictures(bool on) { showsPictures_ = on; }
  size_t PendingEvents() const { return events_.size() + ahead_.size(); }

  // --- What was shown ----------------------------------------------------
  // The page as last presented, the picture plane composed over the text:
  // where the picture covers a cell, the cell holds the code-page-437
  // character and the console colours nearest the picture's cell (so a text
  // under the picture cannot be read), and ShownPicture tells which.
  const std::vector<Cell>& Shown() const { return shown_; }
  int ShownRows() const { return shownRows_; }
  int ShownCols() const { return shownCols_; }
  // The text of a shown row (1-based), code-page-437 bytes as chars.
  std::string ShownRow(int row) const;
  CursorView ShownCursor() const { return cursor_; }
  // The picture cell shown at (row, col), 1-based; `shown` false where the
  // text shows (or no picture was presented).
  PictureCell ShownPicture(int row, int col) const;
  // How many cells of the last present show the picture.
  int ShownPictureCells() const;
  // What was shown each time the program waited for input, in order: the
  // screen a person would have looked at before typing the next key.
  size_t WaitCount() const { return waitScreens_.size(); }
  // The text of every page presented, in order (rows ended by "\n"): each
  // message box a test caused can be read, also after it was taken down.
  const std::vector<std::string>& Presented() const { return presented_; }
  std::string PresentedText() const;
  // How many times the text came into view (pages that show it, counted
  // once for each run of pages in a row).
  int Appearances(const std::string& text) const;
  void ClearPresented() { presented_.clear(); }
  std::string WaitRow(size_t wait, int row) const;
  Cell WaitCell(size_t wait, int row, int col) const;
  int PresentCount() const { return presents_; }
  int BellCount() const { return bells_; }
  std::string Title() const { return title_; }
  bool MouseOn() const { return mouseOn_; }
  bool MouseReleases() const { return mouseReleases_; }
  int Suspends() const { return suspends_; }
  bool Restored() const { return restored_; }

  // --- ConsoleDevice -----------------------------------------------------
  void Present(const PageView& page, const CursorView& cursor, bool full) override;
  InputEvent Poll() override;
  InputEvent Wait(int timeoutMs) override;
  void SetMouse(bool on, bool releases) override {
    mouseOn_ = on;
    mouseReleases_ = releases;
  }
  void SetTitle(const std::string& title) override { title_ = title; }
  void Bell() override { ++bells_; }
  TerminalSize Size() override { return size_; }
  bool ShowsPictures() override { return showsPictures_; }
  void Suspend() override { ++suspends_; }
  void Resume() override {}
  void Restore() override { restored_ = true; }

 private:
  std::deque<InputEvent> events_;
  std::deque<InputEvent> ahead_;
  TerminalSize size_;
  std::vector<Cell> shown_;
  std::vector<PictureCell> shownPicture_;
  bool showsPictures_ = true;
  std::vector<std::vector<Cell>> waitScreens_;
  std::vector<std::string> presented_;
  int shownRows_ = 0, shownCols_ = 0;
  CursorView cursor_;
  int presents_ = 0, bells_ = 0, suspends_ = 0;
  std::string title_;
  bool mouseOn_ = false, mouseReleases_ = false, restored_ = false;
};

}  // namespace platform
