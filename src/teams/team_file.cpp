#include "teams/team_file.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "media/photos.h"
#include "platform/files.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "teams/league.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

constexpr size_t kPaddedWidth = 100;

// A team file the game cannot play with: the line (1-based) and what is wrong.
struct Refusal {
  long line;
  std::string what;
};

// What a successful load takes from the file alone, for the team it was
// loaded into: the player records (but the per-game used flags), the
// pitchers' batting lines, the tables by stat id and the values of the header
// and of the staff. A later load of the unchanged file gives exactly these
// values again, so they are copied instead of parsed. What a load takes from
// elsewhere (the league lines, the park factors, the other team's colour, the
// logo and photograph files on disk) is worked out afresh at every load: the
// league key and the options lines are kept to that end.
struct TeamFileImage {
  platform::FileStamp stamp;
  // A file written shortly before it was read could be written again within
  // the same tick of the file system's clock and keep its stamp: until its
  // stamp is old enough, its bytes are kept and compared at every load.
  bool racy = false;
  std::string bytes;
  // Slot 0 and the player lines (slots 1..playerCount), each slot's values
  // side by side: a load copies them one slot after another. The slots
  // after them hold no player.
  struct Slot {
    PlayerRecord record;
    std::string statName, statHand;
    long primaryPosition = 0;
    bool sameLastName = false;
    // A staff slot's (10..35) own batting line.
    long batAtBats = 0, batHits = 0, batHomeRuns = 0, batWalks = 0, batStrikeouts = 0;
  };
  std::vector<Slot> slots;
  long playerCount = 0;
  std::string league, division, century, season, name;
  long lastPitcherSlot = 0;
  bool hasErrorData = false;
  long hasSBData = 0;
  bool hasStartsData = false, hasSavesData = false, hasPitcherHRData = false;
  bool hasDuplicateNames = false;
  float gamesPerStart = 0, teamSpeed = 0;
  // The options lines after the staff, each as OptionsText gives it.
  std::vector<std::string> optionsTexts;
};

// The images of the team files loaded in this process, by the path they were
// loaded from. An image is used only while the file's stamp is the one it was
// read with: a file changed on disk is read again.
std::map<std::string, TeamFileImage>& LoadedTeamFiles() {
  static std::map<std::string, TeamFileImage> images;
  return images;
}

// How long after its last change a file's stamp is trusted alone: longer
// than the coarsest clock of a file system (2 s on FAT).
constexpr int64_t kTrustedStampAgeNs = 3'000'000'000;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool StampTrusted(const platform::FileStamp& stamp) {
  return NowNs() - stamp.modifiedNs >= kTrustedStampAgeNs;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Columns from..to (1-based, both included) of a padded line.
std::string Cols(const std::string& line, size_t from, size_t to) {
  return line.substr(from - 1, to - from + 1);
}

// One player line being read: its columns and the line number for messages.
class PlayerLineReader {
 public:
  PlayerLineReader(const std::string& line, long lineNumber)
      : line_(line), lineNumber_(lineNumber) {}

  // The number in columns from..to, where a negative one cannot be: it is
  // refused.
  long Number(size_t from, size_t to) const {
    bool negative = false;
    const long v = TeamFileNumber(Cols(line_, from, to), &negative);
    if (negative)
      throw Refusal{lineNumber_, "negative number in columns " + std::to_string(from) + "-" +
                                     std::to_string(to) + "."};
    return v;
  }
  // The number in columns from..to, negative or not, where the loader has a
  // meaning for every value (or does not use it).
  long AnyNumber(size_t from, size_t to) const { return TeamFileNumber(Cols(line_, from, to)); }
  std::string Text(size_t from, size_t to) const { return Cols(line_, from, to); }
  char At(size_t col) const { return line_[col - 1]; }

 private:
  const std::string& line_;
  long lineNumber_;
};

