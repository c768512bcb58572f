// Files as the game sees them: names matched without regard to case, "\" read
// as "/", text read with any line end and written with CR LF, rewritten files
// replaced atomically, and fixed-length records encoded field by field.
//
// Every function that takes a path resolves it through ResolvePath (reading) or
// PathForWrite (writing), so "HAWKS.DAT", "hawks.dat" and "Data\Hawks.dat" name
// the same file on disk. Bytes are code page 437 and are never converted.
#pragma once

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// --- Results -----------------------------------------------------------------

// The result of a file operation: ok, or the path and what went wrong (the
// system's strerror text where the system reported the error).
class Status {
 public:
  Status() = default;  // ok
  static Status Ok() { return Status(); }
  // `code` is the errno value (0 when the fault is not the system's).
  static Status Error(std::string path, std::string what, int code = 0) {
    Status s;
    s.failed_ = true;
    s.path_ = std::move(path);
    s.what_ = std::move(what);
    s.code_ = code;
    return s;
  }
  // An error from the errno value `code`: what is strerror(code).
  static Status FromErrno(std::string path, int code);

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& path() const { return path_; }
  const std::string& what() const { return what_; }
  int code() const { return code_; }
  // The file is not there (as opposed to being there and unreadable).
  bool notFound() const { return failed_ && code_ == ENOENT; }
  // "path: what", or "" when ok.
  std::string message() const;

 private:
  bool failed_ = false;
  std::string path_;
  std::string what_;
  int code_ = 0;
};

// --- Paths ---------------------------------------------------------------------

// Every "\" becomes "/".
std::string NormalizeSlashes(std::string path);

// The folder and a name joined: folder "" is the current folder (the name alone);
// a "/" is added when the folder does not end in one. "\" in either is read as "/".
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder with a "/" at its end: one is added when it does not end in one
// ("" gives "/"); "\" is not read as "/" here.
std::string WithTrailingSlash(std::string folder);

// Splits a path at its last "/" ("\" read as "/"): the folder part keeps its
// final "/" ("" when there is none), the second part is the name.
// "data/HAWKS.DAT" -> {"data/", "HAWKS.DAT"}; "HAWKS.DAT" -> {"", "HAWKS.DAT"}.
std::pair<std::string, std::string> SplitFolder(const std::string& path);

// The case-blind resolver. "\" is read as "/"; relative paths are relative to the
// current folder. The exact path is tried first; when it does not exist, the path
// is walked component by component, and for each component the folder's entry of
// exactly that name is taken when there is one, else the entry that matches it
// case-blind (ASCII letters only). When several entries match case-blind and none
// exactly, the first in byte order is taken, so the choice does not depend on the
// order the file system lists them in. The result is the path as it is on disk
// (relative stays relative, a final "/" is kept), or nullopt when a component
// matches nothing.
std::optional<std::string> ResolvePath(const std::string& path);

// The name to create or rewrite a file under. When a file (not a folder) already
// exists under another spelling, its real name, so that writing "HAWKS.DAT"
// rewrites "hawks.dat" instead of creating a second file; otherwise the folder
// resolved case-blind (as given when it does not exist) plus the name as given.
std::string PathForWrite(const std::string& path);

// Case-blind tests and actions. FileExists is true for regular files only,
// FolderExists for folders only. DeleteFile removes a regular file and is true
// when one was removed.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
bool DeleteFile(const std::string& path);
std::optional<int64_t> FileSize(const std::string& path);

// What tells one state of a regular file from another: the name it resolves
// to (case-blind), its size, its modification time and its device and
// inode. A file written again, replaced by another or touched has a new stamp.
struct FileStamp {
  std::string realPath;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t device = 0, inode = 0;
  bool operator==(const FileStamp&) const = default;
};
// nullopt when the path names no regular file.
std::optional<FileStamp> StampOf(const std::string& path);

std::string CurrentFolder();
// Changes the current folder (case-blind); false when there is no such folder.
bool ChangeFolder(const std::string& path);

// --- Listing -------------------------------------------------------------------

// DOS-style wildcard match, case-blind for ASCII letters: "*" is any run of
// characters, "?" exactly one. Blanks at the end of the pattern are ignored. Two
// DOS rules: a pattern ending in ".*" also matches a name without a "." ("*.*" is
// every name, "HAWKS.*" matches "HAWKS"), and a pattern ending in "." ("*.", and
// so "*. ") matches only names without an extension, that is without a "." in
// them. (The file viewer's own rule for "*. ", which keeps "A.B", is its caller's:
// list "*" and pass over names whose fourth character from the end is ".".)
bool WildcardMatch(const std::string& pattern, const std::string& name);

