// The two teams in memory: the player records by roster slot, the tables by
// stat id that stay with a player wherever he moves, the pitchers' own batting
// lines by staff slot, the per-team values of the team file, and the small
// operations that move, copy and find players.
//
// Index spaces (every team dimension 0..2, element 0 empty: team 1 is the
// visiting team, team 2 the home team):
//   roster slot 1..51  slots 1-9 bat in that order; slots 10..LastPitcherSlot
//                      are the staff; the slots after it, up to the last player
//                      line, the bench; later slots stay empty (empty name)
//   pitcher slot 10..35  the staff slots of the per-pitcher tables
//   stat id 1..51      a player's line number in his team file, which is also
//                      the slot he was loaded into; it never changes
//   position code      0 none, 1 P, 2 C, 3 1B, 4 2B, 5 3B, 6 SS, 7 LF, 8 CF,
//                      9 RF, 10 DH
//
// A pitcher's line reuses several batting fields (innings for at-bats, ERA x
// 100 for runs batted in, wins, losses and saves for errors, steals and caught
// stealing): every reader must know whether the slot holds a pitcher.
//
// State lives in `teams` (one instance; a test resets it with
// `teams = TeamModel{}`).
#pragma once

#include <string>

#include "shell/globals.h"
#include "shell/table.h"

// Position codes.
constexpr long PosNone = 0;
constexpr long PosPitcher = 1;
constexpr long PosCatcher = 2;
constexpr long PosFirstBase = 3;
constexpr long PosSecondBase = 4;
constexpr long PosThirdBase = 5;
constexpr long PosShortstop = 6;
constexpr long PosLeftField = 7;
constexpr long PosCenterField = 8;
constexpr long PosRightField = 9;
constexpr long PosDesignatedHitter = 10;

// Number of (games, position) pairs a player line lists.
constexpr long ListedPairCount = 4;

// One roster slot: exactly the values that move with the player when two
// slots are exchanged (`PlayerSwitch` swaps two of these records and nothing
// else). For a pitcher's line the fields after the slash hold his pitching.
struct PlayerRecord {
  // TRUE once the player has left the game (replaced, or pitched and
  // relieved); he may not come back. A per-game value: emptied before every
  // game by the game driver, never read from the file.
  bool PlayerUsed = false;
  // "Surname, First" (the surname alone when the file gives no first name).
  std::string PlayerName;
  // Platoon mark (blank or empty = none). A line-up player and a bench player
  // with the same mark are platoon partners.
  std::string PlatoonMark;
  // Batters: "L", "R", or switch "S" / "B". Pitchers throw "L" or "R", in
  // lower case ("l", "r") when he bats from the other side.
  std::string PlayerHand;
  // A pitcher's hitting letter "A".."E" (his made-up batting line).
  std::string PitcherHittingGrade;
  long PlayerStatId = 0;        // stat id of the player whose line the slot holds
  long PlayerPosition = 0;      // position code he plays now
  long DatAtBatsOrInnings = 0;  // at-bats / innings pitched (a 0 in the file is stored as 1)
  long DatHits = 0;             // hits / hits allowed
  long DatDoubles = 0;          // doubles / doubles allowed
  long DatTriples = 0;          // triples / triples allowed
  long DatHomeRuns = 0;         // home runs / home runs allowed
  long DatWalks = 0;            // walks / walks allowed
  // "A".."J": the batter's chance of being hit by a pitch, "A" the highest.
  std::string HitByPitchGrade;
  long DatStrikeouts = 0;             // strikeouts / strikeouts pitched
  long DatRbiOrEra = 0;               // runs batted in / earned-run average x 100
  long DatDefenseOrWins = 0;          // errors (HasErrorData) or fielding thousandths / wins
  long DatStolenBasesOrLosses = 0;    // stolen bases / losses
  long DatCaughtStealingOrSaves = 0;  // caught stealing / saves
  long DatGames = 0;                  // games
  // The player's (games, position) pairs k = 1..4 (element 0 unused): the
  // position code (0 = empty pair) and the games there. For a pitcher pair 1
  // holds his games started and pairs 2-4 mean nothing.
  Table<long, 0, ListedPairCount> ListedPosition;
  Table<long, 0, ListedPairCount> ListedPositionGames;
  long Speed = 0;  // running speed 1..9; 0 for position 0 or 1; 3 for a made-up pitcher line
  bool operator==(const PlayerRecord&) const = default;
};