// The position of a (games, position) pair's position column: "D" is the
// designated hitter, a digit is its value, anything else 0.
long PairPosition(char c) {
  if (c == 'D' || c == 'd') return PosDesignatedHitter;
  if (c >= '0' && c <= '9') return c - '0';
  return 0;
}

void ReadPlayerLine(long t, long n, bool staffClosed, const PlayerLineReader& in,
                    std::vector<long>& speedRating) {
  PlayerRecord r;
  r.PlayerUsed = Player(n, t).PlayerUsed;  // a per-game value, not the file's
  r.PlatoonMark = in.Text(5, 5);
  r.PlayerPosition = in.Number(7, 8);
  if (r.PlayerPosition > PosDesignatedHitter)
    throw Refusal{
        0, "position code " + std::to_string(r.PlayerPosition) + " in columns 7-8 (0-10 allowed)."};
  // A pitcher among the bench players is stored as a right fielder.
  if (staffClosed && r.PlayerPosition == PosPitcher) r.PlayerPosition = PosRightField;

  const std::string field = in.Text(10, 27);
  const std::string first = FirstName(field);
  r.PlayerName = first.empty() ? LastName(field) : LastName(field) + ", " + first;
  // The statistics know a player by his name: a nameless one would play
  // without his games ever being booked.
  if (IsBlank(LastName(field))) throw Refusal{0, "no player name in columns 10-27."};

  r.DatAtBatsOrInnings = in.Number(28, 30);
  if (r.DatAtBatsOrInnings == 0) r.DatAtBatsOrInnings = 1;
  r.DatHits = in.Number(32, 34);
  r.DatDoubles = in.Number(36, 38);
  r.DatTriples = in.Number(40, 42);
  r.DatHomeRuns = in.Number(44, 46);
  r.DatWalks = in.Number(48, 50);
  r.HitByPitchGrade = in.Text(51, 51);
  r.DatStrikeouts = in.Number(52, 54);
  r.DatRbiOrEra = in.Number(56, 58);
  r.PlayerHand = in.Text(60, 60);
  r.DatDefenseOrWins = in.Number(62, 64);
  // Without steal data a position player's steal columns hold his speed
  // rating and are emptied afterwards; only the rating's "at least 1" reads
  // them.
  const bool stealColumnsUnused = teams.HasSBData[t] == 0 && r.PlayerPosition >= 2;
  r.DatStolenBasesOrLosses = stealColumnsUnused ? in.AnyNumber(65, 67) : in.Number(65, 67);
  r.DatCaughtStealingOrSaves = stealColumnsUnused ? in.AnyNumber(68, 70) : in.Number(68, 70);
  r.DatGames = in.Number(72, 74);
  r.PitcherHittingGrade = in.Text(81, 81);

  // The four (games, position) pairs. A pair of 0 games or less is no pair;
  // on a staff line pair 1 is the pitcher's games started, which cannot be
  // negative, and pairs 2-4 are his own batting columns, read below.
  const bool staffLine = !staffClosed && n >= 10;
  static constexpr size_t kGamesCol[] = {0, 76, 82, 88, 94};
  for (long k = 1; k <= ListedPairCount; ++k) {
    const size_t from = kGamesCol[k], to = kGamesCol[k] + 2;
    const long games = staffLine && k == 1 ? in.Number(from, to) : in.AnyNumber(from, to);
    r.ListedPositionGames[k] = std::max(games, 0L);
    r.ListedPosition[k] = games > 0 ? PairPosition(in.At(kGamesCol[k] + 4)) : 0;
  }
  // Pairs at the pitcher's position are dropped; the pairs after move up.
  for (long k = 1; k <= ListedPairCount; ++k) {
    if (r.ListedPosition[k] != PosPitcher) continue;
    for (long j = k; j < ListedPairCount; ++j) {
      r.ListedPosition[j] = r.ListedPosition[j + 1];
      r.ListedPositionGames[j] = r.ListedPositionGames[j + 1];
    }
    r.ListedPosition[ListedPairCount] = 0;
    r.ListedPositionGames[ListedPairCount] = 0;
  }

  // A staff pitcher's own batting line.
  if (n >= 10 && n <= PitcherSlotLimit) {
    const bool own = !staffClosed && r.PlayerPosition == PosPitcher;
    teams.PitcherBatAtBats(n, t) = own ? in.Number(83, 85) : 0;
    teams.PitcherBatHits(n, t) = own ? in.Number(87, 89) : 0;
    teams.PitcherBatHomeRuns(n, t) = own ? in.Number(91, 92) : 0;
    teams.PitcherBatWalks(n, t) = own ? in.Number(94, 96) : 0;
    teams.PitcherBatStrikeouts(n, t) = own ? in.Number(98, 100) : 0;
  }
  // Without steal data the file gives the speed rating itself.
  speedRating[static_cast<size_t>(n)] = teams.HasSBData[t] == 0 ? in.AnyNumber(66, 67) : 0;

  r.PlayerStatId = n;
  r.Speed = 0;
  Player(n, t) = r;
  teams.StatName(n, t) = r.PlayerName;
  teams.PrimaryPosition(n, t) = r.PlayerPosition;
  teams.StatHand(n, t) = r.PlayerHand;
}

