// Starting other programs: editors, the print command, the desktop's document
// opener, auxiliary programs and the spoken commentary.
//
// Every program starts from an argument vector (posix_spawn / execv), never
// through a shell: a configured command is split into words once, and a file
// name or a line of text is one more word. Nothing in a file name, a team file
// or a narration line can change what runs.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Splits a configured command line into words. Blanks (spaces, tabs) separate
// words; double quotes group blanks into a word and are removed ("" is an empty
// word). Nothing else is special: "$", ";", "|", "&", "`", "\" and "'" are
// ordinary characters. An unclosed quote runs to the end of the text.
std::vector<std::string> SplitCommandWords(const std::string& command);

// The full path of a program: a name holding a "/" is taken as it is (when it is
// an executable file); otherwise the folders of $PATH are searched in order
// (empty entries are passed over). nullopt when there is no such program.
std::optional<std::string> FindOnPath(const std::string& program);

enum class LaunchMode {
  // Start and do not wait. Input and output go to /dev/null so that nothing
  // garbles the screen; the program runs in a session of its own and is never
  // left behind as a zombie.
  Detached,
  // Start and wait for the end. Input and output go to /dev/null.
  Wait,
  // The program takes over the terminal: the console device (when there is one)
  // is suspended, the program runs with the terminal and is waited for, then the
  // device is resumed and the screen marked lost so that every cell is repainted.
  Terminal,
};

// Starts argv[0] (found with FindOnPath) with the arguments argv[1..]. True when
// the program started and, for Wait and Terminal, ended with exit status 0.
// Otherwise false, and *error (when given) says why: "Program not found: NAME",
// that it could not be started, or how it ended ("NAME ended with status 1").
bool StartProgram(const std::vector<std::string>& argv, LaunchMode mode,
                  std::string* error = nullptr);

// Starts the program at `path` (a full path, as FindOnPath gives it) with the
// arguments argv[1..] and returns at once: input and output on /dev/null when
// `quiet` (else the terminal's), the signals the game may catch or ignore back
// at their default actions and none blocked, and in a process group of its own
// when `ownGroup` (so that stopping the group also stops what it started).
// 0 with the child's id in *pid, else the posix_spawn error number. The caller
// collects the child.
int SpawnChild(const std::string& path, const std::vector<std::string>& argv, bool quiet,
               bool ownGroup, pid_t* pid);

// The editor to use: the configured command (split into words) when it is not
// blank, else $VISUAL, else $EDITOR (each split into words), else nano, else vi
// (whichever is on the PATH). Never empty: with nothing found it is {"vi"}, and
// StartProgram then reports that vi was not found.
std::vector<std::string> EditorCommand(const std::string& configured);

// The message PrintFile gives when there is no print command.
inline constexpr const char* kNoPrinterMessage =
    "No printer is set up: install a print system with the lp command.";

// A report target that names the printer: its first three characters are
// "LPT" in any case ("LPT1", "lpt"); the report then goes to PrintFile.
bool IsPrinterName(const std::string& name);

// Hands a spool file to `lp` and waits for it. Without `lp` on the PATH: false
// and *message is kNoPrinterMessage; when `lp` fails: false and *message says
// so. Never opens a device.
bool PrintFile(const std::string& path, std::string* message);

// Opens a document with the desktop's opener (xdg-open, detached), only when a
// desktop is there ($DISPLAY or $WAYLAND_DISPLAY set). False otherwise, and the
// caller shows text documents in its own viewer.
bool OpenDocument(const std::string& path, std::string* error = nullptr);

}  // namespace platform
