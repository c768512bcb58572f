/*
 * Exercises the file layer on files in temporary folders: case-blind lookup, wildcard listing,
 * text reading and writing, atomic replacement and fixed-length records. Names are often asked for
 * in one spelling and checked on disk in another, because a writer must land on the existing file
 * and not create a second one beside it. Disk-full errors come from InjectWriteFault(n), which
 * makes the nth write fail with ENOSPC. The writers buffer their output, so such an error may
 * surface only at Close or Commit, and the tests check the status there too.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "support/temp_folder.h"

namespace platform {
namespace {

using testing_support::TempFolder;
using Lines = std::vector<std::string>;

// --- The case-blind resolver ------------------------------------------------------

class ResolverTest : public ::testing::Test {
 protected:
  // Cubs.dat and CUBS.DAT share a folder on purpose, which needs a file system that tells case
  // apart; on another one they would be a single file and the tests of two spellings would fail.
  ResolverTest() {
    tmp.Write("hawks.dat", "H");
    tmp.Write("League/Teams/Cubs.dat", "C");
    tmp.Write("League/Teams/CUBS.DAT", "c");
    tmp.Write("League/Stats/season.sts", "S");
  }
  // Enter::Yes makes the folder the current one, so the tests can use relative names. As a member
  // it is set up before the constructor body writes into it.
  TempFolder tmp{TempFolder::Enter::Yes};
};

TEST_F(ResolverTest, FindsNamesWhateverTheirCase) {
  struct Case {
    const char* asked;
    const char* found;
  };
  // Each part of the path is matched on its own and given back as it is on disk. "." and ".." stay
  // where they are: the path with "stats/../Stats" keeps all its parts and is not shortened.
  const Case cases[] = {
      {"hawks.dat", "hawks.dat"},                                // exact
      {"HAWKS.DAT", "hawks.dat"},                                // other case
      {"Hawks.Dat", "hawks.dat"},                                // mixed case
      {"league/stats/SEASON.STS", "League/Stats/season.sts"},    // nested folders in other case
      {"LEAGUE\\STATS\\Season.sts", "League/Stats/season.sts"},  // "\" read as "/"
      {"./LEAGUE/stats/../Stats/season.STS", "./League/Stats/../Stats/season.sts"},
      {"league/", "League/"},                              // a folder keeps its final "/"
      {"League/Teams/Cubs.dat", "League/Teams/Cubs.dat"},  // two spellings: the exact one
      {"League/Teams/CUBS.DAT", "League/Teams/CUBS.DAT"},
      // Two spellings, neither exact: the first in byte order ('U' < 'u').
      {"league/teams/cubs.dat", "League/Teams/CUBS.DAT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolvePath(c.asked), std::optional<std::string>(c.found)) << c.asked;
  }
}

TEST_F(ResolverTest, AbsolutePathsResolveToo) {
  EXPECT_EQ(ResolvePath(tmp.path() + "/LEAGUE/Stats/SEASON.sts"),
            tmp.path() + "/League/Stats/season.sts");
}

TEST_F(ResolverTest, MissingNamesGiveNothing) {
  // The whole name has to match, so neither "hawk.dat" nor "season.sts.bak" finds its neighbour.
  // "hawks.dat/inside" treats a file as a folder, and an empty path names nothing.
  for (const char* asked : {"hawk.dat", "League/Teams/sox.dat", "Nowhere/hawks.dat",
                            "hawks.dat/inside", "", "League/Stats/season.sts.bak"}) {
    EXPECT_EQ(ResolvePath(asked), std::nullopt) << asked;
  }
}

TEST_F(ResolverTest, ExistsDeleteAndSizeAreCaseBlind) {
  EXPECT_TRUE(FileExists("HAWKS.DAT"));
  EXPECT_FALSE(FileExists("LEAGUE"));  // a folder is not a file
  EXPECT_TRUE(FolderExists("LEAGUE\\TEAMS"));
  EXPECT_FALSE(FolderExists("HAWKS.DAT"));
  // The fixture wrote the single byte "H" into this file.
  EXPECT_EQ(FileSize("Hawks.DAT"), 1);
  EXPECT_EQ(FileSize("league"), std::nullopt);
  EXPECT_EQ(FileSize("missing.dat"), std::nullopt);

  EXPECT_FALSE(DeleteFile("league"));  // never a folder
  EXPECT_TRUE(tmp.Exists("League"));
  EXPECT_TRUE(DeleteFile("HAWKS.DAT"));
  EXPECT_FALSE(tmp.Exists("hawks.dat"));
  EXPECT_FALSE(DeleteFile("HAWKS.DAT"));  // gone: nothing to delete
}

TEST_F(ResolverTest, ChangeFolderIsCaseBlind) {
  EXPECT_TRUE(ChangeFolder("league\\STATS"));
  // The current folder is reported in its spelling on disk, not as it was asked for.
  EXPECT_EQ(CurrentFolder(), tmp.path() + "/League/Stats");
  EXPECT_TRUE(FileExists("SEASON.STS"));
  // A failed change must leave the current folder alone, or later relative names would be looked
  // up in the wrong place.
  EXPECT_FALSE(ChangeFolder("nowhere"));
  EXPECT_EQ(CurrentFolder(), tmp.path() + "/League/Stats");
}

TEST(PathTest, JoinAndSplit) {
  // An empty folder adds no "/": with one, a relative name would turn into a path from the root.
  EXPECT_EQ(JoinPath("", "A.DAT"), "A.DAT");
  EXPECT_EQ(JoinPath("data", "A.DAT"), "data/A.DAT");
  EXPECT_EQ(JoinPath("data/", "A.DAT"), "data/A.DAT");
  EXPECT_EQ(JoinPath("data\\", "A.DAT"), "data/A.DAT");
  EXPECT_EQ(JoinPath("/", "A.DAT"), "/A.DAT");
  EXPECT_EQ(NormalizeSlashes("a\\b\\c"), "a/b/c");
  // The folder part keeps its final "/", so joining the two parts again gives the path. That also
  // keeps a name in the root ("/") apart from a name without a folder ("").
  EXPECT_EQ(SplitFolder("data\\sub/A.DAT"),
            std::make_pair(std::string("data/sub/"), std::string("A.DAT")));
  EXPECT_EQ(SplitFolder("A.DAT"), std::make_pair(std::string(""), std::string("A.DAT")));
  EXPECT_EQ(SplitFolder("/A.DAT"), std::make_pair(std::string("/"), std::string("A.DAT")));
}

// --- Writing under the existing spelling -------------------------------------------

TEST_F(ResolverTest, PathForWriteKeepsTheExistingSpelling) {
  EXPECT_EQ(PathForWrite("HAWKS.DAT"), "hawks.dat");
  EXPECT_EQ(PathForWrite("league\\stats\\SEASON.STS"), "League/Stats/season.sts");
  // A new file: the folder as it is on disk, the name as given.
  EXPECT_EQ(PathForWrite("LEAGUE/STATS/NEW.STB"), "League/Stats/NEW.STB");
  EXPECT_EQ(PathForWrite("NEW.STB"), "NEW.STB");
  // With no such folder the path comes back as given; the error is left to the opening of the
  // file.
  EXPECT_EQ(PathForWrite("nowhere/NEW.STB"), "nowhere/NEW.STB");
  // A folder of that name is not a file to rewrite.
  EXPECT_EQ(PathForWrite("LEAGUE"), "LEAGUE");
}

TEST_F(ResolverTest, RewritingAnotherSpellingMakesNoSecondFile) {
  // Both ways of writing are tried, the plain writer on a file in the current folder and the
  // atomic one on a nested path. Each must take over the spelling on disk.
  TextWriter out;
  ASSERT_TRUE(out.Open("HAWKS.DAT").ok());
  ASSERT_TRUE(out.WriteLine("new").ok());
  ASSERT_TRUE(out.Close().ok());
  ASSERT_TRUE(AtomicReplaceFile("league/stats/SEASON.STS", "totals").ok());

  EXPECT_EQ(tmp.Entries(), (Lines{"League", "hawks.dat"}));
  EXPECT_EQ(tmp.Read("hawks.dat"), "new\r\n");
  EXPECT_EQ(tmp.Entries("League/Stats"), (Lines{"season.sts"}));
  EXPECT_EQ(tmp.Read("League/Stats/season.sts"), "totals");
}

// --- Listing ---------------------------------------------------------------------

TEST(WildcardTest, MatchesAsDosDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // These rules differ from those of a Unix shell: "*.*" and "HAWKS.*" also match names without a
  // dot, and "*." matches only those. Elsewhere the dot counts, so "*.DAT" does not match "DAT".
  // With several stars, each may take up any run of characters: in "AxxBxxC" both stars stand for
  // "xx".
  const Case cases[] = {
      {"*.DAT", "HAWKS.DAT", true},
      {"*.DAT", "hawks.dat", true},  // case-blind
      {"*.dat", "Hawks.DAT", true},
      {"*.DAT", "hawks.dta", false},
      {"*.DAT", "hawks.dat.bak", false},
      {"*.DAT", "DAT", false},
      {"*.STS", "1987.sts", true},
      {"H?WKS.DAT", "Hawks.dat", true},
      {"H?WKS.DAT", "Hwks.dat", false},  // "?" is exactly one character
      {"?", "A", true},
      {"?", "AB", false},
      {"*", "README", true},
      {"*", "a.b.c", true},
      {"*.*", "README", true},  // "*.*" is every name
      {"*.*", "NOTES.TXT", true},
      {"HAWKS.*", "HAWKS", true},
      {"HAWKS.*", "hawks.res", true},
      {"HAWKS.*", "HAWKSX", false},
      {"*.", "README", true},  // no extension
      {"*.", "NOTES.TXT", false},
      {"*.", "A.B", false},
      {"*. ", "README", true},  // the file viewer's form of the same
      {"*. ", "NOTES.TXT", false},
      {"*. ", "A.B", false},
      {"A*B*C", "AxxBxxC", true},
      {"A*B*C", "AxxBxx", false},
      {"*X", "aaax", true},
      {"~*.TMP", "~LIST.TMP", true},
      {"*.PRN", "~box.prn", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match)
        << "\"" << c.pattern << "\" against \"" << c.name << "\"";
  }
}

class ListTest : public ::testing::Test {
 protected:
  ListTest() {
    // The set mixes upper and lower case, a name without extension, a hidden file and a hidden
    // folder, so that each listing has something to leave out.
    for (const char* name : {"hawks.dat", "CUBS.DAT", "notes.txt", "README", ".hidden.dat",
                             "Stats/1987.STS", "Stats/1988.sts", "Stats/old.stb", ".git/x"}) {
      tmp.Write(name, "x");
    }
    tmp.MakeFolder("teams.dat");  // a folder whose name matches is not listed as a file
  }
  TempFolder tmp{TempFolder::Enter::Yes};
};

TEST_F(ListTest, ListsMatchingFilesAsTheyAreOnDisk) {
  // Names come back in byte order, capitals before small letters, whatever order the file system
  // gives them in.
  EXPECT_EQ(ListFolder("", "*.DAT"), (Lines{"CUBS.DAT", "hawks.dat"}));
  EXPECT_EQ(ListFolder(".", "*.dat"), (Lines{"CUBS.DAT", "hawks.dat"}));
  EXPECT_EQ(ListFolder("", "*. "), (Lines{"README"}));
  EXPECT_EQ(ListFolder("", "*"), (Lines{"CUBS.DAT", "README", "hawks.dat", "notes.txt"}));
  EXPECT_EQ(ListFolder("", ".*"), (Lines{".hidden.dat"}));  // hidden only when asked for
  EXPECT_EQ(ListFolder("STATS", "*.STS"), (Lines{"1987.STS", "1988.sts"}));
  // ListMatching takes folder and pattern in one string, and like ListFolder it returns bare names
  // without the folder.
  EXPECT_EQ(ListMatching("stats\\*.STS"), (Lines{"1987.STS", "1988.sts"}));
  EXPECT_EQ(ListMatching(tmp.path() + "/STATS/*.stb"), (Lines{"old.stb"}));
  EXPECT_EQ(ListMatching("*.DAT"), (Lines{"CUBS.DAT", "hawks.dat"}));
  // A missing folder and a folder without matches both give an empty list; the caller cannot tell
  // them apart from the result.
  EXPECT_EQ(ListFolder("nowhere", "*"), Lines{});
  EXPECT_EQ(ListFolder("", "*.SCH"), Lines{});
}

TEST_F(ListTest, ListsSubfolders) {
  // The hidden ".git" is left out, while "teams.dat" is listed because it is a folder in spite of
  // its name.
  EXPECT_EQ(ListSubfolders(""), (Lines{"Stats", "teams.dat"}));
  EXPECT_EQ(ListSubfolders("stats"), Lines{});
  EXPECT_EQ(ListSubfolders("nowhere"), Lines{});
}

// --- Reading text ------------------------------------------------------------------

struct LineCase {
  const char* name;
  // A std::string rather than a C string, because one of the cases holds a NUL byte.
  std::string bytes;
  Lines lines;
};

// A line end closes a line and does not open another: "one\ntwo\n" is two lines, "\n" is one empty
// line and no bytes are no lines. In "a\r\r\nb" the first CR ends "a" and the CR LF ends an empty
// line. Byte 0x1A, the old DOS end-of-file mark, is kept as text and does not stop the reading.
const LineCase kLineCases[] = {
    {"empty file", "", {}},
    {"LF", "one\ntwo\n", {"one", "two"}},
    {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
    {"CR", "one\rtwo\r", {"one", "two"}},
    {"mixed", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
    {"no final line end", "a\nb", {"a", "b"}},
    {"only text", "abc", {"abc"}},
    {"one empty line", "\n", {""}},
    {"empty lines LF", "\n\n", {"", ""}},
    {"empty lines CR LF", "\r\n\r\n", {"", ""}},
    {"LF then CR is two ends", "\n\r", {"", ""}},
    {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
    {"code page 437 and control bytes kept",
     std::string("\xB3\xC4\xDB \x01\t\x1A\x7F", 8) + std::string(1, '\0') + "z\r\n\xFF",
     {std::string("\xB3\xC4\xDB \x01\t\x1A\x7F", 8) + std::string(1, '\0') + "z", "\xFF"}},
};

// Sends each case through the splitter for text in memory, the reader of a whole file and the
// reader line by line, which must all agree.
TEST(TextLinesTest, EveryLineEndGivesTheSameLines) {
  TempFolder tmp;
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitTextLines(c.bytes), c.lines);

    tmp.Write("case.txt", c.bytes);
    // The old entry shows that the result replaces what the vector held and is not added to it.
    Lines lines{"left over"};
    ASSERT_TRUE(ReadTextLines(tmp.Path("CASE.TXT"), lines).ok());
    EXPECT_EQ(lines, c.lines);

    LineReader reader;
    ASSERT_TRUE(reader.Open(tmp.Path("Case.Txt")).ok());
    Lines read;
    std::string line;
    while (reader.Next(line)) read.push_back(line);
    EXPECT_EQ(read, c.lines);
    // Next also returns false on an error, so the end of the file and a good status are checked
    // separately.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(reader.status().ok());
    // The number counts the lines handed out so far: after "a\nb" it is 2, even though the last
    // line has no line end.
    EXPECT_EQ(reader.LineNumber(), static_cast<int64_t>(c.lines.size()));
  }
}

// The reader takes the file in 64 KiB pieces: a CR LF split between two pieces
// is still one line end, and a line longer than a piece is one line.
TEST(TextLinesTest, LineReaderJoinsLinesAcrossItsBuffer) {
  TempFolder tmp;
  // 65,535 characters and the CR fill exactly 65,536 bytes, so the LF is the first byte of the
  // second piece. One character more or fewer would miss the split being tested.
  const std::string longLine(65535, 'x');
  // Longer than three whole pieces (196,608 bytes), so the line has to be put together from
  // several reads.
  const std::string longer(200000, 'y');
  tmp.Write("big.txt", longLine + "\r\n" + "next\r\n" + longer + "\rlast");
  LineReader reader;
  ASSERT_TRUE(reader.Open(tmp.Path("big.txt")).ok());
  Lines read;
  std::string line;
  while (reader.Next(line)) read.push_back(line);
  EXPECT_EQ(read, (Lines{longLine, "next", longer, "last"}));
}

TEST(TextLinesTest, MissingFileIsReportedAsNotFound) {
  TempFolder tmp;
  // A failed read must empty the vector, so that a caller who ignores the status does not go on
  // with old lines.
  Lines lines{"stale"};
  Status status = ReadTextLines(tmp.Path("BASEBALL.MSG"), lines);
  EXPECT_FALSE(status.ok());
  EXPECT_TRUE(status.notFound());
  // The message is the path as asked for, a colon and the system's text for the error.
  EXPECT_EQ(status.message(), tmp.Path("BASEBALL.MSG") + ": " + std::strerror(ENOENT));
  EXPECT_TRUE(lines.empty());

  LineReader reader;
  EXPECT_TRUE(reader.Open(tmp.Path("nothing.txt")).notFound());
  std::string line;
  // After a failed Open the reader acts like one at its end, so a reading loop stops at once.
  EXPECT_FALSE(reader.Next(line));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextLinesTest, AFolderIsNotAText) {
  TempFolder tmp;
  tmp.MakeFolder("Teams");
  Lines lines;
  Status status = ReadTextLines(tmp.Path("teams"), lines);
  EXPECT_FALSE(status.ok());
  // The folder is found, whatever its case, so the error is that it is a folder and not that the
  // name is missing.
  EXPECT_EQ(status.code(), EISDIR);
}

// --- Writing text ------------------------------------------------------------------

// Every test that injects a write fault clears it, also when it fails.
class WriteFaultTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves the test body at once and skips any ClearWriteFault further down, but
  // the fixture is still destroyed. A fault left set could hit a later test.
  ~WriteFaultTest() override { ClearWriteFault(); }
  // This folder is not entered, so the tests here build full names with tmp.Path.
  TempFolder tmp;
};

TEST_F(WriteFaultTest, TextWriterEndsLinesWithCrLf) {
  TextWriter out;
  ASSERT_TRUE(out.Open(tmp.Path("BOX.PRN")).ok());
  EXPECT_TRUE(out.WriteLine("Hawks 3").ok());
  EXPECT_TRUE(out.WriteLine("").ok());
  EXPECT_TRUE(out.WriteLine("\xC4\xC4 \xB3").ok());
  // Write passes its bytes through unchanged: the lone LF stays an LF, and only WriteLine adds CR
  // LF.
  EXPECT_TRUE(out.Write("raw\n").ok());
  ASSERT_TRUE(out.Close().ok());
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(tmp.Read("BOX.PRN"), "Hawks 3\r\n\r\n\xC4\xC4 \xB3\r\nraw\n");

  // Create truncates; Append adds.
  ASSERT_TRUE(out.Open(tmp.Path("box.prn"), WriteMode::Append).ok());
  EXPECT_TRUE(out.WriteLine("more").ok());
  ASSERT_TRUE(out.Close().ok());
  EXPECT_EQ(tmp.Read("BOX.PRN"), "Hawks 3\r\n\r\n\xC4\xC4 \xB3\r\nraw\nmore\r\n");
  ASSERT_TRUE(out.Open(tmp.Path("box.prn"), WriteMode::Create).ok());
  EXPECT_TRUE(out.WriteLine("only").ok());
  ASSERT_TRUE(out.Close().ok());
  EXPECT_EQ(tmp.Read("BOX.PRN"), "only\r\n");
}

TEST_F(WriteFaultTest, FullDiskIsAnErrorNeverSuccess) {
  TextWriter out;
  ASSERT_TRUE(out.Open(tmp.Path("SCORECRD.LOG")).ok());
  // Set after Open, so the first write to fail is the one that empties the buffer. The short line
  // stays in the buffer and WriteLine reports success; the loss shows only at Close, whose status
  // a caller therefore has to check.
  InjectWriteFault(1);
  EXPECT_TRUE(out.WriteLine("buffered, not yet written").ok());
  Status status = out.Close();
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.code(), ENOSPC);
  EXPECT_EQ(status.message(), tmp.Path("SCORECRD.LOG") + ": " + std::strerror(ENOSPC));
}

TEST_F(WriteFaultTest, ErrorInTheMiddleOfABigWriteSticks) {
  TextWriter out;
  ASSERT_TRUE(out.Open(tmp.Path("big.log")).ok());
  InjectWriteFault(2);  // the first buffer goes out, the second finds the disk full
  const std::string line(1000, 'x');
  Status last;
  // 200 lines of 1,002 bytes make 200,400 bytes, enough to fill the buffer more than once. `last`
  // keeps only the final status, so the check below also shows that the error was not forgotten by
  // the lines after it.
  for (int i = 0; i < 200; ++i) last = out.WriteLine(line);
  EXPECT_EQ(last.code(), ENOSPC);
  ClearWriteFault();
  // There is room again, but the writer still refuses: accepting the line would leave a file with
  // a gap in the middle and a good status at the end.
  EXPECT_EQ(out.WriteLine("after").code(), ENOSPC);  // still failed
  EXPECT_EQ(out.Close().code(), ENOSPC);
}

TEST_F(WriteFaultTest, OpenInAMissingFolderFails) {
  TextWriter out;
  Status status = out.Open(tmp.Path("nowhere/out.txt"));
  EXPECT_FALSE(status.ok());
  EXPECT_TRUE(status.notFound());
  // A writer that failed to open refuses data instead of dropping it silently.
  EXPECT_FALSE(out.Write("x").ok());
  EXPECT_FALSE(out.IsOpen());
}

// --- Atomic replacement ---------------------------------------------------------------

TEST_F(WriteFaultTest, AtomicReplaceSwapsInTheNewContent) {
  tmp.Write("season.sts", "old totals");
  ASSERT_TRUE(AtomicReplaceFile(tmp.Path("SEASON.STS"), "new totals").ok());
  EXPECT_EQ(tmp.Entries(), Lines{"season.sts"});  // no temporary file, no second spelling
  EXPECT_EQ(tmp.Read("season.sts"), "new totals");

  // Empty content is valid and makes an empty file; a new file takes its name exactly as asked
  // for.
  ASSERT_TRUE(AtomicReplaceFile(tmp.Path("FRESH.RES"), "").ok());  // a new file
  EXPECT_EQ(tmp.Entries(), (Lines{"FRESH.RES", "season.sts"}));
  EXPECT_EQ(tmp.Read("FRESH.RES"), "");
}

TEST_F(WriteFaultTest, AWorkFileWrittenInPlaceHoldsExactlyTheNewBytes) {
  // Over a longer file, a shorter one and none; found case-blind; and a
  // full disk reported.
  struct Case {
    const char* before;  // nullptr: no file
    const char* bytes;
  };
  // The shorter text over the longer one shows that the file is cut: "box" must leave 3 bytes,
  // without the tail of the earlier game.
  for (const Case& c : {Case{"a longer box score of an earlier game", "box"},
                        Case{"box", "a longer box score"}, Case{nullptr, "new box"},
                        Case{"old", ""}}) {
    SCOPED_TRACE(c.bytes);
    if (c.before) tmp.Write("~box.prn", c.before);
    ASSERT_TRUE(OverwriteWorkFile(tmp.Path("~BOX.PRN"), c.bytes).ok());
    // An existing file keeps its spelling, while a new one gets the spelling asked for.
    const std::string name = c.before ? "~box.prn" : "~BOX.PRN";
    EXPECT_EQ(tmp.Entries(), Lines{name});
    EXPECT_EQ(tmp.Read(name), c.bytes);
    // The folder must be empty again for the next case, above all for the one that starts without
    // a file.
    DeleteFile(tmp.Path(name));
  }
  tmp.Write("~BOX.PRN", "old");
  InjectWriteFault(1);
  const Status status = OverwriteWorkFile(tmp.Path("~BOX.PRN"), "new box score");
  ClearWriteFault();
  // Only the status is checked: this writer works in the file itself, so the test expects nothing
  // of the old bytes, unlike the tests of atomic replacement.
  EXPECT_EQ(status.code(), ENOSPC);
}

TEST_F(WriteFaultTest, FailedAtomicReplaceLeavesTheOldFile) {
  tmp.Write("season.sts", "old totals");
  InjectWriteFault(1);
  Status status = AtomicReplaceFile(tmp.Path("SEASON.STS"), "new totals");
  ClearWriteFault();
  EXPECT_EQ(status.code(), ENOSPC);
  EXPECT_EQ(tmp.Read("season.sts"), "old totals");
  EXPECT_EQ(tmp.Entries(), Lines{"season.sts"});  // the temporary file is gone

  // The disk fills up after part of the new file is out.
  AtomicFileWriter out;
  ASSERT_TRUE(out.Open(tmp.Path("season.sts")).ok());
  InjectWriteFault(2);
  // The first block uses up the one write that succeeds and the second meets the fault. Commit
  // then has to repeat the error and must not put the half-written file in place.
  const std::string block(70000, 'n');  // more than the writer buffers: one write each
  EXPECT_TRUE(out.Write(block).ok());
  EXPECT_EQ(out.Write(block).code(), ENOSPC);
  EXPECT_EQ(out.Commit().code(), ENOSPC);
  ClearWriteFault();
  EXPECT_EQ(tmp.Read("season.sts"), "old totals");
  // `out` still exists here, so the temporary file was removed by the failed Commit and not by the
  // destructor.
  EXPECT_EQ(tmp.Entries(), Lines{"season.sts"});
}

TEST_F(WriteFaultTest, StreamingWriterCommitsOrDiscards) {
  tmp.Write("Restart.rot", "old");
  {
    AtomicFileWriter out;
    ASSERT_TRUE(out.Open(tmp.Path("RESTART.ROT")).ok());
    // The target is settled at Open, in the spelling on disk, so Commit replaces that very file.
    EXPECT_EQ(out.TargetPath(), tmp.Path("Restart.rot"));
    EXPECT_TRUE(out.WriteLine("half").ok());
    // Destroyed without Commit: a crash in the middle of a rewrite.
  }
  EXPECT_EQ(tmp.Read("Restart.rot"), "old");
  EXPECT_EQ(tmp.Entries(), Lines{"Restart.rot"});

  AtomicFileWriter out;
  ASSERT_TRUE(out.Open(tmp.Path("RESTART.ROT")).ok());
  EXPECT_TRUE(out.WriteLine("line 1").ok());
  EXPECT_TRUE(out.Write("tail").ok());
  EXPECT_EQ(tmp.Read("Restart.rot"), "old");  // nothing changes before Commit
  ASSERT_TRUE(out.Commit().ok());
  EXPECT_EQ(tmp.Read("Restart.rot"), "line 1\r\ntail");
  EXPECT_EQ(tmp.Entries(), Lines{"Restart.rot"});
  EXPECT_FALSE(out.Commit().ok());  // once only
}

TEST_F(WriteFaultTest, AtomicReplaceKeepsThePermissions) {
  tmp.Write("shared.sts", "old");
  // The replacement is a new file and would otherwise get permissions of its own. 0640 differs
  // from the 0644 that a usual umask of 022 gives, so a mode that was not carried over is noticed.
  ASSERT_EQ(::chmod(tmp.Path("shared.sts").c_str(), 0640), 0);
  ASSERT_TRUE(AtomicReplaceFile(tmp.Path("shared.sts"), "new").ok());
  struct stat st;
  ASSERT_EQ(::stat(tmp.Path("shared.sts").c_str(), &st), 0);
  // The mask strips the file type bits, which st_mode holds as well.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(WriteFaultTest, AtomicReplaceIntoAMissingFolderFails) {
  Status status = AtomicReplaceFile(tmp.Path("nowhere/x.sts"), "x");
  EXPECT_FALSE(status.ok());
  // The message must name the path, so that the user can see which folder is missing.
  EXPECT_NE(status.message().find("nowhere"), std::string::npos);
  EXPECT_EQ(tmp.Entries(), Lines{});
}

TEST_F(WriteFaultTest, AtomicReplaceOverAFolderFailsAndCleansUp) {
  tmp.MakeFolder("stats");
  tmp.Write("stats/keep", "k");
  EXPECT_FALSE(AtomicReplaceFile(tmp.Path("stats"), "x").ok());
  EXPECT_EQ(tmp.Entries(), Lines{"stats"});
  // The folder has a file in it, to show that the failed replacement leaves its contents alone
  // too.
  EXPECT_EQ(tmp.Entries("stats"), Lines{"keep"});
}

// --- Fixed-length records --------------------------------------------------------------

TEST(RecordCodecTest, IntegersAreLittleEndianByteForByte) {
  std::string buf(12, '\0');
  PutI16(buf, 0, -2);      // FE FF
  PutI16(buf, 2, 32767);   // FF 7F
  PutI32(buf, 4, -70000);  // 90 EE FE FF
  PutI32(buf, 8, 70000);   // 70 11 01 00
  // The length is given because the last byte is zero: without it the expected text would end one
  // byte early.
  EXPECT_EQ(buf, std::string("\xFE\xFF"
                             "\xFF\x7F"
                             "\x90\xEE\xFE\xFF"
                             "\x70\x11\x01\x00",
                             12));
  EXPECT_EQ(GetI16(buf, 0), -2);
  EXPECT_EQ(GetI16(buf, 2), 32767);
  EXPECT_EQ(GetI32(buf, 4), -70000);
  EXPECT_EQ(GetI32(buf, 8), 70000);
}

TEST(RecordCodecTest, RoundTripsAtEveryOffset) {
  for (int16_t v :
       {int16_t{-32768}, int16_t{-129}, int16_t{-1}, int16_t{0}, int16_t{255}, int16_t{32767}}) {
    // Offset 3 is odd and the field ends with the buffer's last byte, so the codec may neither
    // rely on alignment nor touch a byte beyond the field.
    std::string buf(5, '#');
    PutI16(buf, 3, v);
    EXPECT_EQ(GetI16(buf, 3), v);
    EXPECT_EQ(buf.substr(0, 3), "###");  // nothing else touched
  }
  for (int32_t v : {INT32_MIN, -70000, -1, 0, 65536, INT32_MAX}) {
    std::string buf(7, '#');
    PutI32(buf, 1, v);
    EXPECT_EQ(GetI32(buf, 1), v);
    EXPECT_EQ(buf[0], '#');
    EXPECT_EQ(buf.substr(5), "##");
  }
  std::string buf(4, '\0');
  PutF32(buf, 0, 0.25f);
  // 0.25 is 0x3E800000 as an IEEE single, stored lowest byte first.
  EXPECT_EQ(buf, std::string("\x00\x00\x80\x3E", 4));
  for (float v : {0.0f, -1.5f, 0.2654f, 1e30f}) {
    PutF32(buf, 0, v);
    // An exact comparison is right here, since the bits are copied and not rounded.
    EXPECT_EQ(GetF32(buf, 0), v);
  }
}

TEST(RecordCodecTest, TextFieldsArePaddedWithBlanks) {
  std::string buf(12, '#');
  PutText(buf, 2, 6, "Cubs");
  EXPECT_EQ(buf, "##Cubs  ####");
  PutText(buf, 2, 6, "Hawks");
  // The blank after "Hawks" overwrites what the field held before; a shorter text never leaves the
  // end of a longer one behind.
  EXPECT_EQ(buf, "##Hawks ####");
  PutText(buf, 3, 2, "Sox");  // cut to the width
  // Offset 3 and width 2 take only "So", in place of the "aw" of "Hawks".
  EXPECT_EQ(buf, "##HSoks ####");
  PutText(buf, 2, 6, "Rays");
  // An empty text still fills its field, here turning "##" into two blanks.
  PutText(buf, 0, 2, "");
  EXPECT_EQ(buf, "  Rays  ####");
  EXPECT_EQ(GetText(buf, 2, 6), "Rays  ");
  EXPECT_EQ(GetTrimmedText(buf, 2, 6), "Rays");
  EXPECT_EQ(GetTrimmedText(buf, 0, 2), "");
  PutText(buf, 0, 12, " lead kept  ");
  // Only the blanks at the end are padding; the one at the front belongs to the text.
  EXPECT_EQ(GetTrimmedText(buf, 0, 12), " lead kept");
}

TEST(RecordCodecTest, FieldsPastTheEndRaise) {
  std::string buf(4, '\0');
  EXPECT_THROW(PutI16(buf, 3, 1), std::out_of_range);
  EXPECT_THROW(GetI32(buf, 1), std::out_of_range);
  EXPECT_THROW(PutText(buf, 2, 3, "x"), std::out_of_range);
  // Even a field of width 0 must start within the buffer or right at its end: offset 5 of 4 bytes
  // raises, offset 4 does not.
  EXPECT_THROW(GetText(buf, 5, 0), std::out_of_range);
  // SIZE_MAX + 2 wraps round to 1, so a check that simply added offset and width would let this
  // through.
  EXPECT_THROW(GetI16(buf, SIZE_MAX), std::out_of_range);
  EXPECT_NO_THROW(PutI32(buf, 0, 1));
  EXPECT_NO_THROW(GetText(buf, 4, 0));
}

TEST_F(WriteFaultTest, RecordFileNumbersRecordsFromOne) {
  const size_t len = 6;
  RecordFile file;
  ASSERT_TRUE(file.Open(tmp.Path("League.sch"), len, RecordFile::Mode::ReadWrite).ok());
  // A record here is four bytes of text and a 16-bit number, six bytes in all.
  std::string rec(len, ' ');
  PutText(rec, 0, 4, "HEAD");
  PutI16(rec, 4, -2);
  ASSERT_TRUE(file.Write(1, rec).ok());
  PutText(rec, 0, 4, "D3");
  PutI16(rec, 4, 300);
  // Record 2 is skipped on purpose. Record 3 starts at byte 12, which makes the file 18 bytes
  // long, and the count of 3 includes the gap.
  ASSERT_TRUE(file.Write(3, rec).ok());
  EXPECT_EQ(file.RecordCount(), 3);
  ASSERT_TRUE(file.Close().ok());

  // Record n at (n - 1) * length; the gap reads as zero bytes.
  EXPECT_EQ(tmp.Read("League.sch"), std::string("HEAD\xFE\xFF"
                                                "\0\0\0\0\0\0"
                                                "D3  \x2C\x01",
                                                18));

  ASSERT_TRUE(file.Open(tmp.Path("LEAGUE.SCH"), len).ok());  // read only, case-blind
  std::string got;
  ASSERT_TRUE(file.Read(3, got).ok());
  EXPECT_EQ(GetTrimmedText(got, 0, 4), "D3");
  EXPECT_EQ(GetI16(got, 4), 300);
  EXPECT_FALSE(file.Read(4, got).ok());  // past the end
  // Numbers start at 1, so 0 is refused and not turned into a position before the file.
  EXPECT_FALSE(file.Read(0, got).ok());
  EXPECT_FALSE(file.Write(1, rec).ok());  // opened for reading
  ASSERT_TRUE(file.Close().ok());

  ASSERT_TRUE(file.Open(tmp.Path("league.sch"), len, RecordFile::Mode::ReadWrite).ok());
  // A record of the wrong length is refused: 5 bytes in a place of 6 would leave one old byte
  // behind.
  EXPECT_FALSE(file.Write(2, "short").ok());  // not the record length
  EXPECT_EQ(tmp.Entries(), Lines{"League.sch"});
}

TEST_F(WriteFaultTest, RecordFileReportsAPartialRecordAndAFullDisk) {
  tmp.Write("odd.sts", std::string(10, 'x'));
  RecordFile file;
  ASSERT_TRUE(file.Open(tmp.Path("odd.sts"), 4, RecordFile::Mode::ReadWrite).ok());
  EXPECT_EQ(file.RecordCount(), 2);  // 4 + 4 + a partial 2
  std::string got;
  EXPECT_TRUE(file.Read(2, got).ok());
  // The third record has only 2 of its 4 bytes; Read reports that as a failure and does not hand
  // out a short record.
  EXPECT_FALSE(file.Read(3, got).ok());

  InjectWriteFault(1);
  Status status = file.Write(4, "abcd");
  EXPECT_EQ(status.code(), ENOSPC);
  ClearWriteFault();
  // Record 4 would start at byte 12, past the 10 bytes present. The failed write must not have
  // lengthened the file.
  EXPECT_EQ(tmp.Read("odd.sts"), std::string(10, 'x'));
  EXPECT_TRUE(file.Open(tmp.Path("missing.sts"), 4).notFound());
  // A record length of 0 is refused at Open, since neither a count nor a position can be worked
  // out from it.
  EXPECT_FALSE(file.Open(tmp.Path("odd.sts"), 0).ok());
}

}  // namespace
}  // namespace platform
