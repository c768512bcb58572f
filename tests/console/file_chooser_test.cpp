/*
 * Runs the file chooser on a temporary folder with scripted keys and clicks, and checks the list,
 * the windows shown and the effect on the files. `Choose` builds the search pattern from the
 * browse folder and a mask, and the key and entry it gives back are compared with the folder's
 * content afterwards. Editor and helper programs are replaced by a small shell script that records
 * its arguments. The settings and frame state are global, so each test starts by resetting them.
 */
#include "console/file_chooser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "console/screen.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::TempFolder;

class FileChooserTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    settings = Settings{};
    frame = FrameState{};
    // Masks are appended directly to this path, so it has to end with a slash.
    frame.BrowseFolder = folder.path() + "/";
  }
  std::string ShownText() const {
    // The line break after each row keeps a search from matching text that runs over from one row
    // into the next.
    std::string all;
    for (int r = 1; r <= device.ShownRows(); ++r) all += device.ShownRow(r) + "\n";
    return all;
  }
  // Runs the chooser on the folder; returns the key, `index` the entry.
  int Choose(const std::string& mode, const std::string& mask, int limit, int& index) {
    frame.ModeLetter = mode;
    int key = 0;
    bool mouse = false;
    // Entries count from 1, so a list for `limit` files needs one element more.
    list.assign(static_cast<size_t>(limit) + 1, std::string());
    ChooseFile(frame.BrowseFolder + mask, limit, list, key, index, mouse, 1);
    return key;
  }
  // A script that writes its arguments, one a line, to `out`.
  std::string RecordingProgram(const std::string& name, const std::string& out) {
    // Quoting "$@" keeps each argument whole, so the number of lines in the output equals the
    // number of arguments received, as long as none contains a line break.
    folder.Write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                           folder.Path(out) + "'\n");
    folder.MakeExecutable(name);
    return folder.Path(name);
  }

  TempFolder folder;
  FileList list;
};

TEST_F(FileChooserTest, NamesWithoutAThreeLetterExtension) {
  for (const char* name : {"README", "A.B", "NOTES.TXT", "x.log"}) folder.Write(name, "x");
  FileList names(10);
  int count = 0;
  // "A.B" belongs to the result because its extension is shorter than three letters; the limit of
  // 9 fits the ten elements with entry 0 left out.
  CollectFileNames(folder.path() + "/*. ", names, 9, count);
  ASSERT_EQ(count, 2);
  std::vector<std::string> got = {ListEntry(names, 1), ListEntry(names, 2)};
  // Sorted here because the order in which names are collected is not part of this check.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"A.B", "README"}));
  EXPECT_EQ(names[1].size(), 120u);
  // Names are listed upper-cased.
  CollectFileNames(folder.path() + "/*.LOG", names, 9, count);
  // `count` still holds 2 from the first call, and collecting continues behind it, so the new name
  // lands in entry 3.
  EXPECT_EQ(ListEntry(names, 3), "X.LOG");
}

TEST_F(FileChooserTest, ListedInDescendingOrder) {
  for (const char* name : {"A.SCH", "C.SCH", "b.sch", "D.SER"}) folder.Write(name, "x");
  device.KeyCode(KEY_ESC);
  int index = -1;
  EXPECT_EQ(Choose("S", "*.SCH", 150, index), KEY_ESC);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(ListEntry(list, 1), "C.SCH");
  EXPECT_EQ(ListEntry(list, 2), "B.SCH");
  EXPECT_EQ(ListEntry(list, 3), "A.SCH");
  // The schedule window with its help box below it.
  EXPECT_NE(ShownText().find("Schedule Files"), std::string::npos);
  EXPECT_NE(ShownText().find("SCH files are a database of games played by date."),
            std::string::npos);
}

TEST_F(FileChooserTest, TwoPatternsAndTheChosenEntry) {
  for (const char* name : {"A.SCH", "Z.SER"}) folder.Write(name, "x");
  frame.ModeLetter = "1";
  list.assign(11, std::string());
  device.Key(KEY_ENTER);
  int key = 0, index = 0;
  // Starts as true so that the later check shows the chooser clearing it.
  bool mouse = true;
  ChooseFile(frame.BrowseFolder + "*.SCH|" + frame.BrowseFolder + "*.SER", 10, list, key, index,
             mouse, 0);
  EXPECT_EQ(key, KEY_ENTER);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(ListEntry(list, 1), "Z.SER");
  EXPECT_FALSE(mouse);
}

TEST_F(FileChooserTest, TooManyFilesGivesBothMessages) {
  for (const char* name : {"A.STS", "B.STS", "C.STS"}) folder.Write(name, "x");
  frame.ModeLetter = "A";
  // Room for two entries, while three files match.
  list.assign(3, std::string());
  int key = 0, index = 0;
  bool mouse = false;
  // The first message waits for a key.
  EXPECT_THROW(ChooseFile(frame.BrowseFolder + "*.STS", 2, list, key, index, mouse, 1),
               platform::InputScriptExhausted);
  EXPECT_NE(ShownText().find("Exceeded program limits on number of files"), std::string::npos);
  Reset(25, 80);
  // The key dismisses the first message. The second then finds the script empty, and the exception
  // leaves it on the screen to be read.
  device.Key(' ');
  EXPECT_THROW(ChooseFile(frame.BrowseFolder + "*.STS", 2, list, key, index, mouse, 1),
               platform::InputScriptExhausted);
  EXPECT_NE(ShownText().find("Error: Too Many Files. Limit is  2"), std::string::npos);
}

