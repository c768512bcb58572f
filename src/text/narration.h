// The play-by-play narration: a text for an event is looked up in the message
// table by its four-part key (category, fielder, step, detail), one of the
// key's alternatives is drawn at random, the players' names and the fielder's
// place are put into it, and the line goes to the play-by-play queue
// (`game.PlayByPlayQueue`, lines 1..`game.PendingPlayByPlay`, 50 characters
// each, at most 12) that the game driver prints after each pitch.
//
// Codes in a message text:
//   @  player 1's first name and surname      *  player 1's surname
//   #  the place of the fielder with the ball ("short", "left", ...)
//   %  player 2's surname
// Only one of "@", "*" and "#" is replaced in a line: "#" when the line has
// one, else the "*" (with the full name when the line also holds an "@"),
// else the "@". A line that starts with "~" says nothing.
#pragma once

#include <string>
#include <string_view>

#include "shell/table.h"
#include "text/message_file.h"

// Message categories: the first key part, by event group.
inline constexpr const char* MSG_BATTER_UP = "01";
inline constexpr const char* MSG_GROUNDER = "02";
inline constexpr const char* MSG_GROUNDER_COLOR = "03";
inline constexpr const char* MSG_INFIELD_LINER = "04";
inline constexpr const char* MSG_POP_UP = "05";
inline constexpr const char* MSG_FLY_BALL = "06";
inline constexpr const char* MSG_LINE_DRIVE = "07";
inline constexpr const char* MSG_DOUBLE_PLAY = "08";
inline constexpr const char* MSG_DEEP_DRIVE = "09";
inline constexpr const char* MSG_LONG_HIT = "10";
inline constexpr const char* MSG_DOUBLE = "11";
inline constexpr const char* MSG_OUTFIELD_SINGLE = "12";
inline constexpr const char* MSG_RUNNER_OUT = "14";
inline constexpr const char* MSG_RUNNER_SAFE = "15";
inline constexpr const char* MSG_RUNNER_HOLDS = "16";
inline constexpr const char* MSG_TAG_UP = "17";
inline constexpr const char* MSG_WALK = "18";
inline constexpr const char* MSG_STRIKEOUT = "19";
inline constexpr const char* MSG_DEFENSE_MOVE = "20";
inline constexpr const char* MSG_GROUNDER_ERROR = "21";
inline constexpr const char* MSG_BALL_THROUGH = "22";
inline constexpr const char* MSG_INFIELD_HIT = "23";
inline constexpr const char* MSG_BUNT = "24";
inline constexpr const char* MSG_STEAL = "25";
inline constexpr const char* MSG_PITCHING_CHANGE = "26";
inline constexpr const char* MSG_PINCH = "27";
inline constexpr const char* MSG_SUBSTITUTION = "28";
inline constexpr const char* MSG_MISC = "29";
inline constexpr const char* MSG_FIELDING_ERROR = "30";
inline constexpr const char* MSG_BASERUNNING = "31";
inline constexpr const char* MSG_PRE_PITCH = "32";
inline constexpr const char* MSG_BATTER_STILL_UP = "33";
inline constexpr const char* MSG_BIG_PLAY = "40";

// Alternatives of one key that a lookup draws from; further ones are never used.
constexpr long MessageAlternativeLimit = 15;

// Looks the key up, draws one of its first 15 alternatives (one RandomInt
// draw), puts in the names of player 1 (slot, team) and player 2 (slot2,
// team2) and the fielder's place, and queues the line for `team`. A slot of 0
// or less names nobody and leaves its codes in the line. With no delay and
// both teams managed by the computer the codes stay unreplaced (nothing shows
// the line). A key not in the table queues "Not found in baseball.msg:" and
// the nine-character key. Lines are cut to `ScreenLeft` + 38 characters.
void PlayByPlayMessage(std::string_view category, std::string_view fielder, std::string_view step,
                       std::string_view detail, long slot, long team, long slot2, long team2);

// Appends a line to the play-by-play queue, cut or padded to 50 characters;
// a line beyond the 12th is dropped. For a women's team (`FemaleTeam`) "He ",
// "He'", " he ", " he's ", " him", " HIM", " guy", " his ", " fellow" and
// " himself" become the women's words. Team 0 is no team.
void AddPlayByPlay(long team, std::string_view text);

// Binary search of records sorted on their columns keyColumn ..
// keyColumn + keyLength - 1 (from 1) for `key`, over indexes low..high.
// `found` is the index of a record whose columns equal the key, or 0;
// `position` the lower bound where the search ended.
void BinarySearchRecords(const Table<std::string, 0, MessageRecordLimit>& records, long keyColumn,
                         long keyLength, long low, long high, std::string_view key, long& found,
                         long& position);

// Puts the replacement in the place of the one character at `position` (from
// 1) of the text.
void ReplaceMessageCode(std::string& text, size_t position, std::string_view replacement);
