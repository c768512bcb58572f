/*
 * Gives a test a private folder on disk and puts the process state it changes back afterwards. The
 * constructor makes the folder and may enter it; the file methods resolve their names below path_,
 * and the destructor leaves the folder before deleting it. Setup and write errors are mostly
 * reported as test failures rather than thrown, so a test runs on after them. ScopedEnv does the
 * same kind of save and restore for one environment variable.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace testing_support {

namespace fs = std::filesystem;

TempFolder::TempFolder(Enter enter) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = (tmp && *tmp) ? tmp : "/tmp";
  std::string pattern = base + "/vellamore-test-XXXXXX";
  // mkdtemp overwrites the six X's in place, so it needs the string's own buffer. On failure path_
  // stays empty, which tells the destructor to remove nothing.
  if (!::mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot create a temporary folder under " << base;
    return;
  }
  // Symbolic links are resolved so that path() matches what the system reports as the current
  // folder.
  path_ = fs::canonical(pattern).string();
  if (enter == Enter::Yes) {
    previous_ = fs::current_path().string();
    fs::current_path(path_);
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!previous_.empty()) fs::current_path(previous_, ec);
  if (!path_.empty()) {
    // Folders a test made unwritable must not stop the removal.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // is_directory follows links; without the second test the permissions of a folder outside
      // this one could be changed.
      if (it->is_directory(ec) && !it->is_symlink(ec)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
      }
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
}

std::string TempFolder::Path(const std::string& name) const {
  return path_ + "/" + name;
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  fs::path file = Path(name);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The test comes after close(), because buffered bytes may fail to reach the disk only then.
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

void TempFolder::MakeFolder(const std::string& name) const {
  std::error_code ec;
  fs::create_directories(Path(name), ec);
  if (ec) ADD_FAILURE() << "cannot create " << Path(name) << ": " << ec.message();
}

void TempFolder::MakeExecutable(const std::string& name) const {
  if (::chmod(Path(name).c_str(), 0755) != 0) ADD_FAILURE() << "cannot chmod " << Path(name);
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << Path(name);
    return "";
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(const std::string& name) const {
  std::error_code ec;
  // The link itself is examined, so a link whose target is missing still counts as existing.
  return fs::exists(fs::symlink_status(Path(name), ec));
}

std::vector<std::string> TempFolder::Entries(const std::string& sub) const {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, not a failure.
  for (const auto& e : fs::directory_iterator(sub.empty() ? path_ : Path(sub), ec)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // The old value is copied before the change. An empty old_ means the variable was unset, which
  // differs from set to "".
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value) {
    ::setenv(name_.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

}  // namespace testing_support