struct TeamModel {
  // --- By roster slot (0..51, team 0..2) ------------------------------------
  Table2<PlayerRecord, 0, RosterSlots, 0, 2> Roster;

  // --- By staff slot (10..35, team 0..2): the pitcher's own batting record;
  // stays with the staff slot, 0 when his line has none --------------------
  Table2<long, 10, PitcherSlotLimit, 0, 2> PitcherBatAtBats, PitcherBatHits, PitcherBatHomeRuns,
      PitcherBatWalks, PitcherBatStrikeouts;

  // --- By stat id (0..51, team 0..2), set at load and never moved -----------
  Table2<std::string, 0, RosterSlots, 0, 2> StatName;  // name as loaded (form of PlayerName)
  Table2<std::string, 0, RosterSlots, 0, 2> StatHand;  // hand letter as loaded
  Table2<long, 0, RosterSlots, 0, 2> PrimaryPosition;  // position code as loaded
  // Another line of the team has the same surname: the short display name is
  // then the initial, a point and the surname.
  Table2<bool, 0, RosterSlots, 0, 2> SameLastName;

  // --- Per team (0..2), from the team file header and options ---------------
  Table<std::string, 0, 2> TeamLeague;    // league letter, upper case
  Table<std::string, 0, 2> TeamDivision;  // division letter, upper case
  Table<std::string, 0, 2> TeamCentury;   // 2 digits
  Table<std::string, 0, 2> TeamSeason;    // 4 digits
  Table<std::string, 0, 2>
      TeamName;  // 12-character label; first two characters the season's last two digits
  Table<std::string, 0, 2> TeamWonLost;   // "WL=" text
  Table<std::string, 0, 2> TeamLogoFile;  // path of an existing logo picture
  Table<long, 0, 2> DHRule;               // -1 "DH=Y", 1 "DH=N", 0 not given
  Table<bool, 0, 2> FemaleTeam;           // "GEN=F": commentary says she / her
  Table<long, 0, 2> TeamColor;            // colour attribute, foreground + 16 x background
  // Last staff slot, 10..35 once the file has closed the staff.
  Table<long, 0, 2> LastPitcherSlot;

  // --- Per team, worked out by the loader -----------------------------------
  Table<bool, 0, 2> HasErrorData;  // the file carries errors (else fielding thousandths)
  Table<long, 0, 2> HasSBData;     // -1 steals and caught stealing, 1 steals only, 0 none
  Table<bool, 0, 2> HasStartsData, HasSavesData, HasPitcherHRData, HasDuplicateNames;
  Table<float, 0, 2> GamesPerStart;
  Table<float, 0, 2> TeamSpeed;

  // --- Per team, set by the loader's callers --------------------------------
  Table<std::string, 0, 2> TeamFile;    // file name (".DAT" added by the loader when it has none)
  Table<std::string, 0, 2> TeamFolder;  // folder the team picker found it in

  // A team file could not be loaded: set by the loader, cleared by its caller.
  bool TeamLoadFailed = false;

  // --- Line-up bookkeeping ----------------------------------------------------
  // For each batting slot 1..9 (0 unused): the two-digit stat ids of everyone
  // who has batted in it this game, starter first ("0312": stat id 3 started,
  // stat id 12 replaced him).
  Table2<std::string, 0, 9, 0, 2> BattingSlotHistory;
  bool operator==(const TeamModel&) const = default;
};
extern TeamModel teams;

// The player record of a slot: `Player(s, t).PlayerName`.
inline PlayerRecord& Player(long slot, long team) {
  return teams.Roster(slot, team);
}

