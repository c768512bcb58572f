#include "season/restart_files.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "console/windows.h"
#include "manager/rotation.h"
#include "platform/files.h"
#include "season/schedule.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/standings.h"
#include "stats/stat_files.h"
#include "text/format.h"

std::string EncodeRestartRecord(const RestartRecord& r) {
  std::string b(RestartRecordLength, ' ');
  platform::PutText(b, 0, 12, r.ScheduleFile);
  platform::PutText(b, 12, 8, r.ScheduleDate);
  platform::PutI16(b, 20, r.ScheduleSlot);
  platform::PutI16(b, 22, r.SeriesGamesPlayed);
  platform::PutI16(b, 24, r.GamesToPlay);
  platform::PutI32(b, 26, r.GamesPlayed);
  return b;
}

RestartRecord DecodeRestartRecord(const std::string& b) {
  if (b.size() != RestartRecordLength) throw std::invalid_argument("a restart record is 30 bytes");
  RestartRecord r;
  r.ScheduleFile = platform::GetText(b, 0, 12);
  r.ScheduleDate = platform::GetText(b, 12, 8);
  r.ScheduleSlot = platform::GetI16(b, 20);
  r.SeriesGamesPlayed = platform::GetI16(b, 22);
  r.GamesToPlay = platform::GetI16(b, 24);
  r.GamesPlayed = platform::GetI32(b, 26);
  return r;
}

namespace {

// The bytes of a file of fixed-length records, written after every game: a
// record is encoded again only when it differs from the one encoded last
// time at its place (one or two clubs' records change in a game).
template <typename Record>
class EncodedRecords {
 public:
  using Append = void (*)(std::string&, const Record&);
  EncodedRecords(size_t length, Append append) : length_(length), append_(append) {}

  std::string Of(const Record* records, long count) {
    const auto n = static_cast<size_t>(count);
    if (records_.size() != n) {
      records_.clear();
      bytes_.clear();
    }
    for (size_t i = 0; i < n; ++i) {
      if (i < records_.size() && records_[i] == records[i]) continue;
      std::string one;
      append_(one, records[i]);
      if (i < records_.size()) {
        records_[i] = records[i];
        bytes_.replace(i * length_, length_, one);
      } else {
        records_.push_back(records[i]);
        bytes_ += one;
      }
    }
    return bytes_;
  }

 private:
  size_t length_;
  Append append_;
  std::vector<Record> records_;
  std::string bytes_;
};

}  // namespace

void AddRestartChanges(std::vector<platform::JournalChange>& changes, bool gameJustPlayed) {
  using Change = platform::JournalChange;
  const std::string &res = StatWritePath(".RES"), &rot = StatWritePath(".ROT"),
                    &std = StatWritePath(".STD");
  if (schedule.ScheduleFinished) {
    // Every one is removed, whether or not the files hold it yet (the last
    // commits may still wait for their flush), and ".RES" last: a removal
    // that fails leaves the place of a schedule played to its end, never a
    // set whose schedule would start again.
    for (const std::string& path : {rot, std, res})
      changes.push_back({Change::Kind::Delete, path, 0, "", -1});
    return;
  }
  const long counted = gameJustPlayed ? 1 : 0;
  RestartRecord r;
  r.ScheduleFile = settings.ScheduleFile;
  r.ScheduleDate = settings.ScheduleDate;
  r.ScheduleSlot = static_cast<int16_t>(schedule.ScheduleSlot);
  r.SeriesGamesPlayed = static_cast<int16_t>(frame.SeriesGamesPlayed + counted);
  r.GamesToPlay = static_cast<int16_t>(settings.GamesToPlay);
  r.GamesPlayed = static_cast<int32_t>(frame.GamesPlayed + counted);
  // Each file is written whole; the tables' files (a club's records or two
  // change in a game) as only the bytes that differ from the run's last
  // commit of them, while the journal knows the file holds those.
  auto whole = [&changes](const std::string& path, std::string bytes, bool onlyWhatDiffers) {
    const int64_t length = static_cast<int64_t>(bytes.size());
    changes.push_back({Change::Kind::Write, path, 0, std::move(bytes), length});
    changes.back().onlyWhatDiffers = onlyWhatDiffers;
  };
  whole(res, EncodeRestartRecord(r), false);
  if (rotation.RotationCount > 0) {
    static EncodedRecords<RotationRecord> rotationBytes(RotationRecordLength, AppendRotationRecord);
    whole(rot, rotationBytes.Of(&rotation.RotationTable[1], rotation.RotationCount), true);
  }
  if (standings.StandingsCount > 0) {
    static EncodedRecords<StandingsRecord> standingsBytes(StandingsRecordLength,
                                                          AppendStandingsRecord);
    whole(std, standingsBytes.Of(&standings.StandingsTable[1], standings.StandingsCount), true);
  }
}

