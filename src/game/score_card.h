// The game's score-card log: every plate appearance, runner out, wild pitch,
// substitution and note of the game, entry by entry (entries 1 ..
// `game.ScoreCardCount` of `game.ScoreCardLog`, at most 300). The score-card
// view and file read it.
#pragma once

#include <string>
#include <string_view>

#include "game/game_state.h"

// Event codes of a score-card entry.
inline constexpr std::string_view SC_PLAY = " ";           // result of a plate appearance
inline constexpr std::string_view SC_LINEUP = "0";         // a starter's position
inline constexpr std::string_view SC_OUT_AT_BASE_1 = "1";  // runner out at first .. "4" home
inline constexpr std::string_view SC_WILD_PITCH = "5";     // "WP" or "PB"
inline constexpr std::string_view SC_STOLEN_BASE = "6";
inline constexpr std::string_view SC_PINCH_RUNNER = "7";
inline constexpr std::string_view SC_PINCH_HIT_PLAY = "8";
inline constexpr std::string_view SC_REPLACED = "9";
inline constexpr std::string_view SC_PITCHER = "A";
inline constexpr std::string_view SC_NOTE = "X";

constexpr size_t ScoreCardRecordLength = 45;

// Adds an entry: the current inning, the team and player given, the first
// character of the code, the text cut or padded to 30, the base marks of the
// runners now on base and the runs the team at bat scored since
// `RunsBeforePlay`. A log of 300 entries drops the entry silently.
void AddScoreCardEntry(long team, long player, std::string_view code, std::string_view text);

// The 45 bytes of an entry: inning, team, player (16-bit little-endian),
// code (1), text (30), the three base marks (2 each) and the runs (2).
std::string EncodeScoreCardRecord(const ScoreCardRecord& record);
// The entry of 45 bytes; std::invalid_argument for any other length.
ScoreCardRecord DecodeScoreCardRecord(std::string_view bytes);

// The totals block of the "Inning Summary" window at (row, col).
void HalfInningTotals(long row, long col);
