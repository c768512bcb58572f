/*
 * Puts index and bounds into the error text: "table index 3 outside 0..2".
 */
#include "shell/table.h"

void ThrowTableIndexError(long index, long lo, long hi) {
  throw TableIndexError("table index " + std::to_string(index) + " outside " + std::to_string(lo) +
                        ".." + std::to_string(hi));
}