void ReadHeaderLine(long t, const std::string& line) {
  TeamModel& m = teams;
  m.TeamLeague[t] = Upper(Cols(line, 2, 2));
  m.TeamDivision[t] = Upper(Cols(line, 10, 10));
  m.TeamCentury[t] = Cols(line, 11, 12);
  m.TeamSeason[t] = Cols(line, 11, 14);
  m.TeamName[t] = Cols(line, 13, 24);
  m.HasErrorData[t] = Upper(Cols(line, 62, 63)) == "ER";
  const bool sb = Upper(Cols(line, 65, 67)).find("SB") != std::string::npos;
  const bool cs = Upper(Cols(line, 68, 70)).find("CS") != std::string::npos;
  m.HasSBData[t] = sb && cs ? -1 : (sb ? 1 : 0);
  // The league averages of the season are in place before any player line.
  SetTeamLeagueAverages(static_cast<int>(t), m.TeamSeason[t] + m.TeamLeague[t]);
}

void ApplyColorOption(long t, const std::string& name) {
  for (int c = 0; c <= 15; ++c) {
    if (constants.ColorNames[c] != name) continue;
    const bool blackText = c == 7 || c == 10 || c == 11 || c == 14 || c == 15;
    teams.TeamColor[t] = ColorAttr(blackText ? 0 : 15, c);
    // The visitors give way when the home team chose the same colour.
    if (t == 2 && teams.TeamColor[2] == teams.TeamColor[1]) teams.TeamColor[1] = ColorAttr(0, 7);
    return;
  }
}

void ApplyLogoOption(long t, const std::string& value) {
  std::string path = value;
  if (!settings.OverrideLogoDir.empty()) {
    const std::string normalized = platform::NormalizeSlashes(value);
    const size_t slash = normalized.rfind('/');
    const std::string name = slash == std::string::npos ? normalized : normalized.substr(slash + 1);
    path = platform::JoinPath(settings.OverrideLogoDir, name);
  }
  if (platform::FileExists(path)) teams.TeamLogoFile[t] = path;
}

void ApplyParkOption(long t, const std::string& value) {
  // The percentages keep their fractions: 102.5 is 1.025 before the damping.
  const size_t slash = value.find('/');
  const float a = static_cast<float>(TeamFileReal(value.substr(0, slash)));
  const float b =
      slash == std::string::npos ? a : static_cast<float>(TeamFileReal(value.substr(slash + 1)));
  SetTeamParkFactors(static_cast<int>(t), a, b);
}

