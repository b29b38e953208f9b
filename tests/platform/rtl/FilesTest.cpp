// Files: name parts, Windows-style paths resolved ignoring case, the folder
// search, the program's files and the atomic save with its failures.
#include "platform/rtl/Files.h"

#include "support/FileSizeLimit.h"
#include "support/RunUnprivileged.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// In C++20 a u8 literal consists of char8_t, which does not convert to std::string. The bytes are
// taken over unchanged as UTF-8.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Creates the parent folders and replaces an existing file. The stream is a temporary that closes
// at the end of its statement, so the bytes are written out when Put returns.
void Put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Names of one folder level, dot files included, so a leftover temporary file shows up. The set
// makes comparisons independent of the order in which the folder is read.
std::set<std::string> Entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A scratch folder that is also the working folder while the test runs.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kw-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Dir = pattern;
        // Must be read before the working folder changes, as TearDown returns to it.
        OldCwd = fs::current_path();
        fs::current_path(Dir);
    }
    void TearDown() override {
        // Leave the scratch folder before deleting it; otherwise the process would stay in a
        // folder that no longer exists.
        fs::current_path(OldCwd);
        fs::remove_all(Dir);
    }
    // Paths from std::filesystem are UTF-8 here, while AnsiString holds code page text, so names
    // must be converted before they reach the routines under test.
    AnsiString Native(const fs::path& p) const { return AnsiString::FromUtf8(p.string()); }

    fs::path Dir;
    fs::path OldCwd;
};

}  // namespace

TEST(FileNames, PartsOfWindowsAndPosixNames) {
    struct Case {
        const char* name;
        const char* path;
        const char* dir;
        const char* file;
        const char* ext;
    };
    // Both slashes count as delimiters. The path part keeps its trailing delimiter and the folder
    // part drops it, except for the root "/", which would otherwise become empty.
    const Case cases[] = {
        {".\\TECBASE\\PNVBASE\\A.1.TEC", ".\\TECBASE\\PNVBASE\\", ".\\TECBASE\\PNVBASE", "A.1.TEC", ".TEC"},
        {"/opt/kw4170/kw4170", "/opt/kw4170/", "/opt/kw4170", "kw4170", ""},
        {"dir.d/name", "dir.d/", "dir.d", "name", ""},        // a dot in a folder is no extension
        {"charts/.plot", "charts/", "charts", ".plot", ""},   // a leading-dot name has none either
        {"base\\.TEC", "base\\", "base", ".TEC", ""},         // the file saved for an empty cooler name
        {"x.", "", "", "x.", "."},
        {"/", "/", "/", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractFilePath(c.name), c.path);
        EXPECT_EQ(ExtractFileDir(c.name), c.dir);
        EXPECT_EQ(ExtractFileName(c.name), c.file);
        EXPECT_EQ(ExtractFileExt(c.name), c.ext);
    }
    EXPECT_EQ(ChangeFileExt("/opt/kw4170/kw4170", ".ini"), "/opt/kw4170/kw4170.ini");
    // Just the part from the last dot is replaced, so "b.x.txt" keeps its ".x".
    EXPECT_EQ(ChangeFileExt("a\\b.x.txt", ".plot"), "a\\b.x.plot");
    // A leading dot starts no extension, so the new one is appended instead of replacing ".plot".
    EXPECT_EQ(ChangeFileExt("charts/.plot", ".txt"), "charts/.plot.txt");
    // The added delimiter is a forward slash even after backslashes; a backslash already at the
    // end is accepted as it is.
    EXPECT_EQ(IncludeTrailingPathDelimiter("a\\b"), "a\\b/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a\\b\\"), "a\\b\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");  // the working folder, not the root
    // The whole run of trailing delimiters goes, but the root keeps its one.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a/b//"), "a/b");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST_F(FilesTest, ExpandFileNameStartsFromTheWorkingFolderAndFoldsDots) {
    // Read back from the system instead of using Dir, because the two texts would differ if /tmp
    // were a symbolic link.
    const std::string cwd = fs::current_path().string();
    // TECBASE does not exist in this test, so the ".." has to be folded in the text and not by
    // asking the file system.
    EXPECT_EQ(ExpandFileName(".\\TECBASE\\..\\PROJECT\\x.txt"), AnsiString::FromUtf8(cwd + "/PROJECT/x.txt"));
    EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
    EXPECT_EQ(ExpandFileName("/a/b/"), "/a/b/");
    EXPECT_EQ(GetCurrentDir(), AnsiString::FromUtf8(cwd));
}