// Makes the record a new one, but its used flag; the texts keep their
// buffers (cheaper than an assignment of a new record).
inline void EmptyPlayerRecord(PlayerRecord& p) {
  p.PlayerName.clear();
  p.PlatoonMark.clear();
  p.PlayerHand.clear();
  p.PitcherHittingGrade.clear();
  p.HitByPitchGrade.clear();
  p.PlayerStatId = p.PlayerPosition = 0;
  p.DatAtBatsOrInnings = p.DatHits = p.DatDoubles = p.DatTriples = p.DatHomeRuns = p.DatWalks = 0;
  p.DatStrikeouts = p.DatRbiOrEra = p.DatDefenseOrWins = p.DatStolenBasesOrLosses = 0;
  p.DatCaughtStealingOrSaves = p.DatGames = 0;
  p.ListedPosition.Clear();
  p.ListedPositionGames.Clear();
  p.Speed = 0;
}

// Empties the team model for a new game set-up: the player records (all but
// `PlayerUsed`, which belongs to the per-game arrays), the pitchers' batting
// lines, the stat-id tables except `SameLastName`, the slot histories, the
// team labels (league, division, century, season, name, won-lost, logo) and the
// game's score-card log. Leaves the values the loader sets for every team
// (DHRule, FemaleTeam, TeamColor, LastPitcherSlot, the Has* flags,
// GamesPerStart, TeamSpeed), TeamFile and TeamFolder, SameLastName and the
// park tables.
void InitTeamArrays();

// Exchanges the player records of two slots of a team. Checks, in this order,
// slot1 and slot2 in 1..51 and team in 1..2; on the first failure shows "Bad
// call to player switch: P1=" (or "P2=", "team=") with the number and changes
// nothing.
void PlayerSwitch(long slot1, long slot2, long team);

// Moves the player record of slot `from` to slot `to` of the team; the
// records between move one place towards `from`. The same as exchanging
// neighbours (`PlayerSwitch`) from `from` up to `to`, with the same checks
// and messages.
void MovePlayerRecord(long from, long to, long team);

// Gives the target slot the batting line of the source slot: the file
// statistics but games, the hand, the speed and the four listed pairs. Name,
// platoon mark, grades, stat id, position, games and the used flag stay.
void CopyPlayerLine(long source, long target, long team);

// The roster slot of the fielding team's (`TeamInField`) player at a position
// 1..9: `CurrentPitcher` for 1, else the first batting slot 1..9 that plays
// it; 9 when none of slots 1..8 does (whatever slot 9 holds).
long SlotOfPosition(long position);

// The name is that of a pitcher the team has used in this game (one of its
// first `np` entries of `iyp`).
bool IsUsedPitcherName(const std::string& name, long team);

// The first slot from `first` to `last` whose name equals `name` exactly (and
// whose position equals `position` when that is not 0); 0 when none. The scan
// stops at the first slot whose name is empty or starts below "!".
long FindPlayerByName(long first, long last, long team, const std::string& name, long position);

// FALSE when the name is in batting slots 1-9, or when the first bench slot
// with that name (LastPitcherSlot+1 .. 51) has left the game; TRUE otherwise
// (also when the name is nowhere on the team).
bool IsUnusedReserve(const std::string& name, long team);

// TRUE when one of the slot's four listed positions is `position`.
bool CanPlayPosition(long position, long slot, long team);

// The position rule for a player without listed pairs: can a player whose
// own position is `own` take the place `place`? A catcher's place takes only
// 2, first base 3 or 5, second base 4 or 6, third base 5 or 6, shortstop only
// 6, an outfield place 7, 8 or 9; any other place is not covered (false).
bool PositionFallbackAllows(long place, long own);

// Appends the stat id as two digits to the batting slot's history; slots
// above 9 (and below 1) are ignored.
void AddSlotHistory(long slot, long team, long statId);

// Starts every batting slot's history of both teams afresh with the stat id
// of the player now in it.
void ResetSlotHistory();

// True when the slot is on the team's pitching staff (10..LastPitcherSlot).
bool IsPitcherSlot(long slot, long team);
