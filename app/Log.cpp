// Log: the expert window's log file of readings and its buttons.
#include "app/Log.h"

Log::Log(const AnsiString& fileName) : FFile(std::make_unique<TFileStream>(fileName, fmCreate)) {}

Log::~Log() = default;

void Log::LogWriteLine(const AnsiString& text) {
    // One write a line: the file holds each line whole as soon as it is taken.
    const AnsiString line = text + "\r\n";
    FFile->WriteBuffer(line.c_str(), line.Length());
}

TLogState& LogState() {
    static TLogState state;
    return state;
}

namespace {

// Ends the log without another line (the file cannot take one).
void DropLog(ILogFileView& view, const AnsiString& message) {
    TLogState& state = LogState();
    state.File.reset();
    state.FileName = "";
    view.ShowLogMessage(message);
    view.EnableLogStop(false);
    view.EnableLogStart(true);
}

constexpr const char* WriteErrorText = "Error occurred while writing log file. Log file closed.";

}  // namespace

void LogStartClick(ILogFileView& view) {
    TLogState& state = LogState();
    if (state.File) {
        view.EnableLogStart(false);
        return;
    }
    AnsiString fileName;
    if (!view.ChooseLogFile(fileName)) {
        // Start stays grey until Stop is pressed, so Stop must be there to press:
        // the form opens with it greyed, and a log stopped greys it too.
        view.EnableLogStart(false);
        view.EnableLogStop(true);
        return;
    }
    state.FileName = fileName;
    try {
        state.File = std::make_unique<Log>(fileName);
        state.File->LogWriteLine("LOG FILE CREATED");
        view.ShowLogMessage("Log file " + fileName + " created.");
    } catch (const Exception&) {
        state.File.reset();
        state.FileName = "";
        view.ShowLogMessage("Error occurred while creating log file.");
    }
    view.EnableLogStart(false);
    state.Paused = false;
    view.SetPauseCaption("Pause");
    view.EnableLogStop(true);
}

void LogPauseClick(ILogFileView& view) {
    TLogState& state = LogState();
    state.Paused = !state.Paused;
    view.SetPauseCaption(state.Paused ? "Resume" : "Pause");
}

void LogStopClick(ILogFileView& view) {
    TLogState& state = LogState();
    if (state.File) {
        try {
            state.File->LogWriteLine("END OF LOG FILE");
        } catch (const Exception&) {
            DropLog(view, WriteErrorText);
            return;
        }
        state.File.reset();
        state.FileName = "";
    }
    view.ShowLogMessage("Log file closed.");
    view.EnableLogStop(false);
    view.EnableLogStart(true);
}

void LogReadings(ILogFileView& view, Cardinal elapsedMs, const TDeviceReadings& r) {
    TLogState& state = LogState();
    if (!state.File || state.Paused) return;
    try {
        state.File->LogWriteFormat("%i\t%1.2f\t%1.2f\t%1.2f\t%1.2f\t%1.2f\t%1.2f\t%1.2f\t%1.2f\t%1.2f", elapsedMs,
                                   r.T1, r.T2, r.T3, r.T4, r.Q1, r.Q2, r.I, r.U, r.Aux8);
    } catch (const Exception&) {
        DropLog(view, WriteErrorText);
    }
}