TEST_F(FilesTest, WindowsPathsReachExistingFilesIgnoringCase) {
    Put(Dir / "TECBASE" / "PNVBASE" / "cooler.tec", "x");
    Put(Dir / "TECBASE" / "PNVBASE" / U8(u8"Охладитель.tec"), "y");

    EXPECT_EQ(OsFileName(".\\TECBASE\\PNVBASE\\cooler.tec"), "./TECBASE/PNVBASE/cooler.tec");
    EXPECT_EQ(OsFileName(".\\tecbase\\PnvBase\\COOLER.TEC"), "./TECBASE/PNVBASE/cooler.tec");
    // Cyrillic names are matched ignoring case too (the name is code page 1251 "ОХЛАДИТЕЛЬ").
    EXPECT_EQ(OsFileName("TECBASE\\PNVBASE\\\xCE\xD5\xCB\xC0\xC4\xC8\xD2\xC5\xCB\xDC.TEC"), "TECBASE/PNVBASE/" + U8(u8"Охладитель.tec"));
    // What does not exist stays as written, so it can be created.
    EXPECT_EQ(OsFileName(".\\TECBASE\\NEW\\Sub\\"), "./TECBASE/NEW/Sub/");
    // The two rules work together part by part: "tecbase" exists and takes its real spelling,
    // while the missing "x.TEC" stays as written.
    EXPECT_EQ(OsFileName(Native(Dir) + "\\tecbase\\x.TEC"), (Dir / "TECBASE" / "x.TEC").string());

    EXPECT_TRUE(FileExists(".\\TECBASE\\PNVBASE\\Cooler.TEC"));
    // A folder does not count as a file, even though the path exists.
    EXPECT_FALSE(FileExists(".\\TECBASE\\PNVBASE"));
    EXPECT_TRUE(DirectoryExists(".\\tecbase\\pnvbase\\"));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(FilesTest, SavingUnderAnotherCaseReplacesTheFileInsteadOfAddingATwin) {
    Put(Dir / "base" / "cooler.tec", "old");
    // The folder and the file are both spelled differently from the disk. On a file system that
    // respects case, writing to the name as given would fail or leave two files that Windows-style
    // lookups cannot tell apart.
    SaveFileAtomically(".\\BASE\\cooler.TEC", "new");
    EXPECT_EQ(Entries(Dir / "base"), std::set<std::string>({"cooler.tec"}));
    EXPECT_EQ(FileBytes(Dir / "base" / "cooler.tec"), "new");
}

TEST_F(FilesTest, FindListsMatchingRegularFilesInNameOrder) {
    // "b.tec" is created before "A.1.TEC", so the expected order cannot come from creation. "tec"
    // lacks the dot of the mask, and "folder.TEC" fits it but is a folder.
    Put(Dir / "base" / "b.tec", "1");
    Put(Dir / "base" / "A.1.TEC", "22");
    Put(Dir / "base" / "c.txt", "");
    Put(Dir / "base" / "tec", "");
    fs::create_directories(Dir / "base" / "folder.TEC");

    std::vector<std::string> found;
    TSearchRec rec;
    // A result of 0 means that rec holds an entry; anything else ends the loop.
    for (int r = FindFirst(".\\BASE\\*.TEC", faAnyFile, rec); r == 0; r = FindNext(rec)) {
        found.push_back(rec.Name.str());
        if (rec.Name == "A.1.TEC") {
            EXPECT_EQ(rec.Size, 2);
        }
        EXPECT_EQ(rec.Attr & faDirectory, 0);
    }
    FindClose(rec);
    EXPECT_EQ(found, std::vector<std::string>({"A.1.TEC", "b.tec"}));

    EXPECT_NE(FindFirst(".\\base\\*.dat", faAnyFile, rec), 0);
    EXPECT_NE(FindFirst(".\\missing\\*.TEC", faAnyFile, rec), 0);
    // The same rec was filled by the successful search above, so a failed FindFirst has to clear
    // what it held.
    EXPECT_NE(FindNext(rec), 0);  // after a failed search, no stale entries

    const struct {
        const char* name;
        const char* mask;
        // "*.*" also matches a name without a dot, as on Windows, while "?" needs exactly one
        // character: "a?.txt" fits "a1.txt" but not "a.txt".
        bool match;
    } masks[] = {{"x.tec", "*.TEC", true}, {"x.tecx", "*.TEC", false}, {"readme", "*.*", true},
                 {"a1.txt", "a?.txt", true}, {"a.txt", "a?.txt", false}, {"abc", "*b*", true}, {"", "*", true}};
    for (const auto& m : masks) EXPECT_EQ(MatchesMask(m.name, m.mask), m.match) << m.name << " ~ " << m.mask;
}

TEST_F(FilesTest, FolderAndFileRoutinesReportFailureWithoutRaising) {
    // Creates the whole chain and also succeeds when the folder is there, whereas CreateDir makes
    // one level and returns false for an existing one.
    EXPECT_TRUE(ForceDirectories(".\\PROJECT\\a\\b\\"));
    EXPECT_TRUE(DirectoryExists("PROJECT/a/b"));
    EXPECT_TRUE(ForceDirectories("PROJECT\\a"));  // already there
    EXPECT_FALSE(CreateDir("PROJECT"));
    EXPECT_TRUE(CreateDir("PROJECT\\c"));

    Put(Dir / "PROJECT" / "one.txt", "1");
    Put(Dir / "PROJECT" / "two.txt", "2");
    // The POSIX rename call replaces an existing target silently, so RenameFile has to refuse this
    // case itself.
    EXPECT_FALSE(RenameFile("PROJECT\\one.txt", "PROJECT\\two.txt"));  // never replaces another file
    EXPECT_EQ(FileBytes(Dir / "PROJECT" / "two.txt"), "2");
    EXPECT_TRUE(RenameFile("project\\ONE.txt", "PROJECT\\three.txt"));
    EXPECT_TRUE(FileExists("PROJECT\\three.txt"));
    EXPECT_FALSE(FileExists("PROJECT\\one.txt"));
    EXPECT_FALSE(RenameFile("PROJECT\\missing", "PROJECT\\x"));

    EXPECT_TRUE(DeleteFile("PROJECT\\THREE.TXT"));
    EXPECT_FALSE(DeleteFile("PROJECT\\three.txt"));
    EXPECT_FALSE(DeleteFile("PROJECT\\a"));  // folders are not files
    EXPECT_TRUE(DirectoryExists("PROJECT\\a"));

    int error = 0;
    // Failure is an empty optional with the reason in the error argument, so a missing file
    // differs from an empty one.
    EXPECT_FALSE(ReadFileBytes("PROJECT\\missing", &error).has_value());
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(ReadFileBytes("project\\TWO.txt"), std::optional<std::string>("2"));
}

TEST_F(FilesTest, AtomicSaveReplacesWholeFilesAndKeepsTheirPermissions) {
    Put(Dir / "result.txt", "old content");
    ::chmod((Dir / "result.txt").c_str(), 0640);
    {
        // The inner scope ends the writer's life before the checks below, so its cleanup is
        // covered as well.
        TAtomicFileWriter w("result.txt");
        w.Write("line 1\r\n");
        // Until the commit the old file stays as it was.
        EXPECT_EQ(FileBytes(Dir / "result.txt"), "old content");
        w.Write(std::string(200000, 'x'));  // more than one buffer's worth
        w.Commit();
    }
    EXPECT_EQ(FileBytes(Dir / "result.txt"), "line 1\r\n" + std::string(200000, 'x'));
    struct stat st;
    ASSERT_EQ(::stat((Dir / "result.txt").c_str(), &st), 0);
    // The mask drops the file type bits. 0640 differs from the 0644 a new file gets under the
    // common umask 022, so the mode must come from the old file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(Dir), std::set<std::string>({"result.txt"}));  // no temporary file left

    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    SaveFileAtomically("new.bin", std::string("\0\x01\xFF", 3));
    EXPECT_EQ(FileBytes(Dir / "new.bin"), std::string("\0\x01\xFF", 3));
}

TEST_F(FilesTest, AtomicSaveThatFailsRaisesAndLeavesTheOldFile) {
    Put(Dir / "history.txt", "precious");

    // A write that the file system refuses half way.
    {
        // Objects are destroyed in reverse order, so the writer, declared second, cleans up before
        // the limit object goes.
        FileSizeLimit limit(4096);
        TAtomicFileWriter w("history.txt");
        try {
            // 100000 bytes cannot fit under 4096. Output may be buffered, so the error may come
            // from Write or from Commit, and both stand inside the try.
            w.Write(std::string(100000, 'z'));
            w.Commit();
            FAIL() << "the failed write was reported as success";
        } catch (const EInOutError& e) {
            EXPECT_NE(e.ErrorCode, 0);
            // Pos counts from 1 and gives 0 when nothing is found. The message has to name the
            // user's file.
            EXPECT_NE(e.Message.Pos("history.txt"), 0) << e.Message.c_str();
        }
    }
    EXPECT_EQ(FileBytes(Dir / "history.txt"), "precious");
    EXPECT_EQ(Entries(Dir), std::set<std::string>({"history.txt"}));

    // A writer dropped without a commit.
    {
        // Without Commit the destructor discards the new content, which is what protects the old
        // file when an exception leaves the scope.
        TAtomicFileWriter w("history.txt");
        w.Write("half");
    }
    EXPECT_EQ(FileBytes(Dir / "history.txt"), "precious");
    EXPECT_EQ(Entries(Dir), std::set<std::string>({"history.txt"}));

    // Targets that cannot be written at all.
    fs::create_directories(Dir / "folder");
    EXPECT_THROW(SaveFileAtomically("folder", "x"), EInOutError);
    // Missing parent folders are not created by a save; the caller has to make them first.
    EXPECT_THROW(SaveFileAtomically("missing\\sub\\x.txt", "x"), EInOutError);
    EXPECT_THROW(SaveFileAtomically("", "x"), EInOutError);
}

TEST_F(FilesTest, NextSaveRemovesTheTemporaryFilesOfKilledSaves) {
    // Saves killed midway, each leaving its temporary file.
    for (int i = 0; i < 3; ++i) {
        // SIGKILL ends the child without running destructors, so the writer cannot remove its
        // temporary file. Rounds 0 and 1 write Parameters.ini and round 2 writes other.ini.
        const pid_t child = ::fork();
        if (child == 0) {
            TAtomicFileWriter w(i == 2 ? "other.ini" : "Parameters.ini");
            w.Write(std::string(100000, 'k'));
            ::raise(SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Makes sure that the child died from a signal; a normal exit would not reproduce a killed
        // save.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // Three temporary files and no target, since none of the children reached Commit.
    ASSERT_EQ(Entries(Dir).size(), 3u);
    // Files that are not of a dead save: a live process's (pid 1 is always
    // there), and names of our form that other programs might use.
    const std::set<std::string> others = {".other.ini.1-abcdefgh.tmp", ".notes.tmp", ".x.12-short.tmp", "a.99999999-abcdefgh.tmp"};
    // These must survive: one carries the live pid 1, ".notes.tmp" has no pid, ".x.12-short.tmp"
    // has a tail of five characters instead of eight, and the last lacks the leading dot.
    for (const std::string& name : others) Put(Dir / name, "keep");

    SaveFileAtomically("Parameters.ini", "new");
    // The leftover of other.ini is expected to go too, although the save was for Parameters.ini:
    // the cleanup covers the folder, not just the saved name.
    std::set<std::string> expected = others;
    expected.insert("Parameters.ini");
    EXPECT_EQ(Entries(Dir), expected);
    EXPECT_EQ(FileBytes(Dir / "Parameters.ini"), "new");
}

// A read-only file in a writable folder is refused the way a read-only folder
// refuses a new file. Permissions do not bind root, so the checks run as an
// ordinary user.
TEST_F(FilesTest, AtomicSaveRefusesAReadOnlyTargetLikeAReadOnlyFolder) {
    // mkdtemp creates Dir with mode 0700, so it is opened to 0755 below; otherwise another user
    // could not enter it and both saves would fail for the wrong reason.
    Put(Dir / "rw" / "locked.tec", "kept");
    Put(Dir / "ro" / "any.tec", "kept");
    ::chmod(Dir.c_str(), 0755);
    ::chmod((Dir / "rw").c_str(), 0777);
    ::chmod((Dir / "rw" / "locked.tec").c_str(), 0444);
    ::chmod((Dir / "ro").c_str(), 0555);
    const std::string rw = (Dir / "rw").string(), ro = (Dir / "ro").string();
    // The callback reports through its return value, and the test takes 0 as success.
    const int result = RunUnprivileged([&] {
        int codes[2] = {0, 0};
        const AnsiString names[2] = {AnsiString::FromUtf8(rw + "/locked.tec"), AnsiString::FromUtf8(ro + "/new.tec")};
        for (int i = 0; i < 2; ++i) {
            try {
                // Renaming over a file needs write permission on the folder, not on the file, so
                // the save must check the target itself to refuse locked.tec.
                SaveFileAtomically(names[i], "replaced");
                return false;
            } catch (const EInOutError& e) {
                codes[i] = e.ErrorCode;
                // Position 1 means that the message starts with this text, so both refusals read
                // the same to the user.
                if (e.Message.Pos("Cannot create file") != 1) return false;
            }
        }
        return codes[0] == EACCES && codes[1] == EACCES;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FileBytes(Dir / "rw" / "locked.tec"), "kept");
    // The refused save must not leave a temporary file in the folder, which was writable.
    EXPECT_EQ(Entries(Dir / "rw"), std::set<std::string>({"locked.tec"}));
}

TEST_F(FilesTest, WritableFoldersAreThoseThisProcessMayCreateFilesIn) {
    Put(Dir / "rw" / "a.txt", "1");
    Put(Dir / "ro" / "b.txt", "2");
    ::chmod(Dir.c_str(), 0755);
    ::chmod((Dir / "rw").c_str(), 0777);
    ::chmod((Dir / "ro").c_str(), 0555);
    const std::string rw = (Dir / "rw").string(), ro = (Dir / "ro").string();
    const int result = RunUnprivileged([&] {
        return DirectoryWritable(AnsiString::FromUtf8(rw)) && !DirectoryWritable(AnsiString::FromUtf8(ro)) &&
               !DirectoryWritable(AnsiString::FromUtf8(rw + "/a.txt")) &&   // a file is no folder
               !DirectoryWritable(AnsiString::FromUtf8(rw + "/missing"));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(DirectoryWritable("RW"));   // Windows-style names as everywhere
}

TEST_F(FilesTest, AtomicSaveThroughALinkReplacesTheLinkedFile) {
    Put(Dir / "real" / "Parameters.ini", "old");
    fs::create_symlink(Dir / "real" / "Parameters.ini", Dir / "link.ini");
    // Renaming onto link.ini would replace the link with a plain file and leave the real one old,
    // so the save has to follow the link first.
    SaveFileAtomically("link.ini", "new");
    EXPECT_TRUE(fs::is_symlink(Dir / "link.ini"));
    EXPECT_EQ(FileBytes(Dir / "real" / "Parameters.ini"), "new");
}

TEST_F(FilesTest, ProgramFilesAndTheUserConfigurationFolder) {
    EXPECT_EQ(ParamStr(0), AnsiString::FromUtf8(fs::read_symlink("/proc/self/exe").string()));
    EXPECT_EQ(ProgramFileName(), ParamStr(0));
    EXPECT_EQ(ProgramFolder(), ExtractFileDir(ParamStr(0)));
    EXPECT_GE(ParamCount(), 0);
    EXPECT_EQ(ParamStr(ParamCount() + 1), "");

    // A relative name is resolved against the working folder, which is Dir here, so the program
    // folder becomes Dir/bin.
    SetProgramFileName("bin\\kw4170");
    EXPECT_EQ(ProgramFolder(), AnsiString::FromUtf8((Dir / "bin").string()));
    // An empty name returns to the real executable. Without this the replaced name would stay in
    // force for later tests in the process.
    SetProgramFileName("");
    EXPECT_EQ(ProgramFileName(), ParamStr(0));

    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied because a later setenv may invalidate the pointer from getenv; oldXdg itself serves
    // from then on just to tell whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", Dir.c_str(), 1);
    EXPECT_EQ(UserConfigFolder(), AnsiString::FromUtf8((Dir / "kw4170").string()));
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home) {
        // A relative XDG_CONFIG_HOME is skipped and the folder falls back to .config under HOME.
        EXPECT_EQ(UserConfigFolder(), AnsiString::FromUtf8(std::string(home) + "/.config/kw4170"));
    }
    // A variable that was unset is removed again, not set to an empty string.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FilesTest, TextGoesOutWithCrLfLineEnds) {
    TAtomicFileWriter w("result.txt");
    // A lone line feed becomes CR LF and an existing pair is left alone, so "x\r\n\n" is written
    // as "x\r\n\r\n". No line end is added to the second text, which has none.
    w.WriteText("KW4170 Andvance mode\nDate/Time: x\r\n\n");
    w.WriteText("\t1\t2.00\t");
    w.Commit();
    EXPECT_EQ(FileBytes(Dir / "result.txt"), "KW4170 Andvance mode\r\nDate/Time: x\r\n\r\n\t1\t2.00\t");
}

TEST_F(FilesTest, PrivateFoldersOfKilledProgramsAreRemovedByTheNextOne) {
    // A pid that has surely gone: a child that ended and was reaped.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the stream buffers inherited from the parent, which could
    // otherwise print the test output twice.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // The parent process serves as a live owner that is not this process itself.
    const std::string dead = std::to_string(child), alive = std::to_string(::getppid());
    // The nested folder with a file requires a recursive removal.
    fs::create_directories(Dir / ("kw4170-" + dead + "-aB3dE9") / "inner");
    std::ofstream(Dir / ("kw4170-" + dead + "-aB3dE9") / "inner" / "chart.bmp") << "BM";
    fs::create_directory(Dir / ("kw4170-" + alive + "-xYz123"));          // its program still runs
    fs::create_directory(Dir / "kw4170-Q1w2E3");                          // no owner in the name
    fs::create_directory(Dir / ("kw4170-ports-" + dead + "-aaaaaa"));     // another naming
    std::ofstream(Dir / ("kw4170-" + dead + "-file01")) << "x";          // not a folder
    fs::create_directory(Dir / "target");
    std::ofstream(Dir / "target" / "keep.txt") << "x";
    // The name fits a dead program's folder, but it is a link. Following it would delete keep.txt,
    // which is outside the link.
    fs::create_directory_symlink(Dir / "target", Dir / ("kw4170-" + dead + "-link01"));
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", Dir.c_str(), 1);
    // TMPDIR points to the scratch folder during this call, so the cleanup works on the entries
    // made above and not on the real temporary folder.
    RemoveStaleTempFolders();
    if (oldTmp) ::setenv("TMPDIR", savedTmp.c_str(), 1); else ::unsetenv("TMPDIR");
    EXPECT_FALSE(fs::exists(Dir / ("kw4170-" + dead + "-aB3dE9")));
    EXPECT_TRUE(fs::exists(Dir / ("kw4170-" + alive + "-xYz123")));
    EXPECT_TRUE(fs::exists(Dir / "kw4170-Q1w2E3"));
    EXPECT_TRUE(fs::exists(Dir / ("kw4170-ports-" + dead + "-aaaaaa")));
    EXPECT_TRUE(fs::exists(Dir / ("kw4170-" + dead + "-file01")));
    // is_symlink looks at the link itself, while exists would follow it to the target.
    EXPECT_TRUE(fs::is_symlink(Dir / ("kw4170-" + dead + "-link01")));
    EXPECT_TRUE(fs::exists(Dir / "target" / "keep.txt"));
}

TEST_F(FilesTest, TemporaryFilesGoToAPrivateFolder) {
    const AnsiString folder = PrivateTempFolder();
    // An empty result would mean that no folder was made, and the checks below would then test
    // paths at the root.
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(PrivateTempFolder(), folder);  // one per process
    // Its name carries the process id, so a later start can tell it was left behind.
    EXPECT_NE(folder.ToUtf8().find("/kw4170-" + std::to_string(::getpid()) + "-"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat(folder.ToUtf8().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // nobody else can plant or read files there
    SaveFileAtomically(folder + "/chart.bmp", "BM");
    EXPECT_TRUE(FileExists(folder + "/chart.bmp"));
}
