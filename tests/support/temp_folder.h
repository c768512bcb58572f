// A temporary folder for a test: created empty under $TMPDIR (or /tmp), removed
// with everything in it when the fixture ends. Optionally the test runs inside
// it: the current folder is changed to it and changed back at the end.
// Also ScopedEnv, for tests that run programs under a PATH of their own, and
// Eventually, for waiting on what such a program does.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class TempFolder {
 public:
  enum class Enter { No, Yes };

  explicit TempFolder(Enter enter = Enter::No);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's absolute path, without a final "/".
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string Path(const std::string& name) const;

  // Writes a file (name relative to the folder; sub-folders are created) with
  // exactly these bytes. Fails the test when it cannot.
  void Write(const std::string& name, const std::string& bytes) const;
  // Creates a sub-folder (and its parents).
  void MakeFolder(const std::string& name) const;
  // Makes a file executable.
  void MakeExecutable(const std::string& name) const;
  // The bytes of a file; "" (and a test failure) when it cannot be read.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // The names in the folder (or a sub-folder), hidden ones included, sorted.
  std::vector<std::string> Entries(const std::string& sub = "") const;

 private:
  std::string path_;
  std::string previous_;  // the current folder before, when entered
};

// Sets (or, with nullopt, unsets) an environment variable for the life of the
// object and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Waits (really) until the condition holds, at most a few seconds; the
// condition's last answer.
template <class Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

}  // namespace testing_support