bool SaveRestartFiles() {
  // The files hold a schedule's place: no other run writes them.
  if (!StatRunSet() || !settings.ScheduleModeOn) return true;
  std::vector<platform::JournalChange> changes;
  AddRestartChanges(changes, false);
  if (schedule.ScheduleFinished) {
    // The schedule's games are all booked: once every commit of the run is
    // in the files, the files go one by one, ".RES" last, so that a removal
    // that fails (or a run killed meanwhile) leaves the place of a schedule
    // played to its end, never one that would be played again.
    std::vector<std::string> paths;
    for (const platform::JournalChange& c : changes) paths.push_back(c.path);
    const platform::Status st = RemoveStatFilesInTurn(paths);
    if (st) return true;
    ErrorBeep();
    ShowMessageWindow(
        " Every game of this schedule is booked, but its restart files | "
        "could not be removed: | " +
        st.message() + " | The schedule is not played again. ");
    return false;
  }
  if (StatJournalOpen() || statFiles.SaveFailed)
    return CommitStatChanges(changes, "The restart files");
  // No set open (its files were never loaded): each file replaced on its own.
  for (const platform::JournalChange& c : changes) {
    const platform::Status st = platform::AtomicReplaceFile(c.path, c.bytes);
    if (!st) {
      ShowMessageWindow("The restart file could not be written:|" + st.message());
      return false;
    }
  }
  return true;
}

