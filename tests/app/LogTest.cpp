// The expert window's log file: its lines byte for byte, the Start, Pause and
// Stop buttons with their messages, and what a file that cannot be created or
// written does to the log.
#include "app/Log.h"

#include "support/FileSizeLimit.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the log through the three button functions and LogReadings, then compares the messages,
// the button states and the bytes on disk. LogView stands in for the expert window: it answers the
// save dialog from a queue of prepared names and records what the log code tells the window. The
// open file, its name and the pause flag live in LogState(), outside the fixture, so a test sees
// what earlier clicks left there. A test queues a name in Choices before a Start that is to open
// the dialog.
struct LogView : ILogFileView {
    std::vector<std::string> Choices;  // the names the dialog gives, in order; "" cancels
    std::vector<std::string> Messages;
    bool StartEnabled = true, StopEnabled = false;
    std::string PauseCaption = "Pause";

    bool ChooseLogFile(AnsiString& fileName) override {
        EXPECT_FALSE(Choices.empty()) << "unexpected save dialog";
        // The failed expectation above does not end the function, so this return keeps front()
        // from being called on an empty vector. The caller sees a cancelled dialog.
        if (Choices.empty()) return false;
        // A copy, because erase destroys the element that front() refers to.
        const std::string name = Choices.front();
        Choices.erase(Choices.begin());
        if (name.empty()) return false;
        fileName = name.c_str();
        return true;
    }
    void ShowLogMessage(const AnsiString& text) override { Messages.push_back(text.str()); }
    void EnableLogStart(bool enabled) override { StartEnabled = enabled; }
    void EnableLogStop(bool enabled) override { StopEnabled = enabled; }
    void SetPauseCaption(const AnsiString& caption) override { PauseCaption = caption.str(); }
};

// Binary mode keeps each "\r\n" as two bytes, so the tests can check line ends exactly. A file
// that cannot be opened reads as an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The readings have more decimals than the log prints, so rounding shows: base 25 gives T1 =
// 25.004, logged as 25.00, and T2 = -26.126, logged as -26.13.
TDeviceReadings Reading(double base) {
    TDeviceReadings r;
    r.T1 = base + 0.004;
    r.T2 = -base - 1.126;
    r.T3 = 3;
    r.T4 = 4.5;
    r.Q1 = 1500.25;
    r.Q2 = 0;
    r.I = 2000.333;
    r.U = 812.9;
    // Rounds to zero but keeps its sign, so the expected column is "-0.00".
    r.Aux8 = -0.001;
    r.Rther = 10000;  // not logged
    return r;
}

class LogTest : public ::testing::Test {
protected:
    // LogState() outlives the fixture object, so a log or pause left by one test would reach the
    // next. TearDown runs before the members are destroyed, so the file is let go while Folder
    // still exists.
    void TearDown() override {
        LogState().File.reset();
        LogState().FileName = "";
        LogState().Paused = false;
    }
    TempProgramFolder Folder;
    LogView View;
};

TEST_F(LogTest, StartTwoPollsStopWritesFourLines) {
    const std::string path = Folder.Path("run.txt");
    View.Choices = {path};
    LogStartClick(View);
    EXPECT_EQ(LogState().FileName.str(), path);
    EXPECT_FALSE(View.StartEnabled);
    EXPECT_TRUE(View.StopEnabled);
    EXPECT_EQ(View.Messages.back(), "Log file " + path + " created.");
    // The first line is on disk before any reading comes.
    EXPECT_EQ(FileText(path), "LOG FILE CREATED\r\n");

    LogReadings(View, 1500, Reading(25));
    // The largest 32-bit unsigned time; printed as a signed number it would come out as -1. Base
    // -7 also turns T2 positive: 7 - 1.126 = 5.874, logged as 5.87.
    LogReadings(View, 4294967295u, Reading(-7));
    LogStopClick(View);
    EXPECT_EQ(FileText(path),
              "LOG FILE CREATED\r\n"
              "1500\t25.00\t-26.13\t3.00\t4.50\t1500.25\t0.00\t2000.33\t812.90\t-0.00\r\n"
              "4294967295\t-7.00\t5.87\t3.00\t4.50\t1500.25\t0.00\t2000.33\t812.90\t-0.00\r\n"
              "END OF LOG FILE\r\n");
    EXPECT_EQ(View.Messages.back(), "Log file closed.");
    EXPECT_TRUE(View.StartEnabled);
    EXPECT_FALSE(View.StopEnabled);
    EXPECT_FALSE(LogState().File);
    EXPECT_TRUE(LogState().FileName.IsEmpty());

    // Without a log, Stop only says so and a reading writes nothing.
    LogReadings(View, 1, Reading(1));
    LogStopClick(View);
    EXPECT_EQ(View.Messages.back(), "Log file closed.");
}