// An options line as its items are read: without its "*" and the blanks
// after the last item, in upper case.
std::string OptionsText(const std::string& line) {
  return Upper(TrimRight(line.substr(1)));
}

// The items of an options line (in the form OptionsText gives it).
void ReadOptionsText(long t, const std::string& text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = Trim(text.substr(start, comma - start));
    start = comma + 1;
    auto has = [&item](const char* option) { return item.rfind(option, 0) == 0; };
    auto rest = [&item](size_t n) { return item.substr(n); };
    if (has("WL=")) teams.TeamWonLost[t] = rest(3);
    if (has("PE=")) ApplyParkOption(t, rest(3));
    if (has("PH=") && t == 2 && platform::FileExists(rest(3)))
      photos.CurrentPhoto = rest(3);  // the home team's photograph of the game
    if (has("DH=Y")) teams.DHRule[t] = -1;
    if (has("DH=N")) teams.DHRule[t] = 1;
    if (has("GEN=F")) teams.FemaleTeam[t] = true;
    if (has("COL=")) ApplyColorOption(t, rest(4));
    if (has("LOGO=")) ApplyLogoOption(t, rest(5));
  }
}

// Every value the file sets, back to where a file without it leaves it, so
// that nothing of the team loaded before stays.
void ResetTeamValues(long t) {
  TeamModel& m = teams;
  m.LastPitcherSlot[t] = 0;
  m.DHRule[t] = 0;
  m.FemaleTeam[t] = false;
  m.TeamColor[t] = 0;
  m.TeamLeague[t] = m.TeamDivision[t] = m.TeamCentury[t] = m.TeamSeason[t] = "";
  m.TeamName[t] = m.TeamWonLost[t] = m.TeamLogoFile[t] = "";
  m.HasErrorData[t] = false;
  m.HasSBData[t] = 0;
  m.HasStartsData[t] = m.HasSavesData[t] = m.HasPitcherHRData[t] = false;
  m.HasDuplicateNames[t] = false;
  m.GamesPerStart[t] = 2.5f;
  m.TeamSpeed[t] = 1.0f;
  for (long s = 0; s <= RosterSlots; ++s) m.SameLastName(s, t) = false;
  SetTeamLeagueAverages(static_cast<int>(t), "");
  leagues.ParkBattingFactor[t] = leagues.ParkPitchingFactor[t] = 0;
  if (t == 2) leagues.HomeParkBattingFactor = leagues.HomeParkPitchingFactor = 0;
}

// Slots after the last player line hold no player.
void ClearSlotsAfter(long t, long n) {
  for (long s = n + 1; s <= RosterSlots; ++s) {
    EmptyPlayerRecord(Player(s, t));
    teams.StatName(s, t).clear();
    teams.StatHand(s, t).clear();
    teams.PrimaryPosition(s, t) = 0;
    if (s >= 10 && s <= PitcherSlotLimit) {
      teams.PitcherBatAtBats(s, t) = teams.PitcherBatHits(s, t) = 0;
      teams.PitcherBatHomeRuns(s, t) = teams.PitcherBatWalks(s, t) = 0;
      teams.PitcherBatStrikeouts(s, t) = 0;
    }
  }
}

