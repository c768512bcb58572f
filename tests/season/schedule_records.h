// Schedule-file date records built column by column for the season tests.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

// One game slot of a date record: visitor and home team files and the
// options text.
struct ScheduleSlot {
  std::string visitor, home, options;
};

// A date record of `length` bytes: the mark, the date and the slots.
inline std::string DateRecord(size_t length, const std::string& date,
                              const std::vector<ScheduleSlot>& slots, char mark = ' ') {
  std::string r(length, ' ');
  r[0] = mark;
  r.replace(2, 8, date);
  for (size_t k = 0; k < slots.size(); ++k) {
    const size_t off = 10 + 28 * k;
    platform::PutText(r, off, 8, slots[k].visitor);        // slot columns 1-8
    platform::PutText(r, off + 8, 8, slots[k].home);       // slot columns 9-16
    platform::PutText(r, off + 16, 12, slots[k].options);  // slot columns 17-28
  }
  return r;
}