TEST_F(LogTest, PauseLeavesOutReadingsAndResumeContinuesTheSameFile) {
    const std::string path = Folder.Path("p.txt");
    View.Choices = {path};
    LogStartClick(View);
    LogReadings(View, 10, Reading(1));
    LogPauseClick(View);
    EXPECT_EQ(View.PauseCaption, "Resume");
    LogReadings(View, 20, Reading(2));
    LogPauseClick(View);
    EXPECT_EQ(View.PauseCaption, "Pause");
    LogReadings(View, 30, Reading(3));
    LogStopClick(View);
    const std::string text = FileText(path);
    // The leading "\r\n" ties the time to the start of a line, so the same digits inside another
    // column cannot match.
    EXPECT_NE(text.find("\r\n10\t1.00\t"), std::string::npos);
    EXPECT_EQ(text.find("\r\n20\t"), std::string::npos);
    EXPECT_NE(text.find("\r\n30\t3.00\t"), std::string::npos);

    // A new start clears a pause left on, and the same name starts afresh.
    LogPauseClick(View);
    // The first Start used up the queued name, so it has to be given again.
    View.Choices = {path};
    LogStartClick(View);
    EXPECT_EQ(View.PauseCaption, "Pause");
    EXPECT_FALSE(LogState().Paused);
    LogReadings(View, 40, Reading(4));
    LogStopClick(View);
    EXPECT_EQ(FileText(path), "LOG FILE CREATED\r\n"
                              "40\t4.00\t-5.13\t3.00\t4.50\t1500.25\t0.00\t2000.33\t812.90\t-0.00\r\n"
                              "END OF LOG FILE\r\n");
}

TEST_F(LogTest, StartWhileOpenOrCancelledDisablesStart) {
    View.Choices = {""};
    LogStartClick(View);
    EXPECT_FALSE(View.StartEnabled);
    EXPECT_TRUE(View.StopEnabled);   // the way back to Start
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_FALSE(LogState().File);

    const std::string path = Folder.Path("a.txt");
    View.Choices = {path};
    // The cancelled Start left this false. Setting it back to true proves that the next click is
    // what disables the button.
    View.StartEnabled = true;
    LogStartClick(View);
    View.StartEnabled = true;
    // Choices is empty by now, so a second dialog would fail the expectation in ChooseLogFile.
    LogStartClick(View);   // no dialog: the open log stays
    EXPECT_FALSE(View.StartEnabled);
    EXPECT_EQ(LogState().FileName.str(), path);
    // The one message is from the Start that created the file; neither the cancelled Start nor the
    // repeated one adds any.
    EXPECT_EQ(View.Messages.size(), 1u);
}

TEST_F(LogTest, AFileThatCannotBeCreatedLeavesNoLog) {
    // Two ways to fail: the first path lies in a folder that does not exist, so opening fails,
    // while the Linux device /dev/full can be opened but refuses the data written to it.
    for (const std::string& path : {Folder.Path("missing/x.txt"), std::string("/dev/full")}) {
        View.Choices = {path};
        View.StartEnabled = true;
        // Set beforehand to show that Start clears the pause even when it ends without a log.
        LogState().Paused = true;
        LogStartClick(View);
        EXPECT_EQ(View.Messages.back(), "Error occurred while creating log file.") << path;
        EXPECT_FALSE(LogState().File) << path;
        EXPECT_TRUE(LogState().FileName.IsEmpty()) << path;
        EXPECT_FALSE(LogState().Paused);
        EXPECT_FALSE(View.StartEnabled);
        EXPECT_TRUE(View.StopEnabled);
    }
}

TEST_F(LogTest, AFailedWriteEndsTheLogAndSaysSo) {
    const std::string path = Folder.Path("full.txt");
    View.Choices = {path};
    {
        FileSizeLimit limit(40);   // the first line fits, a reading line does not
        LogStartClick(View);
        // Shows that creation succeeded under the limit, so the error checked below comes from the
        // reading line.
        ASSERT_TRUE(LogState().File);
        LogReadings(View, 1500, Reading(25));
    }
    EXPECT_EQ(View.Messages.back(), "Error occurred while writing log file. Log file closed.");
    EXPECT_FALSE(LogState().File);
    EXPECT_TRUE(LogState().FileName.IsEmpty());
    // A failed write leaves the buttons as Stop does, so the operator can start a new log at once.
    EXPECT_TRUE(View.StartEnabled);
    EXPECT_FALSE(View.StopEnabled);

    // The end line failing is reported the same way.
    View.Choices = {path};
    {
        FileSizeLimit limit(18);   // exactly "LOG FILE CREATED\r\n"
        LogStartClick(View);
        ASSERT_TRUE(LogState().File);
        // The end line needs 17 more bytes, and the limit leaves none.
        LogStopClick(View);
    }
    // The successful Start in between added its own "created" message, so this text cannot be left
    // over from the first half.
    EXPECT_EQ(View.Messages.back(), "Error occurred while writing log file. Log file closed.");
    EXPECT_FALSE(LogState().File);
}

TEST_F(LogTest, LinesAreNotCutAtAnyLength) {
    const std::string path = Folder.Path("long.txt");
    const std::string text(5000, 'x');
    {
        // The log object is destroyed at the end of the block, before the file is read back.
        Log log(path.c_str());
        log.LogWriteFormat("%s|%d", text, 7);
        // An empty line still gets its line end, hence the second "\r\n" in the expected text.
        log.LogWriteLine("");
    }
    EXPECT_EQ(FileText(path), text + "|7\r\n\r\n");
}

}  // namespace
