// Log: the expert window's log file of readings (a plain-text file written and
// flushed line by line), the one log state the program keeps across expert
// windows, and the work of the window's "Start", "Pause" and "Stop" buttons.
#pragma once

#include "app/UnitComPortThead.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

#include <memory>

// One log file. Opening creates or truncates it (EFCreateError when that
// fails). Lines end with CR LF, as every text file the program writes, and
// reach the file as soon as they are written. A line that cannot be written
// raises EWriteError: a full disk must not lose readings unnoticed.
class Log {
public:
    explicit Log(const AnsiString& fileName);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void LogWriteLine(const AnsiString& text);
    // printf rules; the line is as long as its text (no fixed buffer cuts it).
    template <class... Args>
    void LogWriteFormat(const char* format, const Args&... args) {
        LogWriteLine(CFormat(format, args...));
    }

private:
    std::unique_ptr<TFileStream> FFile;
};

// The log of the program: at most one is open, whichever expert window runs.
struct TLogState {
    std::unique_ptr<Log> File;  // the open log, or none
    AnsiString FileName;        // its name, "" when none is open
    bool Paused = false;
};
TLogState& LogState();

// What the log buttons touch in their window.
class ILogFileView {
public:
    virtual ~ILogFileView() = default;
    // The window's save dialog; true with the chosen name when confirmed.
    virtual bool ChooseLogFile(AnsiString& fileName) = 0;
    virtual void ShowLogMessage(const AnsiString& text) = 0;
    virtual void EnableLogStart(bool enabled) = 0;
    virtual void EnableLogStop(bool enabled) = 0;
    virtual void SetPauseCaption(const AnsiString& caption) = 0;
};

// A cancelled dialog greys Start and makes Stop the way back to it.
void LogStartClick(ILogFileView& view);
void LogPauseClick(ILogFileView& view);
// Also run when the expert window closes with a log open.
void LogStopClick(ILogFileView& view);
// One reading line when a log is open and not paused. A line that cannot be
// written ends the log (the file is closed) and says so in the window.
void LogReadings(ILogFileView& view, Cardinal elapsedMs, const TDeviceReadings& readings);
