// Fixed-capacity tables with the game's own index ranges (slot 0..51, team
// 0..2, pitcher slots 10..35, ...). Indexing is checked: an index out of range
// raises TableIndexError instead of touching memory, and the game loop's
// error handling reports it and goes on.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

struct TableIndexError : std::out_of_range {
  using std::out_of_range::out_of_range;
};

[[noreturn]] void ThrowTableIndexError(long index, long lo, long hi);

// Elements Lo..Hi (both included).
template <typename T, long Lo, long Hi>
class Table {
  static_assert(Hi >= Lo);

 public:
  static constexpr long kLow = Lo;
  static constexpr long kHigh = Hi;
  static constexpr size_t kSize = static_cast<size_t>(Hi - Lo + 1);

  T& operator[](long i) {
    if (i < Lo || i > Hi) ThrowTableIndexError(i, Lo, Hi);
    return items_[static_cast<size_t>(i - Lo)];
  }
  const T& operator[](long i) const {
    if (i < Lo || i > Hi) ThrowTableIndexError(i, Lo, Hi);
    return items_[static_cast<size_t>(i - Lo)];
  }
  static constexpr bool InRange(long i) { return i >= Lo && i <= Hi; }
  // Empties the table: every element back to its default (0, empty text).
  void Clear() { items_.fill(T{}); }
  void Fill(const T& v) { items_.fill(v); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool operator==(const Table&) const = default;

 private:
  std::array<T, kSize> items_{};
};

// Two-dimensional table, e.g. (slot 0..51, team 0..2).
template <typename T, long Lo1, long Hi1, long Lo2, long Hi2>
class Table2 {
 public:
  T& operator()(long i, long j) {
    if (i < Lo1 || i > Hi1) ThrowTableIndexError(i, Lo1, Hi1);
    if (j < Lo2 || j > Hi2) ThrowTableIndexError(j, Lo2, Hi2);
    return items_[static_cast<size_t>(i - Lo1) * (Hi2 - Lo2 + 1) + static_cast<size_t>(j - Lo2)];
  }
  const T& operator()(long i, long j) const {
    return const_cast<Table2*>(this)->operator()(i, j);
  }
  void Clear() { items_.fill(T{}); }
  void Fill(const T& v) { items_.fill(v); }
  // Every element, the second index running fastest.
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  bool operator==(const Table2&) const = default;

 private:
  std::array<T, static_cast<size_t>(Hi1 - Lo1 + 1) * (Hi2 - Lo2 + 1)> items_{};
};