void WorkOutDerivedValues(long t, long n, const std::vector<long>& speedRating) {
  TeamModel& m = teams;
  const long last = m.LastPitcherSlot[t];

  // What the staff's lines carry.
  long g = 0, gs = 0, sv = 0;
  for (long s = 10; s <= last; ++s) {
    const PlayerRecord& p = Player(s, t);
    if (p.DatHomeRuns != 0) m.HasPitcherHRData[t] = true;
    g += p.DatGames;
    gs += p.ListedPositionGames[1];
    sv += p.DatCaughtStealingOrSaves;
  }
  if (g > 0 && gs > 0) {
    m.HasStartsData[t] = true;
    m.HasSavesData[t] = sv > 0;
    m.GamesPerStart[t] = static_cast<float>(static_cast<double>(g) / gs);
  }

  // Caught stealing given anywhere in the line-up?
  long lineupCs = 0;
  for (long s = 1; s <= 9 && s <= n; ++s)
    if (Player(s, t).PlayerPosition > 1) lineupCs += Player(s, t).DatCaughtStealingOrSaves;

  // Speed of every position player.
  long runners = 0, speedSum = 0;
  for (long s = 1; s <= n; ++s) {
    PlayerRecord& p = Player(s, t);
    if (p.PlayerPosition < 2) {
      p.Speed = 0;
      continue;
    }
    if (m.HasSBData[t] != 0) {
      const long sb = p.DatStolenBasesOrLosses;
      const long cs =
          lineupCs > 0 ? p.DatCaughtStealingOrSaves : static_cast<long>(std::nearbyint(0.27f * sb));
      const long onFirst = p.DatWalks + p.DatHits - p.DatDoubles - p.DatTriples - p.DatHomeRuns;
      p.Speed = SpeedFromSteals(sb, cs, onFirst, p.DatTriples, p.DatAtBatsOrInnings, p.DatHomeRuns,
                                p.DatStrikeouts);
    } else {
      // A rating above 9 is taken as 9: the running tables end there.
      p.Speed = std::clamp(speedRating[static_cast<size_t>(s)], 1L, 9L);
      p.DatStolenBasesOrLosses = 0;
      p.DatCaughtStealingOrSaves = 0;
    }
    ++runners;
    speedSum += p.Speed;
  }
  m.TeamSpeed[t] = runners > 0
                       ? std::max(1.0f, static_cast<float>(speedSum) / static_cast<float>(runners))
                       : 1.0f;

  // Players who share a surname.
  for (long a = 1; a <= n; ++a)
    for (long b = a + 1; b <= n; ++b)
      if (LastName(m.StatName(a, t)) == LastName(m.StatName(b, t)))
        m.SameLastName(a, t) = m.SameLastName(b, t) = true;

  // A pitcher listed twice (his batting entry or a bench line of his own).
  for (long s = 10; s <= last; ++s) {
    const std::string& name = Player(s, t).PlayerName;
    if (FindPlayerByName(1, 9, t, name, 0) > 0 ||
        (last < RosterSlots && FindPlayerByName(last + 1, RosterSlots, t, name, 0) > 0)) {
      m.HasDuplicateNames[t] = true;
      break;
    }
  }
}

void WarnNoPitcherOrDH(long t, const std::string& path) {
  for (long s = 1; s <= 9; ++s) {
    const long pos = Player(s, t).PlayerPosition;
    if (pos == PosPitcher || pos == PosDesignatedHitter) return;
  }
  ErrorBeep();
  ShowMessageWindow("Team Data-File: " + path +
                    "|No pitcher or DH in Lineup"
                    "|This is a problem. Please correct the .DAT file."
                    "|(Make sure a '1' is in column 8 in the pitcher's batting"
                    "|slot if a DH is not used in your default line-up.)");
}

// The fielding positions 2-9 that no batting slot holds ("C, 1B"), or "".
// Nobody can be found for them before the game: the automatic line-up keeps
// each slot's position, and the designated-hitter rules change only the
// pitcher's and the hitter's slots.
std::string UncoveredFieldPositions(long t) {
  std::string missing;
  for (long pos = PosCatcher; pos <= PosRightField; ++pos) {
    bool held = false;
    for (long s = 1; s <= 9; ++s) held = held || Player(s, t).PlayerPosition == pos;
    if (!held) missing += (missing.empty() ? "" : ", ") + TrimRight(constants.PositionAbbrev[pos]);
  }
  return missing;
}

void Refuse(const std::string& path, const std::string& text) {
  ErrorBeep();
  ShowMessageWindow("Team Data-File: " + path + "|" + text + "|Hit any key to Abort.");
  teams.TeamLoadFailed = true;
}

