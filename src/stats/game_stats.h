// The statistics of a finished game: its result appended to ".STS" and each
// player's counters added to the season totals in memory (batting for every
// player who batted, pitching with the rest bookkeeping for every pitcher who
// pitched, fielding for every position played), and the hitting streaks kept.
// The totals reach the disk when SaveStats runs.
#pragma once

#include <string>

// The end-of-game statistics of a statistics run; nothing otherwise. Runs
// after the pitchers of record are settled and before GamesPlayed advances.
void RecordGameStats();

// Rest days a pitcher needs after a game with this many outs.
long StarterRestNeed(long outs);
long RelieverRestNeed(long outs);
// Days between the day of the year of the last rest update and today, across
// the turn of the year.
long DaysSince(long lastDay, long today);
// The rest days still needed today of a record's rest field and its day (the
// rule of the starting-pitcher choice): in a schedule run the days since are
// taken off, clamped to 0..4; otherwise the field as it is.
long RestDaysToday(long restField, long restDay);
// The same, for the day of the year `today` (the schedule's date).
long RestDaysToday(long restField, long restDay, long today);