TEST_F(FileChooserTest, DotGadgetCancels) {
  folder.Write("A.SER", "x");
  // The window runs from column 1; its dot gadget is four columns in.
  device.Click(2, 5);
  int index = 0;
  EXPECT_EQ(Choose("E", "*.SER", 150, index), KEY_F3);
  EXPECT_EQ(index, 0);
}

TEST_F(FileChooserTest, DeleteRemovesTheWholeSetOfTheFolderShown) {
  // The four SEASON files with set extensions go, including the lower-case one; the same name with
  // TXT and the other set's STS stay.
  for (const char* name :
       {"SEASON.STS", "SEASON.STB", "SEASON.RES", "season.std", "OTHER.STS", "SEASON.TXT"})
    folder.Write(name, "x");
  settings.WritePath = "elsewhere/";  // the set is deleted where it was listed
  device.KeyCode(KEY_DEL);
  device.Key('y');
  int index = 0;
  EXPECT_EQ(Choose("A", "*.STS", 500, index), KEY_DEL);
  EXPECT_EQ(ListEntry(list, index), "SEASON.STS");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"OTHER.STS", "SEASON.TXT"}));
}

TEST_F(FileChooserTest, DeleteAnsweredNoKeepsTheFiles) {
  folder.Write("SEASON.STS", "x");
  device.KeyCode(KEY_DEL);
  device.Key('x');  // any other key gives the default "N"
  int index = 0;
  EXPECT_EQ(Choose("A", "*.STS", 500, index), KEY_DEL);
  EXPECT_TRUE(folder.Exists("SEASON.STS"));
}

TEST_F(FileChooserTest, NewSeriesFileGoesToTheEditorWithTheModesExtension) {
  // The editor receives the new name without a folder, unlike an edited file, which is passed with
  // its full path.
  TempFolder work(TempFolder::Enter::Yes);
  settings.EditorCommand = RecordingProgram("edit.sh", "args.txt");
  device.Key('n');
  device.Type("NEWSER.TXT");
  device.Key(KEY_ENTER);
  device.KeyCode(KEY_ESC);  // the list again, then left
  int index = 0;
  EXPECT_EQ(Choose("E", "*.SER", 150, index), KEY_ESC);
  // The typed extension TXT has been replaced by SER.
  EXPECT_EQ(folder.Read("args.txt"), "NEWSER.SER\n");
  EXPECT_EQ(device.Suspends(), 1);  // the editor had the terminal
}

TEST_F(FileChooserTest, EscLeavesTheNewFilePromptWithoutAFile) {
  settings.EditorCommand = RecordingProgram("edit.sh", "args.txt");
  device.Key('N');
  device.KeyCode(KEY_ESC);
  // The first Esc closes the prompt and returns to the list; this one leaves the list.
  device.KeyCode(KEY_ESC);
  int index = 0;
  EXPECT_EQ(Choose("E", "*.SER", 150, index), KEY_ESC);
  EXPECT_FALSE(folder.Exists("args.txt"));
}

TEST_F(FileChooserTest, EditOpensTheFileByItsRealName) {
  settings.EditorCommand = RecordingProgram("edit.sh", "args.txt");
  folder.Write("tour.ser", "/V:A /H:B\r\n");
  device.Key('e');
  device.KeyCode(KEY_ESC);
  int index = 0;
  EXPECT_EQ(Choose("E", "*.SER", 150, index), KEY_ESC);
  // The list shows names upper-cased, but on a case-sensitive file system only "tour.ser" opens
  // the existing file.
  EXPECT_EQ(folder.Read("args.txt"), folder.Path("tour.ser") + "\n");
}

TEST_F(FileChooserTest, ProgramsGetTheFileAsOneArgumentWithoutAShell) {
  const std::string program = RecordingProgram("aux.sh", "aux.txt");
  // A shell would split this name at the blanks, run the part after the semicolon and expand the
  // parentheses. Passed as one argument, it comes back as a single unchanged line.
  const std::string name = "a b; touch " + folder.Path("pwned") + " $(id)";
  ASSERT_TRUE(RunProgram(program, name, 1));
  // `RunProgram` may return before the program has finished, so this waits up to 200 times 10 ms,
  // about two seconds.
  for (int i = 0; i < 200 && !folder.Exists("aux.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The shell creates the output file before the loop writes to it, so the file's existence does
  // not yet mean its content is complete.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(folder.Read("aux.txt"), name + "\n");
  EXPECT_FALSE(folder.Exists("pwned"));
  EXPECT_FALSE(RunProgram("", "x", 1));
  EXPECT_FALSE(RunProgram("no-such-program-here", "x", 1));
}

TEST_F(FileChooserTest, DeleteIfExistsActsInTheWriteFolder) {
  folder.Write("OLD.PRN", "x");
  settings.WritePath = folder.path() + "/";
  // The name is matched without regard to case, and the missing file in the next call is passed
  // over quietly.
  DeleteIfExists("old.prn");
  DeleteIfExists("MISSING.PRN");
  EXPECT_FALSE(folder.Exists("OLD.PRN"));
}

}  // namespace