// The file's own values of team t, just loaded.
TeamFileImage CaptureImage(long t, long n, const platform::FileStamp& stamp,
                           std::vector<std::string> optionsTexts) {
  const TeamModel& m = teams;
  TeamFileImage image;
  image.stamp = stamp;
  image.playerCount = n;
  image.slots.resize(static_cast<size_t>(n) + 1);
  for (long s = 0; s <= n; ++s) {
    TeamFileImage::Slot& slot = image.slots[static_cast<size_t>(s)];
    slot.record = Player(s, t);
    slot.statName = m.StatName(s, t);
    slot.statHand = m.StatHand(s, t);
    slot.primaryPosition = m.PrimaryPosition(s, t);
    slot.sameLastName = m.SameLastName(s, t);
    if (s >= 10 && s <= PitcherSlotLimit) {
      slot.batAtBats = m.PitcherBatAtBats(s, t);
      slot.batHits = m.PitcherBatHits(s, t);
      slot.batHomeRuns = m.PitcherBatHomeRuns(s, t);
      slot.batWalks = m.PitcherBatWalks(s, t);
      slot.batStrikeouts = m.PitcherBatStrikeouts(s, t);
    }
  }
  image.league = m.TeamLeague[t];
  image.division = m.TeamDivision[t];
  image.century = m.TeamCentury[t];
  image.season = m.TeamSeason[t];
  image.name = m.TeamName[t];
  image.lastPitcherSlot = m.LastPitcherSlot[t];
  image.hasErrorData = m.HasErrorData[t];
  image.hasSBData = m.HasSBData[t];
  image.hasStartsData = m.HasStartsData[t];
  image.hasSavesData = m.HasSavesData[t];
  image.hasPitcherHRData = m.HasPitcherHRData[t];
  image.hasDuplicateNames = m.HasDuplicateNames[t];
  image.gamesPerStart = m.GamesPerStart[t];
  image.teamSpeed = m.TeamSpeed[t];
  image.optionsTexts = std::move(optionsTexts);
  return image;
}

// Asks every line of the image's slots, and the long names they hold
// elsewhere, into the nearest cache. A club's image was last read a round of
// games ago, and a statistics run reads and writes its season totals in the
// meantime: without the hint each line of the copy would wait for the one
// before it to come from the outer caches.
void PrefetchImage(const TeamFileImage& image) {
  const auto from = reinterpret_cast<uintptr_t>(image.slots.data());
  const uintptr_t to = from + image.slots.size() * sizeof(TeamFileImage::Slot);
  for (uintptr_t line = from & ~uintptr_t{63}; line < to; line += 64)
    __builtin_prefetch(reinterpret_cast<const void*>(line), 0, 3);
  for (const TeamFileImage::Slot& slot : image.slots) {
    __builtin_prefetch(slot.record.PlayerName.data(), 0, 3);
    __builtin_prefetch(slot.statName.data(), 0, 3);
  }
}

