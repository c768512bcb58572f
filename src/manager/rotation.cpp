#include "manager/rotation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "manager/stats_services.h"
#include "platform/files.h"
#include "platform/random.h"
#include "shell/settings.h"
#include "teams/team_model.h"
#include "text/format.h"

RotationState rotation;

namespace {

// Byte offsets of the fields of a record.
constexpr size_t KeyOffset = 0, KeyWidth = 12;
constexpr size_t MethodOffset = 12, MethodWidth = 2;
constexpr size_t SpotOffset = 14;
constexpr size_t PointerOffset = 15;
constexpr size_t ReservedOffset = 17;
constexpr size_t PitchersOffset = 19;

// The text cut or blank-padded to the width.
std::string FitText(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

// The key, trailing blanks removed and upper-cased, is the name (given so).
bool KeyNames(std::string_view key, std::string_view name) {
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  if (key.size() != name.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const char c = key[i] >= 'a' && key[i] <= 'z' ? static_cast<char>(key[i] - 'a' + 'A') : key[i];
    if (c != name[i]) return false;
  }
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Spot starters are on for the team.
bool SpotStartersOn(long team) {
  return (team == 1 && settings.VisitorSpotStarters == "Y") ||
         (team == 2 && settings.HomeSpotStarters == "Y") || settings.SpotStartersOption == "Y";
}

// Pitchers on the team's staff (slots 10..LastPitcherSlot); 0 or less for a
// team without a staff.
long StaffSize(long team) {
  return teams.LastPitcherSlot[team] - 9;
}

// A pitcher's games started: his first listed pair.
long GamesStarted(long slot, long team) {
  return Player(slot, team).ListedPositionGames[1];
}

// A spot starter in place of the rotation starter: a member of the staff who
// is not in the rotation, drawn in proportion to games started. Keeps the
// rotation starter when nobody can be drawn.
long DrawSpotStarter(long team, long rotationStarter) {
  const std::string& file = teams.TeamFile[team];
  const long index = FindRotationRecord(file);
  RotationRecord none;  // lists no pitchers
  if (index == 0) ShowMessageWindow("AutoPit: Spot Starter Error: " + file);
  const RotationRecord& rec = index != 0 ? rotation.RotationTable[index] : none;

  constexpr long Limit = 25;
  Table<long, 0, Limit> candidate;
  long count = 0;
  long total = 0;
  for (long s = 10; s <= teams.LastPitcherSlot[team] && count < Limit; ++s) {
    bool inRotation = false;
    for (long k = 1; k <= RotationEntryCount; ++k)
      if (rec.Pitcher[k] == s) inRotation = true;
    if (inRotation) continue;
    candidate[++count] = s;
    total += GamesStarted(s, team);
  }
  if (total == 0) return rotationStarter;

  const bool checkRest = settings.StatFileBase > "!" && settings.DaysOffRule;
  for (int draw = 1; draw <= 4; ++draw) {
    const float u = platform::Uniform();
    long pick = candidate[count];
    float sum = 0.0f;
    for (long i = 1; i <= count; ++i) {
      sum += static_cast<float>(GamesStarted(candidate[i], team)) / static_cast<float>(total);
      if (sum > u) {
        pick = candidate[i];
        break;
      }
    }
    if (!checkRest || PitcherRestDays(pick, team) == 0) return pick;
  }
  return rotationStarter;
}

}  // namespace

bool RotationRecord::operator==(const RotationRecord& o) const {
  // Every club's record is compared with its stored one after every game:
  // the numbers first, in one go, then the texts.
  return Pointer == o.Pointer && Reserved == o.Reserved &&
         std::equal(Pitcher.begin() + 1, Pitcher.end(), o.Pitcher.begin() + 1) &&
         TeamKey == o.TeamKey && Method == o.Method && SpotStarterFlag == o.SpotStarterFlag;
}

std::string EncodeRotationRecord(const RotationRecord& r) {
  std::string buf;
  AppendRotationRecord(buf, r);
  return buf;
}

void AppendRotationRecord(std::string& out, const RotationRecord& r) {
  const size_t at = out.size();
  out.resize(at + RotationRecordLength, ' ');
  platform::PutText(out, at + KeyOffset, KeyWidth, r.TeamKey);
  platform::PutText(out, at + MethodOffset, MethodWidth, r.Method);
  platform::PutText(out, at + SpotOffset, 1, r.SpotStarterFlag);
  platform::PutI16(out, at + PointerOffset, r.Pointer);
  platform::PutI16(out, at + ReservedOffset, r.Reserved);
  for (long k = 1; k <= RotationEntryCount; ++k)
    platform::PutI16(out, at + PitchersOffset + 2 * static_cast<size_t>(k - 1), r.Pitcher[k]);
}

RotationRecord DecodeRotationRecord(std::string_view bytes) {
  if (bytes.size() != RotationRecordLength)
    throw std::invalid_argument("rotation record of " + std::to_string(bytes.size()) +
                                " bytes; 29 expected");
  const std::string buf(bytes);
  RotationRecord r;
  r.TeamKey = platform::GetText(buf, KeyOffset, KeyWidth);
  r.Method = platform::GetText(buf, MethodOffset, MethodWidth);
  r.SpotStarterFlag = platform::GetText(buf, SpotOffset, 1);
  r.Pointer = platform::GetI16(buf, PointerOffset);
  r.Reserved = platform::GetI16(buf, ReservedOffset);
  for (long k = 1; k <= RotationEntryCount; ++k)
    r.Pitcher[k] = platform::GetI16(buf, PitchersOffset + 2 * static_cast<size_t>(k - 1));
  return r;
}

void ClearRotationTable() {
  rotation.RotationTable.Clear();
  rotation.RotationCount = 0;
  rotation.RotationFullReported = false;
}

long FindRotationRecord(const std::string& teamFile) {
  RotationState& r = rotation;
  // 1. The answer found before, while the keys that decided it stand: the
  // records before it still do not match and its own still does (records
  // added after it change nothing); "none" stands while no record is added.
  for (const RotationLookup& known : r.Lookups) {
    if (known.TeamFile != teamFile) continue;
    const long decided = static_cast<long>(known.Keys.size());
    if (known.Index == 0 ? decided != r.RotationCount : decided > r.RotationCount) break;
    bool same = true;
    for (long i = 1; i <= decided && same; ++i)
      same = r.RotationTable[i].TeamKey == known.Keys[static_cast<size_t>(i - 1)];
    if (same) return known.Index;
    break;
  }

  // 2. The search. The key holds only the first 12 characters of a name:
  // compare the name as the key would store it, so that a longer name finds
  // its own record. Team files are named in any case ("/v:lakeport" on one
  // series line, "/H:LAKEPORT" on the next): keys compare upper-cased, one
  // team, one record.
  const std::string name = UpperAscii(TrimRight(FitText(teamFile, KeyWidth)));
  long found = 0;
  for (long i = 1; i <= r.RotationCount && found == 0; ++i)
    if (KeyNames(r.RotationTable[i].TeamKey, name)) found = i;

  RotationLookup lookup{teamFile, found, {}};
  const long decided = found != 0 ? found : r.RotationCount;
  for (long i = 1; i <= decided; ++i) lookup.Keys.push_back(r.RotationTable[i].TeamKey);
  // Enough for every club of a league (a season asks for each club's
  // record at each of its games).
  constexpr size_t kKept = 32;
  std::erase_if(r.Lookups, [&](const RotationLookup& l) { return l.TeamFile == teamFile; });
  if (r.Lookups.size() >= kKept) r.Lookups.erase(r.Lookups.begin());
  r.Lookups.push_back(std::move(lookup));
  return found;
}

long AddRotationRecord(const RotationRecord& record) {
  if (rotation.RotationCount >= RotationTableLimit) return 0;
  rotation.RotationTable[++rotation.RotationCount] = record;
  return rotation.RotationCount;
}

bool IsRotationMethod(std::string_view method) {
  if (method.empty()) return false;
  const char c = method[0];
  return c == 'S' || c == 'R' || (c >= '1' && c <= '9') || (c >= 'A' && c <= 'J');
}

void AutoPitcher(long team, const std::string& method, const std::string& store, long& starter) {
  starter = 10;
  const std::string& file = teams.TeamFile[team];
  const long last = teams.LastPitcherSlot[team];
  const long staff = StaffSize(team);

  // 1. The team's record, made on its first start of the run.
  long index = FindRotationRecord(file);
  if (index == 0) {
    if (rotation.RotationCount >= RotationTableLimit) {
      ErrorBeep();
      if (!rotation.RotationFullReported) {
        rotation.RotationFullReported = true;
        ShowMessageWindow(" SUB AutoPitcher ERROR: Rotation List Full. " + file);
      }
      return;
    }
    RotationRecord r;
    r.TeamKey = FitText(file, KeyWidth);
    r.Method = FitText(method, MethodWidth);
    r.SpotStarterFlag = SpotStartersOn(team) ? "Y" : " ";
    // The first five pitchers of the staff; a short staff leaves the
    // remaining entries empty rather than naming bench players.
    for (long k = 1; k <= RotationEntryCount; ++k)
      r.Pitcher[k] = static_cast<int16_t>(9 + k <= last ? 9 + k : 0);
    index = AddRotationRecord(r);
  }
  RotationRecord& rec = rotation.RotationTable[index];

  // 2. A method given for this game only replaces the record's own.
  if (store == "Y") rec.Method = FitText(method, MethodWidth);
  if (rec.Method < "!") {
    ErrorBeep();
    ShowMessageWindow("AutoPitcher ERROR: No Rotation Method: " + rec.Method);
    return;
  }

  // 3. The choice number.
  const char c1 = rec.Method[0];
  const char c2 = rec.Method[1];
  long choice = 0;
  if (c1 == 'S' || c1 == 'R') {
    long n = IsDigit(c2) ? c2 - '0' : 0;
    if (n < 1 || n > 5) n = 5;
    n = std::min(n, staff);
    if (n < 1) {
      // No staff to rotate.
      ConsoleBell();
      return;
    }
    if (c1 == 'S') {
      for (long k = n + 1; k <= RotationEntryCount; ++k) rec.Pitcher[k] = 0;
      if (rec.Pointer < 0) rec.Pointer = 0;
      rec.Pointer = static_cast<int16_t>(rec.Pointer < n ? rec.Pointer + 1 : 1);
      choice = rec.Pointer;
    } else {
      choice = RandomInt(static_cast<int>(n));
    }
  } else if (c1 >= '1' && c1 <= '9') {
    choice = IsDigit(c2) ? (c1 - '0') * 10 + (c2 - '0') : c1 - '0';
  } else if (c1 >= 'A' && c1 <= 'J') {
    choice = c1 - 55;
  } else {
    ErrorBeep();
    ShowMessageWindow("SUB AutoPitcher ERROR: Invalid Method: " + std::string(1, c1));
    return;
  }

  // 4. The pitcher: a rotation entry, or the n-th pitcher of the staff. An
  // empty entry, an entry that is not on the staff, or a number beyond the
  // staff gives the plain beep and slot 10.
  if (choice >= 1 && choice <= RotationEntryCount) {
    const long entry = rec.Pitcher[choice];
    if (entry >= 10 && entry <= last)
      starter = entry;
    else
      ConsoleBell();
  } else if (choice >= 6 && choice <= staff) {
    starter = 9 + choice;
  } else {
    ConsoleBell();
  }
}

void ChooseStartingPitchers() {
  for (long team = 1; team <= 2; ++team) {
    // 1. A one-game option is used once; its method stays in the record.
    std::string& option = team == 1 ? settings.VisitorPitcherOption : settings.HomePitcherOption;
    std::string method, store;
    if (!option.empty()) {
      method = option;
      store = "Y";
    } else {
      method = settings.RotationCode;
      store = "N";
    }
    option.clear();

    // 2. The rotation starter.
    long starter = 10;
    AutoPitcher(team, method, store, starter);

    // 3. A spot starter in his place, now and then.
    if (SpotStartersOn(team)) {
      const long n = method.size() >= 2 && IsDigit(method[1]) ? method[1] - '0' : 0;
      long total = 0;
      for (long s = 10; s <= teams.LastPitcherSlot[team]; ++s) total += GamesStarted(s, team);
      if (total != 0) {
        const float u = platform::Uniform();
        const float share = static_cast<float>(n) *
                            static_cast<float>(GamesStarted(starter, team)) /
                            static_cast<float>(total);
        if (share < u || (settings.DaysOffRule && PitcherRestDays(starter, team) > 0))
          starter = DrawSpotStarter(team, starter);
      }
    }

    // 4. He takes the mound.
    game.PitcherOfTeam[team] = starter;
    game.np[team] = 1;
    game.iyp(1, team) = starter;
    SetPitcherStamina(team);
  }
}

void SetPitcherStamina(long team) {
  float factor = 1.0f;
  if (game.np[team] == 1) {
    // The starter: a bell curve of one draw, widest at u = 0.5.
    const double u = platform::Uniform();
    const double k = teams.GamesPerStart[team] < 2.5f ? 0.19f : 0.205f;
    const double spread = std::pow(std::fabs(u - 0.5f), 0.3f);
    factor = static_cast<float>(std::pow(2.71f, -spread) / (k * std::sqrt(2.0 * 3.14159f)));
  } else if (game.Inning < 6) {
    factor = static_cast<float>(9 + RandomInt(11)) / 10.0f;
  } else if (game.Inning <= 7) {
    factor = static_cast<float>(8 + RandomInt(8)) / 10.0f;
  } else {
    factor = static_cast<float>(7 + RandomInt(7)) / 10.0f;
  }
  rotation.StaminaFactor[team] = factor;
}