// The names of the regular files in a folder ("" = current folder, resolved
// case-blind) that match the wildcard pattern, as they are on disk, in byte order.
// Hidden names (starting with ".") are left out unless the pattern starts with a
// ".". A missing folder gives an empty list.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern);
// The same for the pattern given with its folder: "data/*.DAT", "*.STS".
std::vector<std::string> ListMatching(const std::string& folderAndPattern);
// The names of the sub-folders of a folder (not "." or "..", no hidden ones),
// in byte order.
std::vector<std::string> ListSubfolders(const std::string& folder);

// --- Reading -------------------------------------------------------------------

// The whole file's bytes.
Status ReadFileBytes(const std::string& path, std::string& bytes);

// Cuts text into lines at LF, CR LF or CR (all three, also mixed in one text).
// The line ends are dropped, every other byte is kept as it is. A last line
// without an end counts; an empty text gives no lines.
std::vector<std::string> SplitTextLines(const std::string& bytes);

// Reads a text file into lines as SplitTextLines cuts them. `lines` is replaced.
Status ReadTextLines(const std::string& path, std::vector<std::string>& lines);

// Reads a text file line by line, for files too big to hold at once. The lines
// are cut as SplitTextLines cuts them.
class LineReader {
 public:
  LineReader();
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  Status Open(const std::string& path);
  // The next line; false at the end of the file or after a read error (see status()).
  bool Next(std::string& line);
  // True when no line is left (or a read error ended the reading).
  bool AtEnd();
  // The first read error, or ok.
  const Status& status() const { return status_; }
  // The number of lines returned so far (the line number of the last one).
  int64_t LineNumber() const { return lineNumber_; }
  void Close();

 private:
  bool Fill();
  int fd_ = -1;
  std::string path_;
  std::string buffer_;
  size_t pos_ = 0;
  bool eof_ = false;
  int64_t lineNumber_ = 0;
  Status status_;
};

// --- Writing -------------------------------------------------------------------

enum class WriteMode { Create, Append };  // Create truncates an existing file

// Writes a text file with CR LF line ends (the stored formats' line end). Write
// errors are kept: the first one is reported by every later call and by Close,
// so a full disk is never shown as success. The file is written in place; for a
// file that must never be torn, use AtomicFileWriter.
class TextWriter {
 public:
  TextWriter();
  ~TextWriter();  // closes; an error at that point is lost, so call Close
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Opens the file under PathForWrite(path).
  Status Open(const std::string& path, WriteMode mode = WriteMode::Create);
  // The text followed by "\r\n".
  Status WriteLine(const std::string& text);
  // The bytes as they are.
  Status Write(const std::string& bytes);
  // Writes out what is buffered and closes; reports any error of the whole write.
  Status Close();
  bool IsOpen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Replaces a file atomically: the bytes go to a temporary file in the same
// folder, which is flushed to disk and renamed over the old file (found
// case-blind, so the existing spelling is kept; created under PathForWrite when
// there is none). A crash leaves either the old or the new file, never a torn
// one. On any failure the old file is untouched and the temporary file is gone.
// A work file that is written afresh before every use (`flush` FALSE) is
// renamed without waiting for the disk: a killed program still leaves the old
// or the new file, only a crash of the machine may leave it empty.
Status AtomicReplaceFile(const std::string& path, const std::string& bytes, bool flush = true);

// Writes a work file that the program writes afresh before every use in
// place: its bytes from the start, then its length cut to theirs (the file
// is created under PathForWrite when there is none). No file is made or
// renamed, which on a journaling file system costs the disk's time: a
// replacement by rename waits for the old file's bytes still on their way
// to the disk. A program killed while it writes leaves the file torn.
Status OverwriteWorkFile(const std::string& path, const std::string& bytes);

// The streaming form of AtomicReplaceFile: Open starts the temporary file,
// Write/WriteLine add to it, Commit flushes it and renames it over the target.
// Without a successful Commit (an error, or the writer destroyed first) the
// temporary file is removed and the old file stays as it was.
class AtomicFileWriter {
 public:
  AtomicFileWriter();
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  Status Open(const std::string& path);
  Status Write(const std::string& bytes);
  // The text followed by "\r\n".
  Status WriteLine(const std::string& text);
  // `flush` as for AtomicReplaceFile.
  Status Commit(bool flush = true);
  // Drops the temporary file; the target is untouched.
  void Discard();
  // The file that Commit replaces (its real spelling).
  const std::string& TargetPath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// --- Fixed-length records --------------------------------------------------------

// Field codecs for record buffers. Offsets are 0-based byte offsets into the
// buffer (a record layout that counts columns from 1 subtracts 1). Integers are
// little-endian two's complement; singles are IEEE 754 little-endian. Text fields
// are `width` bytes, padded on the right with blanks (longer texts are cut).
// A field that does not fit in the buffer raises std::out_of_range.
void PutI16(std::string& buf, size_t offset, int16_t value);
int16_t GetI16(const std::string& buf, size_t offset);
void PutI32(std::string& buf, size_t offset, int32_t value);
int32_t GetI32(const std::string& buf, size_t offset);
void PutF32(std::string& buf, size_t offset, float value);
float GetF32(const std::string& buf, size_t offset);
void PutText(std::string& buf, size_t offset, size_t width, const std::string& text);
// The field's bytes as stored, padding included.
std::string GetText(const std::string& buf, size_t offset, size_t width);
// The field with the blanks on its right removed.
std::string GetTrimmedText(const std::string& buf, size_t offset, size_t width);

// A file of fixed-length records, numbered from 1: record n is at byte offset
// (n - 1) * length.
class RecordFile {
 public:
  enum class Mode { Read, ReadWrite };  // ReadWrite creates the file when missing