// Loads team t from the image, in the order of a load from the file: the
// header's league averages, the players, the options lines; the values the
// loader works out follow from the players and come with them.
void ApplyImage(long t, const TeamFileImage& image) {
  PrefetchImage(image);
  TeamModel& m = teams;
  m.TeamLeague[t] = image.league;
  m.TeamDivision[t] = image.division;
  m.TeamCentury[t] = image.century;
  m.TeamSeason[t] = image.season;
  m.TeamName[t] = image.name;
  m.HasErrorData[t] = image.hasErrorData;
  m.HasSBData[t] = image.hasSBData;
  SetTeamLeagueAverages(static_cast<int>(t), m.TeamSeason[t] + m.TeamLeague[t]);
  // Slot 0 and the player lines are copied; the slots after them are
  // emptied as the load empties them, which copies no text.
  for (long s = 0; s <= image.playerCount; ++s) {
    const TeamFileImage::Slot& slot = image.slots[static_cast<size_t>(s)];
    PlayerRecord& p = Player(s, t);
    const bool used = p.PlayerUsed;  // a per-game value, not the file's
    p = slot.record;
    p.PlayerUsed = used;
    m.StatName(s, t) = slot.statName;
    m.StatHand(s, t) = slot.statHand;
    m.PrimaryPosition(s, t) = slot.primaryPosition;
    m.SameLastName(s, t) = slot.sameLastName;
    if (s >= 10 && s <= PitcherSlotLimit) {
      m.PitcherBatAtBats(s, t) = slot.batAtBats;
      m.PitcherBatHits(s, t) = slot.batHits;
      m.PitcherBatHomeRuns(s, t) = slot.batHomeRuns;
      m.PitcherBatWalks(s, t) = slot.batWalks;
      m.PitcherBatStrikeouts(s, t) = slot.batStrikeouts;
    }
  }
  ClearSlotsAfter(t, image.playerCount);
  m.LastPitcherSlot[t] = image.lastPitcherSlot;
  for (const std::string& text : image.optionsTexts) ReadOptionsText(t, text);
  m.HasStartsData[t] = image.hasStartsData;
  m.HasSavesData[t] = image.hasSavesData;
  m.HasPitcherHRData[t] = image.hasPitcherHRData;
  m.HasDuplicateNames[t] = image.hasDuplicateNames;
  m.GamesPerStart[t] = image.gamesPerStart;
  m.TeamSpeed[t] = image.teamSpeed;
}

}  // namespace

double TeamFileReal(const std::string& field) {
  size_t i = field.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  bool minus = false;
  if (field[i] == '-' || field[i] == '+') {
    minus = field[i] == '-';
    ++i;
  }
  double value = 0;
  bool digits = false;
  for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
    value = value * 10 + (field[i] - '0');
    digits = true;
  }
  if (i < field.size() && field[i] == '.') {
    double scale = 0.1;
    for (++i; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
      value += (field[i] - '0') * scale;
      scale /= 10;
      digits = true;
    }
  }
  if (!digits) return 0;
  return minus ? -value : value;
}

long TeamFileNumber(const std::string& field, bool* negative) {
  const long v = static_cast<long>(std::nearbyint(TeamFileReal(field)));
  if (negative) *negative = v < 0;
  return v;
}

long SpeedFromSteals(long sb, long cs, long timesOnFirst, long triples, long ab, long hr, long so) {
  const double x = static_cast<double>(std::max(timesOnFirst, 1L));
  const double a = 20.0 * (static_cast<double>(sb + 3) / static_cast<double>(sb + cs + 7) -
                           static_cast<double>(0.4f));
  const double b =
      std::sqrt(std::max(0.0, static_cast<double>(sb + cs) / x)) / static_cast<double>(0.07f);
  const long ballsInPlay = ab - hr - so;
  const double c =
      ballsInPlay == 0
          ? 11.0
          : std::min(11.0, 10.0 *
                               (static_cast<double>(triples) / static_cast<double>(ballsInPlay)) /
                               static_cast<double>(0.02f));
  const long speed = static_cast<long>(std::nearbyint((10 * a + 10 * b + 6 * c) / 26.0));
  return std::clamp(speed, 1L, 9L);
}

