/*
 * Finds, lists, reads and writes files under paths that may use backslashes and differ in letter
 * case from the names on disk. A path is normalised to "/" and resolved part by part, and the
 * listing, reading and writing calls build on the result. Text and atomic writes share a buffered
 * writer that keeps its first error; record writes and in-place overwrites go straight to the
 * common write loop, where a test can inject a failure. An atomic replacement runs Open, Write,
 * Commit, and the target stays untouched until the rename in Commit. A separate lock file
 * coordinates processes through two one-byte locks.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace platform {

// --- Results -----------------------------------------------------------------

Status Status::FromErrno(std::string path, int code) {
  return Error(std::move(path), std::strerror(code), code);
}

std::string Status::message() const {
  if (ok()) return "";
  if (path_.empty()) return what_;
  return path_ + ": " + what_;
}

namespace {

// --- Low-level helpers ----------------------------------------------------------

char FoldAscii(char c) {
  // Bytes above 127 pass unchanged, so names that differ in the case of an accented letter do not
  // match.
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsCaseBlind(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// Is there an entry of this name (a dangling link counts: the name is taken)?
bool EntryExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// stat follows links: a link to a regular file counts as one, a dangling link does not.
bool IsRegular(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Joins without reading "\" (the parts are already normalised).
std::string JoinRaw(const std::string& folder, const std::string& name) {
  // An empty folder means the current one; a "/" added here would move the name to the root.
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The entries of a folder other than "." and "..", unsorted; false when the
// folder cannot be opened.
bool ReadEntries(const std::string& folder, std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  while (dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  return true;
}

// --- Fault seam -----------------------------------------------------------------

std::atomic<bool> faultActive{false};
std::atomic<int> faultCountdown{0};
std::atomic<int> faultErrno{0};

// One low-level write, through the fault seam.
ssize_t WriteOnce(int fd, const char* data, size_t size, off_t* at) {
  // After InjectWriteFault(3, e) the calls see 3, 2 and 1: two write normally and the third fails.
  // Later calls see 0 and below and fail as well, until ClearWriteFault.
  if (faultActive.load() && faultCountdown.fetch_sub(1) <= 1) {
    errno = faultErrno.load();
    return -1;
  }
  return at ? ::pwrite(fd, data, size, *at) : ::write(fd, data, size);
}

// Writes all bytes (at the file position, or at *at); 0 or the errno value.
int WriteAll(int fd, const char* data, size_t size, off_t* at = nullptr) {
  // Progress is kept in a copy, so the caller's *at still holds the starting offset afterwards.
  off_t pos = at ? *at : 0;
  while (size > 0) {
    ssize_t n = WriteOnce(fd, data, size, at ? &pos : nullptr);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that takes nothing and reports no error would keep this loop running for ever, so it
    // counts as an I/O error.
    if (n == 0) return EIO;
    // Continues after a short write: if 60 of 100 bytes were taken, the next call gets the
    // remaining 40.
    data += n;
    size -= static_cast<size_t>(n);
    pos += n;
  }
  return 0;
}

// A buffered writer over a file descriptor that keeps its first error.
class FdWriter {
 public:
  // Bytes still in the buffer are dropped here; an owner that wants them written must call Close
  // first.
  ~FdWriter() { CloseQuietly(); }

  // Takes over the descriptor but does not close an earlier one, so callers get rid of that first.
  void Attach(int fd, std::string path) {
    fd_ = fd;
    path_ = std::move(path);
    buffer_.clear();
    status_ = Status::Ok();
  }
  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  Status Append(const std::string& bytes) {
    // Once a write has failed, its error is returned even after the file is closed; "not open" is
    // for a writer with no error to tell.
    if (fd_ < 0 && status_.ok()) return Status::Error(path_, "the file is not open");
    if (!status_.ok()) return status_;
    buffer_ += bytes;
    if (buffer_.size() >= kBufferSize) Flush();
    return status_;
  }

  Status Flush() {
    if (!status_.ok() || fd_ < 0 || buffer_.empty()) return status_;
    int err = WriteAll(fd_, buffer_.data(), buffer_.size());
    // Cleared on failure too: some of the bytes may have been written, and a second try would
    // write them twice. The error in status_ blocks further appends.
    buffer_.clear();
    if (err != 0) status_ = Status::FromErrno(path_, err);
    return status_;
  }

  // Flushes, optionally syncs to disk, closes; the first error of the whole write.
  Status Close(bool sync) {
    if (fd_ < 0) return status_;
    Flush();
    if (sync && status_.ok() && ::fsync(fd_) != 0) status_ = Status::FromErrno(path_, errno);
    // Runs after an earlier error as well, so the descriptor is released; its own error counts
    // when nothing failed before.
    if (::close(fd_) != 0 && status_.ok()) status_ = Status::FromErrno(path_, errno);
    fd_ = -1;
    return status_;
  }

  void CloseQuietly() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
  }

 private:
  static constexpr size_t kBufferSize = 64 * 1024;
  int fd_ = -1;
  std::string path_;
  std::string buffer_;
  Status status_;
};

void CheckField(const std::string& buf, size_t offset, size_t width) {
  // Subtracts because offset + width could wrap around; the first test keeps the subtraction from
  // doing so. In a 10-byte record, offset 8 with width 2 passes and width 3 throws.
  if (offset > buf.size() || width > buf.size() - offset) {
    throw std::out_of_range("record field at offset " + std::to_string(offset) + ", width " +
                            std::to_string(width) + ", lies past the end of a " +
                            std::to_string(buf.size()) + "-byte record");
  }
}

// A plain char may be signed: 0xFF would widen to -1 and set every higher bit when the bytes are
// combined.
uint8_t Byte(const std::string& buf, size_t i) {
  return static_cast<uint8_t>(buf[i]);
}

}  // namespace

// --- Paths ---------------------------------------------------------------------

std::string NormalizeSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return JoinRaw(NormalizeSlashes(folder), NormalizeSlashes(name));
}

std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The folder keeps its slash: "A\B.TXT" gives "A/" and "B.TXT", while "A/" gives "A/" and an empty
// name.
std::pair<std::string, std::string> SplitFolder(const std::string& path) {
  std::string p = NormalizeSlashes(path);
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return {"", p};
  return {p.substr(0, slash + 1), p.substr(slash + 1)};
}

// Each part is taken as written if such an entry exists, else matched without regard to ASCII case
// in the folder resolved so far. With a folder "Data" holding "names.txt", "DATA\NAMES.TXT"
// becomes "Data" and then "Data/names.txt". An empty path or a part without a match gives nullopt.
std::optional<std::string> ResolvePath(const std::string& path) {
  std::string p = NormalizeSlashes(path);
  if (p.empty()) return std::nullopt;
  if (EntryExists(p)) return p;

  const bool trailingSlash = p.back() == '/';
  std::string resolved = p[0] == '/' ? "/" : "";
  size_t start = 0;
  // After a final slash start equals p.size(); that round finds an empty part and moves start past
  // the end.
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;  // "//" or the leading or final "/"

    std::string exact = JoinRaw(resolved, part);
    if (part == "." || part == ".." || EntryExists(exact)) {
      resolved = exact;
      continue;
    }
    // No entry of exactly this name: the case-blind match, the first in byte
    // order when there are several.
    std::vector<std::string> names;
    // This also fails when the part before is a plain file, so a path that leads through a file
    // resolves to nothing.
    if (!ReadEntries(resolved, names)) return std::nullopt;
    const std::string* best = nullptr;
    for (const std::string& name : names) {
      if (EqualsCaseBlind(name, part) && (!best || name < *best)) best = &name;
    }
    if (!best) return std::nullopt;
    resolved = JoinRaw(resolved, *best);
  }
  if (trailingSlash && resolved.back() != '/') resolved += '/';
  return resolved;
}

// An existing file is written under its real name; a new one keeps the name given, inside the
// folder as spelled on disk. With a folder "Data", "DATA/NEW.TXT" becomes "Data/NEW.TXT" if no
// such file exists in any case.
std::string PathForWrite(const std::string& path) {
  std::string p = NormalizeSlashes(path);
  if (auto existing = ResolvePath(p); existing && !IsFolder(*existing)) return *existing;
  auto [folder, name] = SplitFolder(p);
  if (folder.empty()) return name;
  auto realFolder = ResolvePath(folder);
  // No folder is created: an unresolved one is passed on as written, and the caller's open reports
  // the error.
  return JoinRaw(realFolder ? *realFolder : folder, name);
}

bool FileExists(const std::string& path) {
  // A name that is there as written is settled by one look.
  struct stat st;
  const std::string exact = NormalizeSlashes(path);
  if (!exact.empty() && ::stat(exact.c_str(), &st) == 0) return S_ISREG(st.st_mode);
  auto real = ResolvePath(path);
  return real && IsRegular(*real);
}

bool FolderExists(const std::string& path) {
  auto real = ResolvePath(path);
  return real && IsFolder(*real);
}

bool DeleteFile(const std::string& path) {
  auto real = ResolvePath(path);
  // A link to a regular file passes this test; unlink then removes the link and leaves its target.
  if (!real || !IsRegular(*real)) return false;
  return ::unlink(real->c_str()) == 0;
}

std::optional<int64_t> FileSize(const std::string& path) {
  auto real = ResolvePath(path);
  struct stat st;
  if (!real || ::stat(real->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<int64_t>(st.st_size);
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st;
  std::optional<std::string> real = NormalizeSlashes(path);
  // The path as written is tried first, which costs one stat; the case-blind search runs when that
  // fails.
  if (real->empty() || ::stat(real->c_str(), &st) != 0) {
    real = ResolvePath(path);
    if (!real || ::stat(real->c_str(), &st) != 0) return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  // The time is one count of nanoseconds: 5 s and 7 ns give 5000000007. Device and inode can tell
  // a replaced file from the old one even when size and time agree.
  return FileStamp{*real, static_cast<int64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::string CurrentFolder() {
  std::string buf(256, '\0');
  // ERANGE means the buffer is too small, so it grows to 512, 1024 and so on. Any other error,
  // such as a deleted current folder, gives an empty string.
  while (true) {
    if (::getcwd(buf.data(), buf.size())) return std::string(buf.c_str());
    if (errno != ERANGE) return "";
    buf.resize(buf.size() * 2);
  }
}

bool ChangeFolder(const std::string& path) {
  auto real = ResolvePath(path);
  return real && ::chdir(real->c_str()) == 0;
}

// --- Listing -------------------------------------------------------------------

namespace {

// "*" and "?" matching, case-blind, with backtracking to the last "*".
bool GlobMatch(const std::string& pat, const std::string& name) {
  // starP is the last "*" and starN the place in name where the text after it was last tried. On a
  // mismatch the star swallows one more character. For "*AB" and "AAB", A matches, B fails on the
  // second A, the star takes the first A, and then AB fits.
  size_t p = 0, n = 0;
  size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    // Tested before plain characters, because a name may itself contain "*" and would otherwise
    // use up the star.
    if (p < pat.size() && pat[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pat.size() && (pat[p] == '?' || FoldAscii(pat[p]) == FoldAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  std::string pat = pattern;
  while (!pat.empty() && pat.back() == ' ') pat.pop_back();
  const bool hasDot = name.find('.') != std::string::npos;
  // "*." (and "*. "): names without an extension.
  if (!pat.empty() && pat.back() == '.') {
    // "*." takes "README" and refuses "A.TXT": the dot is cut from the pattern, and a name with a
    // dot fails at once.
    return !hasDot && GlobMatch(pat.substr(0, pat.size() - 1), name);
  }
  if (GlobMatch(pat, name)) return true;
  // "NAME.*" also matches "NAME".
  if (pat.size() >= 2 && pat.compare(pat.size() - 2, 2, ".*") == 0 && !hasDot) {
    // For "SAVE.*" and "SAVE" the first try fails for want of a dot, then "SAVE" is compared
    // alone. In the same way "*.*" takes names without a dot.
    return GlobMatch(pat.substr(0, pat.size() - 2), name);
  }
  return false;
}

namespace {

// Gives bare names in byte order. A folder that cannot be found or read gives an empty list, just
// as an empty folder does.
std::vector<std::string> ListEntries(const std::string& folder, bool folders,
                                     const std::string& pattern) {
  std::vector<std::string> result;
  std::string real = folder.empty() ? "" : ResolvePath(folder).value_or("");
  // ReadEntries takes an empty name as the current folder, so a folder that was not found must
  // stop here.
  if (!folder.empty() && real.empty()) return result;
  std::vector<std::string> names;
  if (!ReadEntries(real, names)) return result;
  // Hidden names need a pattern that starts with a dot: ".*" lists them, "*" does not.
  const bool showHidden = !pattern.empty() && pattern[0] == '.';
  for (const std::string& name : names) {
    if (name[0] == '.' && !showHidden) continue;
    if (!pattern.empty() && !WildcardMatch(pattern, name)) continue;
    std::string full = JoinRaw(real, name);
    // Links are listed as what they point to; a dangling link appears in neither kind of list.
    if (folders ? IsFolder(full) : IsRegular(full)) result.push_back(name);
  }
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern) {
  return ListEntries(folder, false, pattern.empty() ? "*" : pattern);
}

std::vector<std::string> ListMatching(const std::string& folderAndPattern) {
  auto [folder, pattern] = SplitFolder(folderAndPattern);
  return ListFolder(folder, pattern);
}

std::vector<std::string> ListSubfolders(const std::string& folder) {
  return ListEntries(folder, true, "");
}

// --- Reading -------------------------------------------------------------------

namespace {

// Opens a file for reading, found case-blind.
int OpenForRead(const std::string& path, Status& status) {
  auto real = ResolvePath(path);
  if (!real) {
    status = Status::FromErrno(NormalizeSlashes(path), ENOENT);
    return -1;
  }
  int fd = ::open(real->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    status = Status::FromErrno(*real, errno);
    return -1;
  }
  struct stat st;
  // Opening a folder with O_RDONLY succeeds and the error would show only at the first read, so it
  // is refused here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    status = Status::FromErrno(*real, EISDIR);
    return -1;
  }
  status = Status::Ok();
  return fd;
}

}  // namespace

// A failed open leaves bytes empty; a read error part way leaves what came before it, so the
// status must be checked.
Status ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  Status status;
  int fd = OpenForRead(path, status);
  if (fd < 0) return status;
  char chunk[64 * 1024];
  while (true) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      status = Status::FromErrno(NormalizeSlashes(path), errno);
      break;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return status;
}

// CR, LF and CR LF each end one line: "a\r\n\nb" gives "a", "" and "b". A break at the very end
// adds no empty line, so "a\n" is one line.
std::vector<std::string> SplitTextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

Status ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  std::string bytes;
  Status status = ReadFileBytes(path, bytes);
  lines = status.ok() ? SplitTextLines(bytes) : std::vector<std::string>{};
  return status;
}

LineReader::LineReader() = default;
LineReader::~LineReader() {
  Close();
}

Status LineReader::Open(const std::string& path) {
  Close();
  path_ = NormalizeSlashes(path);
  buffer_.clear();
  pos_ = 0;
  // Close has just set this; left so, the first Fill would report the end of the file.
  eof_ = false;
  lineNumber_ = 0;
  fd_ = OpenForRead(path, status_);
  if (fd_ < 0) eof_ = true;
  return status_;
}

void LineReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  eof_ = true;
  buffer_.clear();
  pos_ = 0;
}

// Replaces the (wholly read) buffer by the next chunk; false at the end or on an error.
bool LineReader::Fill() {
  if (eof_ || fd_ < 0) return false;
  buffer_.resize(64 * 1024);
  pos_ = 0;
  while (true) {
    ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) status_ = Status::FromErrno(path_, errno);
      buffer_.clear();
      // An error ends the reading just as the end of the file does; status_ tells the two apart.
      eof_ = true;
      return false;
    }
    buffer_.resize(static_cast<size_t>(n));
    return true;
  }
}

// A line that spans chunks is gathered over several rounds: one of 150000 bytes at the start of a
// file needs at least three chunks of up to 65536.
bool LineReader::Next(std::string& line) {
  line.clear();
  bool partial = false;  // bytes of a line taken from an earlier chunk
  while (true) {
    if (pos_ >= buffer_.size() && !Fill()) {
      // A last line without a break still counts. After a read error the piece is not reported as
      // a line.
      if (partial && status_.ok()) {
        ++lineNumber_;
        return true;
      }
      return false;
    }
    size_t end = buffer_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
      line.append(buffer_, pos_, std::string::npos);
      pos_ = buffer_.size();
      partial = true;
      continue;
    }
    line.append(buffer_, pos_, end - pos_);
    pos_ = end + 1;
    if (buffer_[end] == '\r') {
      // The LF of a CR LF may start the next chunk.
      if (pos_ >= buffer_.size()) Fill();
      // If Fill met the end, the buffer is empty and pos_ is 0, so this is skipped and the line
      // that ended in CR still counts.
      if (pos_ < buffer_.size() && buffer_[pos_] == '\n') ++pos_;
    }
    ++lineNumber_;
    return true;
  }
}

// May read the next chunk to find out, which loses nothing since the old one is used up. A read
// error counts as the end too.
bool LineReader::AtEnd() {
  if (pos_ < buffer_.size()) return false;
  return !Fill();
}

// --- Writing -------------------------------------------------------------------

struct TextWriter::Impl {
  FdWriter out;
};

TextWriter::TextWriter() : impl_(std::make_unique<Impl>()) {}
TextWriter::~TextWriter() = default;

Status TextWriter::Open(const std::string& path, WriteMode mode) {
  // Drops what an earlier file still had in the buffer, so that file needs its own Close before
  // this call.
  impl_->out.CloseQuietly();
  std::string target = PathForWrite(path);
  // O_APPEND puts each write at the current end of the file; without it the old content is cut at
  // the open, before a new byte is written.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == WriteMode::Append ? O_APPEND : O_TRUNC);
  int fd = ::open(target.c_str(), flags, 0666);
  if (fd < 0) return Status::FromErrno(target, errno);
  impl_->out.Attach(fd, target);
  return Status::Ok();
}

Status TextWriter::WriteLine(const std::string& text) {
  return impl_->out.Append(text + "\r\n");
}
Status TextWriter::Write(const std::string& bytes) {
  return impl_->out.Append(bytes);
}
Status TextWriter::Close() {
  return impl_->out.Close(false);
}
bool TextWriter::IsOpen() const {
  return impl_->out.IsOpen();
}

struct AtomicFileWriter::Impl {
  FdWriter out;
  std::string target;
  std::string temp;

  // An empty temp means no replacement is under way, which makes a second call harmless.
  void DropTemp() {
    out.CloseQuietly();
    if (!temp.empty()) ::unlink(temp.c_str());
    temp.clear();
  }
};

AtomicFileWriter::AtomicFileWriter() : impl_(std::make_unique<Impl>()) {}
AtomicFileWriter::~AtomicFileWriter() {
  Discard();
}

Status AtomicFileWriter::Open(const std::string& path) {
  Discard();
  impl_->target = PathForWrite(path);
  auto [folder, name] = SplitFolder(impl_->target);
  // A hidden name in the same folder, so that the rename stays on one file
  // system and file lists do not show it.
  static std::atomic<unsigned> serial{0};
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // For "D/X.DAT" in process 42 the first name is "D/.X.DAT.tmp42-0". serial separates the
    // writers of one process, and O_EXCL turns a name left by an earlier run into one more
    // attempt.
    impl_->temp = folder + "." + name + ".tmp" + std::to_string(::getpid()) + "-" +
                  std::to_string(serial.fetch_add(1));
    fd = ::open(impl_->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Another name helps against EEXIST alone; a missing folder would fail each time.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Status status = Status::FromErrno(impl_->temp, errno);
    impl_->temp.clear();
    return status;
  }
  // The new file keeps the old one's permissions.
  struct stat st;
  if (::stat(impl_->target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    ::fchmod(fd, st.st_mode & 07777);
  }
  impl_->out.Attach(fd, impl_->temp);
  return Status::Ok();
}

Status AtomicFileWriter::Write(const std::string& bytes) {
  return impl_->out.Append(bytes);
}
Status AtomicFileWriter::WriteLine(const std::string& text) {
  return impl_->out.Append(text + "\r\n");
}

// The order matters: the bytes are written and, with flush, synced before the rename swaps the
// files in one step, so whoever opens the target finds the old content or the new. An error before
// that removes the temporary file and leaves the target as it was.
Status AtomicFileWriter::Commit(bool flush) {
  if (impl_->temp.empty()) return Status::Error(impl_->target, "the file is not open");
  Status status = impl_->out.Close(flush);
  if (status.ok() && ::rename(impl_->temp.c_str(), impl_->target.c_str()) != 0) {
    status = Status::FromErrno(impl_->target, errno);
  }
  if (!status.ok()) {
    impl_->DropTemp();
    return status;
  }
  impl_->temp.clear();
  if (!flush) return status;
  // Make the rename itself durable; a failure here loses nothing already written.
  (void)FlushFolderOf(impl_->target);
  return status;
}

void AtomicFileWriter::Discard() {
  impl_->DropTemp();
}
const std::string& AtomicFileWriter::TargetPath() const {
  return impl_->target;
}

// Writes over the old bytes from the start, then cuts the file to length: going from 10 bytes to 6
// leaves 6. A failure half way can leave new and old bytes mixed, unlike AtomicReplaceFile.
Status OverwriteWorkFile(const std::string& path, const std::string& bytes) {
  const std::string target = PathForWrite(path);
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Status::FromErrno(target, errno);
  off_t at = 0;
  int err = WriteAll(fd, bytes.data(), bytes.size(), &at);
  if (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  return err == 0 ? Status::Ok() : Status::FromErrno(target, err);
}

Status AtomicReplaceFile(const std::string& path, const std::string& bytes, bool flush) {
  // On an early return the destructor removes the temporary file.
  AtomicFileWriter writer;
  if (Status s = writer.Open(path); !s.ok()) return s;
  if (Status s = writer.Write(bytes); !s.ok()) return s;
  return writer.Commit(flush);
}

// --- Fixed-length records --------------------------------------------------------

void PutI16(std::string& buf, size_t offset, int16_t value) {
  CheckField(buf, offset, 2);
  // The low byte goes first on any machine: -2 is 0xFFFE and is stored as FE FF.
  auto u = static_cast<uint16_t>(value);
  buf[offset] = static_cast<char>(u & 0xFF);
  buf[offset + 1] = static_cast<char>(u >> 8);
}

int16_t GetI16(const std::string& buf, size_t offset) {
  CheckField(buf, offset, 2);
  return static_cast<int16_t>(Byte(buf, offset) | (Byte(buf, offset + 1) << 8));
}

void PutI32(std::string& buf, size_t offset, int32_t value) {
  CheckField(buf, offset, 4);
  auto u = static_cast<uint32_t>(value);
  // Byte i holds bits 8i to 8i + 7, so 0x01020304 is stored as 04 03 02 01.
  for (size_t i = 0; i < 4; ++i) buf[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

int32_t GetI32(const std::string& buf, size_t offset) {
  CheckField(buf, offset, 4);
  uint32_t u = 0;
  for (size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(Byte(buf, offset + i)) << (8 * i);
  return static_cast<int32_t>(u);
}

void PutF32(std::string& buf, size_t offset, float value) {
  CheckField(buf, offset, 4);
  // Stores the bit pattern, not a rounded number: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
  PutI32(buf, offset, static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}

float GetF32(const std::string& buf, size_t offset) {
  return std::bit_cast<float>(static_cast<uint32_t>(GetI32(buf, offset)));
}

// The record keeps its length: in a field of width 3, "ABCD" is cut to "ABC" and "A" is followed
// by two blanks.
void PutText(std::string& buf, size_t offset, size_t width, const std::string& text) {
  CheckField(buf, offset, width);
  size_t n = std::min(width, text.size());
  buf.replace(offset, n, text, 0, n);
  std::fill(buf.begin() + static_cast<std::ptrdiff_t>(offset + n),
            buf.begin() + static_cast<std::ptrdiff_t>(offset + width), ' ');
}

std::string GetText(const std::string& buf, size_t offset, size_t width) {
  CheckField(buf, offset, width);
  return buf.substr(offset, width);
}

std::string GetTrimmedText(const std::string& buf, size_t offset, size_t width) {
  std::string text = GetText(buf, offset, width);
  // In an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased. Leading blanks stay.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

RecordFile::RecordFile() = default;
RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

Status RecordFile::Open(const std::string& path, size_t recordLength, Mode mode) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  written_ = false;
  length_ = recordLength;
  // Refused before opening, so RecordCount cannot divide by zero while a file is open.
  if (recordLength == 0) return Status::Error(NormalizeSlashes(path), "record length 0");
  if (mode == Mode::Read) {
    Status status;
    fd_ = OpenForRead(path, status);
    path_ = ResolvePath(path).value_or(NormalizeSlashes(path));
    return status;
  }
  path_ = PathForWrite(path);
  // Without O_TRUNC the records already in the file stay.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return Status::FromErrno(path_, errno);
  return Status::Ok();
}

Status RecordFile::Read(int64_t n, std::string& record) {
  if (fd_ < 0) return Status::Error(path_, "the file is not open");
  if (n < 1) return Status::Error(path_, "record number " + std::to_string(n) + " is below 1");
  record.assign(length_, '\0');
  // Records count from 1: with length 128, record 3 starts at byte 256.
  auto offset = static_cast<off_t>((n - 1) * static_cast<int64_t>(length_));
  size_t got = 0;
  while (got < length_) {
    ssize_t r = ::pread(fd_, record.data() + got, length_ - got, offset + static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno(path_, errno);
    }
    // A last record cut short ends here too: 300 bytes at length 128 hold two readable records,
    // which is also what RecordCount gives.
    if (r == 0) {
      return Status::Error(path_, "record " + std::to_string(n) + " lies past the end of the file");
    }
    got += static_cast<size_t>(r);
  }
  return Status::Ok();
}

Status RecordFile::Write(int64_t n, const std::string& record) {
  if (fd_ < 0) return Status::Error(path_, "the file is not open");
  if (n < 1) return Status::Error(path_, "record number " + std::to_string(n) + " is below 1");
  // A longer record would run into the next one, and a shorter one would leave old bytes at its
  // end.
  if (record.size() != length_) {
    return Status::Error(path_, "a record of " + std::to_string(record.size()) +
                                    " bytes where the file's records are " +
                                    std::to_string(length_));
  }
  auto offset = static_cast<off_t>((n - 1) * static_cast<int64_t>(length_));
  // Set before the write, because even a failed one may have stored some bytes that Close should
  // sync.
  written_ = true;
  if (int err = WriteAll(fd_, record.data(), record.size(), &offset); err != 0) {
    return Status::FromErrno(path_, err);
  }
  return Status::Ok();
}

int64_t RecordFile::RecordCount() {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size) / static_cast<int64_t>(length_);
}

Status RecordFile::Close() {
  if (fd_ < 0) return Status::Ok();
  Status status;
  // fsync gives EINVAL for a kind of file that cannot be synced, so that is not reported as a
  // failed write.
  if (written_ && ::fsync(fd_) != 0 && errno != EINVAL && errno != EBADF) {
    status = Status::FromErrno(path_, errno);
  }
  if (::close(fd_) != 0 && status.ok()) status = Status::FromErrno(path_, errno);
  fd_ = -1;
  return status;
}

// --- Test seam -------------------------------------------------------------------

void InjectWriteFault(int nth, int error) {
  faultErrno.store(error);
  faultCountdown.store(nth < 1 ? 1 : nth);
  // Armed last, so a writer that sees the seam active also sees the new count and error.
  faultActive.store(true);
}

void ClearWriteFault() {
  faultActive.store(false);
}

// --- The lock of a file set ----------------------------------------------------------

bool FileSetLock::SetLock(short type, off_t byte, bool wait) {
  // The F_OFD commands require l_pid to be 0, which the empty braces ensure. These locks belong to
  // the open file, not the process, so two FileSetLock objects in one process can block each
  // other.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  for (;;) {
    if (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool FileSetLock::TakeWriter(const std::string& lockPath, bool& busy, Status& error) {
  busy = false;
  error = Status::Ok();
  // Going on would release the lock and leave a gap in which another process could take it.
  if (writer_ && path_ == lockPath) return true;
  Release();
  do {
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    error = Status::FromErrno(lockPath, errno);
    return false;
  }
  // Byte 0 is the writer's lock and byte 1 the one for the files, so each can be held without the
  // other. This one does not wait.
  if (!SetLock(F_WRLCK, 0, false)) {
    // Saved first, since the close in Release may change errno.
    const int code = errno;
    Release();
    if (code == EAGAIN || code == EACCES) {
      busy = true;
      return false;
    }
    error = Status::FromErrno(lockPath, code);
    return false;
  }
  writer_ = true;
  path_ = lockPath;
  return true;
}

// Asks without taking the lock, but releases any this object holds. The lock file stays open
// afterwards, so LockFiles can use it.
bool FileSetLock::WriterBusy(const std::string& lockPath) {
  Release();
  do {
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) fd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  path_ = lockPath;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  if (::fcntl(fd_, F_OFD_GETLK, &lock) != 0) return false;
  // The kernel writes its answer into l_type: F_UNLCK when the lock could be had, else the type of
  // the lock in the way.
  return lock.l_type != F_UNLCK;
}

Status FileSetLock::LockFiles(bool exclusive) {
  // While the files are locked, a further call keeps the kind of lock already held, whatever
  // exclusive says.
  if (fd_ < 0 || files_) return Status::Ok();
  if (!SetLock(exclusive ? F_WRLCK : F_RDLCK, 1, true)) {
    // A lock file opened only to read cannot hold an exclusive lock; a
    // reader's shared one is all it can take.
    if (errno == EBADF) return Status::Ok();
    return Status::FromErrno(path_, errno);
  }
  files_ = true;
  return Status::Ok();
}

void FileSetLock::UnlockFiles() {
  if (fd_ < 0 || !files_) return;
  (void)SetLock(F_UNLCK, 1, false);
  files_ = false;
}

// Frees byte 0 alone; the lock file stays open and a lock on the files stays in force.
void FileSetLock::DropWriter() {
  if (fd_ < 0 || !writer_) return;
  (void)SetLock(F_UNLCK, 0, false);
  writer_ = false;
}

void FileSetLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // drops both locks of this open file
  fd_ = -1;
  writer_ = files_ = false;
  path_.clear();
}

Status FlushFolderOf(const std::string& file) {
  const std::string folder = SplitFolder(file).first;
  const std::string name = folder.empty() ? "." : folder;
  // A rename changes the folder, not the file's content, so the folder needs its own fsync for the
  // new name to survive a power cut.
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::FromErrno(name, errno);
  const int r = ::fsync(fd);
  const int code = errno;
  ::close(fd);
  // A file system that cannot flush a folder (EINVAL) keeps its names as it can.
  if (r != 0 && code != EINVAL) return Status::FromErrno(name, code);
  return Status::Ok();
}

}  // namespace platform