  RecordFile();
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  Status Open(const std::string& path, size_t recordLength, Mode mode = Mode::Read);
  // Reads record n into `record` (resized to the record length). A record that
  // lies wholly or partly past the end of the file is an error.
  Status Read(int64_t n, std::string& record);
  // Writes record n; `record` must be exactly the record length. Writing past
  // the end extends the file.
  Status Write(int64_t n, const std::string& record);
  // Whole records in the file (a partial last record is not counted).
  int64_t RecordCount();
  // Flushes what Write wrote through this handle to disk and closes; reports
  // a failed flush. A handle that wrote nothing is only closed.
  Status Close();
  bool IsOpen() const { return fd_ >= 0; }
  size_t RecordLength() const { return length_; }

 private:
  int fd_ = -1;
  size_t length_ = 0;
  std::string path_;
  bool written_ = false;  // since the open
};

// --- The lock of a file set -------------------------------------------------------

// An advisory lock on a set of files that one program writes at a time, kept
// in a lock file that stays beside the set (it is created when missing and
// never removed: a lock file removed while it is held would let a second
// writer lock a new one). Two locks live in it, each one byte of the file,
// both open-file-description locks (so that two holders in one process
// exclude each other as two processes do, and closing another descriptor of
// the file drops neither):
//   the writer's lock, byte 0: taken by the run that writes the set, from its
//     open (the replay of a killed run's journal included) to its close;
//     never waited for, a second writer is told that the set is in use;
//   the files' lock, byte 1: the writer holds it exclusively only while it
//     writes a commit's changes into the files; a reader in another process
//     holds it shared while it reads the files, so that it finds each game
//     whole. Both wait for it.
// The kernel drops both with the process, so a killed run leaves no lock.
class FileSetLock {
 public:
  FileSetLock() = default;
  ~FileSetLock() { Release(); }
  FileSetLock(const FileSetLock&) = delete;
  FileSetLock& operator=(const FileSetLock&) = delete;

  // Takes the writer's lock of the set whose lock file is `lockPath`. FALSE
  // with `busy` TRUE when another holder has it (nothing else is done);
  // FALSE with `error` when the lock file cannot be opened or locked.
  bool TakeWriter(const std::string& lockPath, bool& busy, Status& error);
  bool HoldsWriter() const { return writer_; }
  // Gives the writer's lock up and keeps the files' lock (a reader that
  // brought the set up to date reads it as any reader).
  void DropWriter();
  // The lock file of the writer's lock held, else "".
  const std::string& Path() const { return path_; }

  // Opens the lock file to read the set: TRUE when another holder has the
  // writer's lock (a run is writing the set). A lock file that cannot be
  // created (a folder the reader may not write) is opened to read, and a
  // missing one means that no run of this program writes the set.
  bool WriterBusy(const std::string& lockPath);

  // The files' lock: exclusive for the writer, shared for a reader; waits
  // for the other side. Nothing without an open lock file.
  Status LockFiles(bool exclusive);
  void UnlockFiles();

  // Drops every lock and closes the lock file.
  void Release();

 private:
  bool SetLock(short type, off_t byte, bool wait);
  int fd_ = -1;
  bool writer_ = false;
  bool files_ = false;
  std::string path_;
};

// Makes the names in the folder of `file` durable (files created, removed or
// renamed there): an fsync of the folder.
Status FlushFolderOf(const std::string& file);

// --- Test seam -------------------------------------------------------------------

// Makes every file write of this module from the `nth` one on (1 = the next) fail
// with the errno value `error`, as a full disk does, until ClearWriteFault. Writes
// here are the low-level writes of TextWriter, AtomicFileWriter,
// AtomicReplaceFile and RecordFile; a buffered writer writes when its buffer is
// full and when it is flushed or closed.
void InjectWriteFault(int nth, int error = ENOSPC);
void ClearWriteFault();

}  // namespace platform