bool ReadRestartFiles(ResumePoint& point) {
  point = ResumePoint{};
  if (!StatRunSet()) return true;
  // A killed run's last commit is finished before its place is read.
  if (!RecoverStatSet()) return false;
  std::string bytes;
  const std::string res = StatFilePath(".RES");
  if (platform::FileExists(res)) {
    if (!platform::ReadFileBytes(res, bytes).ok() || bytes.size() != RestartRecordLength) {
      ShowMessageWindow("The restart file " + res + " is damaged.|The schedule is not started.");
      return false;
    }
    const RestartRecord r = DecodeRestartRecord(bytes);
    // The statistics base belongs to the schedule that wrote it.
    if (Upper(TrimRight(r.ScheduleFile)) != Upper(TrimRight(settings.ScheduleFile.substr(0, 12)))) {
      ShowMessageWindow("The statistics file " + TrimRight(settings.StatFileBase) +
                        " belongs to the schedule " + TrimRight(r.ScheduleFile) +
                        ".|The schedule is not started.");
      return false;
    }
    point.Found = true;
    point.ScheduleFile = TrimRight(r.ScheduleFile);
    point.ScheduleDate = r.ScheduleDate;
    point.ScheduleSlot = r.ScheduleSlot;
    point.SeriesGamesPlayed = r.SeriesGamesPlayed;
    point.GamesToPlay = r.GamesToPlay;
    frame.GamesPlayed = r.GamesPlayed;
  }
  const std::string rot = StatFilePath(".ROT");
  if (platform::FileExists(rot) && platform::ReadFileBytes(rot, bytes).ok()) {
    // Whole records only, and no more than the table holds.
    const long n =
        std::min<long>(static_cast<long>(bytes.size() / RotationRecordLength), RotationTableLimit);
    // A record with a rotation method the game does not know (a damaged
    // file) takes the run's default method, with one message for the file.
    std::string method = IsRotationMethod(settings.RotationCode) ? settings.RotationCode : "S5";
    method.resize(2, ' ');
    long damaged = 0;
    std::string firstTeam;
    for (long i = 1; i <= n; ++i) {
      RotationRecord& r = rotation.RotationTable[i];
      r = DecodeRotationRecord(std::string_view(bytes).substr(
          static_cast<size_t>(i - 1) * RotationRecordLength, RotationRecordLength));
      if (IsRotationMethod(r.Method)) continue;
      if (++damaged == 1) firstTeam = TrimRight(r.TeamKey);
      r.Method = method;
    }
    rotation.RotationCount = n;
    if (damaged > 0)
      ShowMessageWindow(
          rot + " is damaged:|" +
          (damaged == 1 ? "the rotation of " + firstTeam : std::to_string(damaged) + " rotations") +
          " had no method the game knows.|The default method " + TrimRight(method) + " is used.");
  }
  const std::string std = StatFilePath(".STD");
  if (platform::FileExists(std) && platform::ReadFileBytes(std, bytes).ok()) {
    const long n =
        std::min<long>(static_cast<long>(bytes.size() / StandingsRecordLength), StandingsLimit);
    for (long i = 1; i <= n; ++i)
      standings.StandingsTable[i] = DecodeStandingsRecord(
          bytes.substr(static_cast<size_t>(i - 1) * StandingsRecordLength, StandingsRecordLength));
    standings.StandingsCount = n;
  }
  return true;
}

bool ResumeSchedule() {
  ResumePoint point;
  if (!ReadRestartFiles(point)) return false;
  bool pending = point.Found;
  settings.SoundEffectsOn = false;
  frame.SeriesGamesPlayed = 0;
  if (!OpenScheduleFile()) return false;
  ScheduleState& s = schedule;
  for (long n = 2; n <= s.RecordCount; ++n) {
    const std::string rec =
        s.FileBytes.substr(static_cast<size_t>(n - 1) * s.RecordLength, s.RecordLength);
    if (rec[0] == 'D') continue;
    s.RecordNumber = n;
    s.ScheduleRecord = rec;
    settings.ScheduleDate = rec.substr(2, 8);
    for (s.ScheduleSlot = 1; s.ScheduleSlot <= s.SlotsPerDate; ++s.ScheduleSlot) {
      ParseScheduleSlot();
      const bool playable =
          settings.VisitorTeamFile > "!" && settings.HomeTeamFile > "!" && s.GameSelected;
      // The saved slot: its series goes on, or the next playable slot is
      // where the run resumes (also when the saved slot itself has no game).
      if (pending && settings.ScheduleDate == point.ScheduleDate &&
          s.ScheduleSlot == point.ScheduleSlot) {
        if (playable && point.GamesToPlay > point.SeriesGamesPlayed) {
          frame.SeriesGamesPlayed = point.SeriesGamesPlayed;
          return true;
        }
        pending = false;
        frame.SeriesGamesPlayed = 0;
        continue;
      }
      if (playable && !pending) return true;
    }
  }
  s.ScheduleSlot = 0;
  s.RecordNumber = s.RecordCount;
  settings.VisitorTeamFile.clear();
  settings.HomeTeamFile.clear();
  if (pending)
    ShowMessageWindow("The schedule has no game " + std::to_string(point.ScheduleSlot) + " on " +
                      point.ScheduleDate + ", where the last run stopped.|" +
                      "The restart files are kept; the schedule is not started.");
  else
    ShowMessageWindow("No game of this schedule is left to play.");
  CloseScheduleFile();
  return false;
}