void LoadTeamData() {
  const long t = game.TeamAtBat;
  if (t < 1 || t > 2) {
    teams.TeamLoadFailed = true;
    return;
  }
  TeamModel& m = teams;

  // Start of a load: nothing of the team before stays.
  ResetTeamValues(t);
  const std::string fileName = platform::SplitFolder(m.TeamFile[t]).second;
  if (fileName.find('.') == std::string::npos) m.TeamFile[t] += ".DAT";
  const std::string path = settings.DataPath + m.TeamFile[t];

  // A file loaded before and unchanged since: its values without parsing it
  // (and, once its stamp is trusted, without reading it).
  const std::optional<platform::FileStamp> stamp = platform::StampOf(path);
  auto& images = LoadedTeamFiles();
  std::string bytes;
  bool haveBytes = false;
  if (const auto known = images.find(path); known != images.end()) {
    TeamFileImage& image = known->second;
    bool same = stamp && image.stamp == *stamp;
    if (same && image.racy) {
      haveBytes = platform::ReadFileBytes(path, bytes).ok();
      same = haveBytes && bytes == image.bytes;
      if (same && StampTrusted(image.stamp)) {
        image.racy = false;
        image.bytes.clear();
      }
    }
    if (same) {
      ApplyImage(t, image);
      WarnNoPitcherOrDH(t, path);
      return;
    }
    images.erase(known);
  }

  platform::Status read = platform::Status::Ok();
  if (!haveBytes) read = platform::ReadFileBytes(path, bytes);
  std::vector<std::string> lines;
  if (read.ok()) lines = platform::SplitTextLines(bytes);
  if (!read.ok()) {
    ErrorBeep();
    if (read.notFound())
      ShowMessageWindow("Team Data-File: " + path + " not found!|Hit any key to Abort.");
    else
      ShowMessageWindow("Team Data-File: " + path + "|" + read.what() + "|Hit any key to Abort.");
    m.TeamLoadFailed = true;
    return;
  }

  long n = 0;
  bool haveHeader = false, staffClosed = false;
  std::vector<long> speedRating(RosterSlots + 1, 0);
  std::vector<std::string> optionsTexts;
  try {
    long lineNumber = 0;
    for (std::string line : lines) {
      ++lineNumber;
      if (line.empty()) continue;
      if (line.size() < kPaddedWidth) line.resize(kPaddedWidth, ' ');
      if (line[0] == ';') continue;
      if (line.compare(0, 2, "##") == 0) break;
      if (line[0] == '*') {
        if (n == 0) {
          ReadHeaderLine(t, line);
          haveHeader = true;
        } else if (n >= 10 && !staffClosed) {
          m.LastPitcherSlot[t] = n;
          staffClosed = true;
        } else if (staffClosed) {
          optionsTexts.push_back(OptionsText(line));
          ReadOptionsText(t, optionsTexts.back());
        }
        continue;
      }
      // A line of blanks only is no player: a nameless player would play
      // without his games ever reaching the statistics.
      if (IsBlank(line)) continue;
      // A player line.
      if (!haveHeader) throw Refusal{lineNumber, "no '*' header line before the first player."};
      if (n >= RosterSlots) continue;  // a team has at most 51 lines
      if (!staffClosed && n + 1 > PitcherSlotLimit)
        throw Refusal{lineNumber, "the staff runs past slot 35 (no closing '*')."};
      try {
        ReadPlayerLine(t, n + 1, staffClosed, PlayerLineReader(line, lineNumber), speedRating);
      } catch (Refusal& r) {
        r.line = lineNumber;
        throw;
      }
      ++n;
    }
    if (!staffClosed) throw Refusal{lineNumber, "no closing '*' after the pitching staff."};
  } catch (const Refusal& r) {
    Refuse(path, "Line " + std::to_string(r.line) + ": " + r.what);
    return;
  }

  ClearSlotsAfter(t, n);
  WorkOutDerivedValues(t, n, speedRating);
  const std::string uncovered = UncoveredFieldPositions(t);
  if (!uncovered.empty()) {
    Refuse(path, "The batting order has nobody at " + uncovered + ".");
    return;
  }
  if (stamp) {
    TeamFileImage image = CaptureImage(t, n, *stamp, std::move(optionsTexts));
    image.racy = !StampTrusted(*stamp);
    if (image.racy) image.bytes = std::move(bytes);
    images.insert_or_assign(path, std::move(image));
  }
  WarnNoPitcherOrDH(t, path);
}

void ForgetLoadedTeamFiles() {
  LoadedTeamFiles().clear();
}
