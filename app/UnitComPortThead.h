// UnitComPortThead: the tester protocol and the serial worker thread. The
// protocol half is the command and reply vocabulary of the KW4170 (readings
// record, status bits, command codes, error codes) with the decoders of its
// replies and sample frames; the worker half is TComPortThead, the one object
// that talks to the tester: it opens the port and identifies the tester on the
// main thread, then polls readings, runs posted commands, reads the Z-meter's
// sample stream and hands every result to the windows on the main thread.
#pragma once

#include "app/Settings.h"
#include "platform/rtl/System.h"
#include "platform/kernel/Threads.h"
#include "platform/rtl/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------
// Protocol vocabulary.

// The tester's readings record, filled from each "ga" reply by the readings
// mask. Windows receive a copy of the whole record.
struct TDeviceReadings {
    double T1 = 0;        // hot side, deg C
    double T2 = 0;        // cold side, deg C
    double T3 = 0;
    double T4 = 0;
    double Q1 = 0;        // heat load 1, mW
    double Q2 = 0;        // heat load 2, mW
    double I = 0;         // cooler current, mA
    double U = 0;         // cooler voltage, mV
    double Aux8 = 0;
    double Vac = 0;       // above 0: vacuum reached
    double Rther = 0;     // thermistor, Ohm
    std::int32_t Status11 = 0;
    std::int32_t Status12 = 0;   // bit 7 selects the status LED image
    double Iq1 = 0;       // heat load currents, mA
    double Iq2 = 0;
    Byte Flag15 = 0;
    // The mask bits of the values this record holds from the tester since
    // the connection; the others were never read (shown as unknown).
    Word Read = 0;
};

// Bits of the tester's status byte (and of the mode mask sent with "go").
enum DeviceStatusBits : Byte {
    dsZMeter = 0x01,
    dsThermoStab = 0x02,
    dsHeatLoad1 = 0x04,
    dsHeatLoad2 = 0x08,
    dsThermistor = 0x10,
    dsVacuum = 0x20,
    dsTempChannel2 = 0x40,
    dsDebug = 0x80,
};

// The codes a window posts with a parameter text; all other codes are ignored.
enum DeviceCommand : Word {
    dcGo = 0,
    dcHeatLoads = 4,
    dcHotSideT = 5,
    dcCurrent = 6,
    dcZCurrent = 15,
    dcZStop = 16,
    dcZResistance = 17,
    dcZStep = 18,
    dcZStream = 19,
    dcZPolarity = 20,
    dcZCancel = 21,
    dcModeIdle = 35559,
    dcModeDTI = 35560,
    dcModeQdT = 35561,
    dcModeZMeter = 35562,
    dcModeExpert = 35563,
    dcModeZMeterStab = 35564,
    dcZMeasure = 35565,
};

// The worker's error codes, as the windows receive them.
enum WorkerError : int {
    weNone = 0,
    wePortOpen = 1,
    weDeviceNotFound = 2,
    weStreamSilent = 6,
    weStreamEndMark = 7,
    weResistanceHigh = 10,
    weSensorShortCut = 12,
    // A Z-meter exchange failed or its reply did not decode (a malformed
    // number, no reply, a polarity the tester refused, a failure inside the
    // worker): the measurement cannot go on.
    weMeasureFailed = 13,
    // The line to the tester has gone (hang-up, unplugged adapter) or the
    // tester stopped answering: the worker tells the operator once and ends.
    weTesterLost = 14,
    // A command of the measurement did not go through (no prompt, a lost
    // echo, an ERROR answer) or the tester did not act on it, while the
    // tester still answers: the measurement cannot go on, the link can.
    weCommandFailed = 15,
};

// Reply kinds: the code of the command whose reply is decoded ("id" has 8,
// "di" 2, "ga" 3; the others share their command's code).
enum DeviceReplyKind : int {
    rkGo = 0,
    rkReadingsMask = 2,
    rkReadings = 3,
    rkHeatLoads = 4,
    rkHotSideT = 5,
    rkCurrent = 6,
    rkIdentification = 8,
    rkZCurrent = 15,
    rkZStop = 16,
    rkZResistance = 17,
    rkZStep = 18,
    rkZPolarity = 20,
};

constexpr unsigned DeviceCommandMessage = 0x0400 + 1;         // WM_USER + 1
constexpr int DeviceCommandBlockSize = 80;                     // text + terminating zero
constexpr int ZMeterMaxSamples = 65535;                        // per polarity, in the Z-meter window
constexpr double ResistanceLimit = 60000.0;                    // Ohm
constexpr double SensorShortCutValue = 234.0;                  // deg C

// ---------------------------------------------------------------------------
// Reply decoders. A reply line arrives with its leading byte and its CR.

// Hexadecimal text: blanks and TABs skipped, a sign, an optional "0" or "0x",
// then hex digits up to the first other character; 0 when there are none.
int ParseHexInteger(const AnsiString& text);

// "id": the device name before the first "-", the three characters after it
// as the version text, and the version (0 when that text is no number).
struct TIdentification {
    AnsiString Name;
    AnsiString VersionText;
    int Version = 0;
};
TIdentification DecodeIdentification(const AnsiString& reply);
bool IsHexDialect(int version);

// The answer of a one-value reply: the text after the leading byte, up to the CR.
AnsiString ReplyAnswer(const AnsiString& reply);
// "di" and "go": a decimal or (hexadecimal dialect) a hexadecimal integer; 0 when none.
int DecodeDialectInteger(const AnsiString& reply, bool hex);
// "tn": a number; 0 when none.
double DecodeReplyNumber(const AnsiString& reply);
// "zc", "zf", "zd": a number truncated toward zero; 0 when none.
int DecodeReplyInteger(const AnsiString& reply);
bool TryDecodeReplyInteger(const AnsiString& reply, int& value);
// "sh": two integers separated by a blank; both 0 when either is no number.
void DecodeHeatLoads(const AnsiString& reply, int& heatLoad1, int& heatLoad2);

// "zt" and "zr": the numbers between "[" and "]".
enum class TBracketDecode { NoBrackets, Malformed, Ok };
TBracketDecode DecodeBracketValues(const AnsiString& reply, double* values, int count);

// "ga": stores the values present by the mask into the record, in mask order.
// A value that is missing or no number ends the decode (values stored before
// it keep their new values); returns true when every present value decoded.
// An empty reply stores nothing and returns false.
bool DecodeReadings(const AnsiString& reply, Word mask, TDeviceReadings& readings);
// Error 12 when one of T1..T4 is exactly 234.0, else 0.
int SensorShortCutError(const TDeviceReadings& readings);

// The "go" line of a posted mode mask, and of the mode codes.
AnsiString GoParameter(const AnsiString& param, bool hex);
bool ModeGoLine(Word code, bool hex, AnsiString& line);
// The device caption of the main window's device pane.
AnsiString DeviceCaptionText(bool found, const AnsiString& name, const AnsiString& versionText, int comPort);

// One sample frame "{ a b x y }" of the Z-meter stream.
struct TSampleFrame {
    int A = 0;
    int B = 0;
    double X = 0;      // total voltage, mV
    double Y = 0;      // Seebeck voltage, mV
};

// The receive text of a sample stream: bytes are appended as they come and
// frames are taken out one at a time. Text before a frame's "{" is dropped, a
// frame cut short by the next "{" is skipped, and the text is capped so a
// stream without "}" cannot grow without bound.
class TSampleStreamBuffer {
public:
    enum class TResult { None, Frame, EndMark, Malformed };
    static constexpr int MaxText = 8192;
    static constexpr int MaxFrame = 256;

    void Clear() { FText.clear(); }
    void Append(const char* bytes, std::size_t count);
    TResult Next(TSampleFrame& frame);
    std::size_t Size() const { return FText.size(); }

private:
    std::string FText;
};
TSampleStreamBuffer::TResult DecodeSampleFrame(std::string_view inner, TSampleFrame& frame);

// ---------------------------------------------------------------------------
// The windows the worker reports to. Every call runs on the main thread; the
// later window units implement these.

// The Z-meter window's reports.
class IZMeterReports {
public:
    virtual ~IZMeterReports() = default;
    // Sample `index` (from 0) of `polarity`; `seconds` is its time for the label.
    // Samples that came while the main thread was busy arrive in one go, so
    // the window may get a few more than it asked for before its "zt" acts.
    virtual void DeliverSample(int polarity, int index, double totalVoltage, double seebeckVoltage, double seconds) = 0;
    virtual void DeliverZTemperatures(int polarity, double first, double second) = 0;
    virtual void DeliverResistance(double resistance) = 0;
    virtual void DeliverPolarityEnd(int polarity) = 0;
    // The measurement failed: weStreamSilent, weStreamEndMark,
    // weResistanceHigh, weMeasureFailed, weCommandFailed, or weTesterLost
    // (the main window then shows the one box that tells why).
    virtual void DeliverMeasureError(int error) = 0;
};

// The main window as the worker sees it.
class IDeviceMainWindow {
public:
    virtual ~IDeviceMainWindow() = default;
    virtual void ShowDeviceCaption(const AnsiString& caption) = 0;
    virtual void ShowHotSideSetPoint(double setPoint) = 0;
    // Status panes by the bits; in expert mode also the expert window's checks.
    virtual void ShowStatusBits(Byte status, Word mode) = 0;
    // Live chart, LED, VAC pane, and the copy for the test window of `mode`,
    // which the main window looks up and skips when it is no longer open.
    virtual void ShowReadings(const TDeviceReadings& readings, Word mode, Cardinal elapsedMs) = 0;
    // The readings polled since the last hand-over, oldest first, each as
    // ShowReadings takes it. A window may bring its picture up to date once
    // for all of them; by default each is shown in turn.
    struct TTimedReadings {
        TDeviceReadings Readings;
        Word Mode;
        Cardinal ElapsedMs;
    };
    virtual void ShowReadingsBatch(const std::vector<TTimedReadings>& batch) {
        for (const TTimedReadings& item : batch) ShowReadings(item.Readings, item.Mode, item.ElapsedMs);
    }
    // The worker's error code changed (also back to 0).
    virtual void DeliverErrorPanel(int error) = 0;
    // A modal box with an error icon and an OK button.
    virtual void ShowErrorBox(const AnsiString& text, const AnsiString& caption) = 0;
    // The Z-meter window now open, or none.
    virtual IZMeterReports* OpenZMeterWindow() = 0;
    // The worker is ending because the tester was lost or the link failed;
    // called before the box that says why, so nothing runs on behind it.
    virtual void ShowLinkEnding() {}
};

// ---------------------------------------------------------------------------
// The worker.

class TComPortThead : public TThread {
public:
    // Runs on the main thread and waits meanwhile: reads [General] ComPort and
    // BaudPort, opens the port and identifies the tester. The object frees
    // itself when its thread ends; start it with Start().
    explicit TComPortThead(IDeviceMainWindow* mainWindow);
    TComPortThead(IDeviceMainWindow* mainWindow, const TConnectionSettings& settings);
    ~TComPortThead() override;

    // What the construction found (read them before Start).
    bool Found() const { return FFound; }
    int Error() const { return FError; }
    const AnsiString& DeviceName() const { return FDeviceName; }
    int Version() const { return FVersion; }
    Word ReadingsMask() const { return FReadingsMask; }
    Byte Status() const { return FStatus; }
    double HotSideT() const { return FHotSideT; }
    int HeatLoad1() const { return FHeatLoad1; }
    int HeatLoad2() const { return FHeatLoad2; }

protected:
    void Execute() override;
    void DoTerminate() override;

private:
    enum class TExchange { Failed, NoReply, Decoded };

    void Identify();
    void RunLoop();
    void ReportFailure(const AnsiString& message);
    void ExecuteDeviceCommand(const MSG& msg);
    // SendDeviceCommand; a prompt that came says the tester is there.
    int Send(const AnsiString& line);
    TExchange SetAndQuery(const AnsiString& setLine, const AnsiString& queryWord, int kind);
    void SetMeasureParameter(const AnsiString& setLine, const AnsiString& queryWord, int kind);
    void SetPolarity();
    void StopStream();
    bool MeasureResistance();
    void RunStream();
    int StreamZMeterSamples();
    struct TPendingSample {
        int Polarity, Index;
        double X, Y, Seconds;
    };
    int DecodeWaitingFrames(std::vector<TPendingSample>& batch);
    AnsiString ReadBracketReply(unsigned limitMs);
    // True when the tester answered (also with an answer that did not decode).
    bool PollReadings();
    // After an answered poll: answers that did not decode have gone on for
    // the silence limit (told once, and the worker ends).
    bool AnswersUnreadable();
    // Sleeps until the time (a tick count) or a command; bytes that come
    // while no exchange runs do not wake it (the next command purges them).
    void WaitForWork(std::uint64_t until);
    void ReportTesterLost(const char* text);
    bool ParseDeviceReply(const AnsiString& reply, int kind);
    void CheckSensorShortCut();
    void FailMeasurement(int error);
    void FailExchange(int error, bool silent);
    // After a failed exchange: true when the tester still answers a poll;
    // otherwise the line has gone or the tester has gone quiet, which the
    // loop tells as the one fault it is.
    bool TesterAnswers();
    void ReportErrorPanel();
    bool TesterGone(std::uint64_t start);
    bool Hex() const { return IsHexDialect(FVersion); }

    // Readings go to the main thread without the worker waiting there: it
    // sleeps until its next poll at once. An exception the main window raises
    // taking them ends the worker as one in a synchronised call does.
    struct TReadingsHandOver;
    void HandOverReadings();
    void SendWaitingReadings();
    void RaiseHandOverError();

    // Synchronised calls.
    void SyncMain(const std::function<void(IDeviceMainWindow&)>& call);
    void SyncZMeter(const std::function<void(IZMeterReports&)>& call);

    IDeviceMainWindow* const FMainWindow;
    AnsiString FParam;
    int FError = weNone;
    int FShownError = weNone;          // the code the error panel last got
    AnsiString FDeviceName;
    AnsiString FVersionText;
    int FVersion = 0;
    Byte FStatus = 0;
    Word FReadingsMask = 0;
    double FHotSideT = std::numeric_limits<double>::quiet_NaN();   // NaN until a "tn" answer decodes
    int FHeatLoad1 = 0;
    int FHeatLoad2 = 0;
    TDeviceReadings FReadings;
    int FSampleA = 0;
    int FSampleB = 0;
    double FSampleX = 0;
    double FSampleY = 0;
    double FResistance = 0;
    double FZTemp1 = 0;
    double FZTemp2 = 0;
    int FZCurrent = 0;
    int FChannel = 0;
    int FStepCode = 0;
    bool FMeasureFailed = false;       // the measurement under way has failed: its later commands are not sent
    bool FStreaming = false;
    int FSampleCount = 0;
    std::uint64_t FTickNow = 0;
    std::uint64_t FTickStart = 0;
    std::uint64_t FUnansweredSince = 0;  // start of the first unanswered exchange in a row, 0 when answered
    int FUnansweredPolls = 0;            // unanswered exchanges (polls, commands without a prompt) in a row
    std::uint64_t FUnreadableSince = 0;  // first poll answer in a row that did not decode, 0 when one did
    int FUnreadablePolls = 0;            // poll answers in a row that did not decode
    bool FLineLost = false;              // the port's device has gone away
    bool FTesterSilent = false;          // the tester answered neither an exchange nor the poll after it
    int FLastSendResult = 0;             // of the last SendDeviceCommand
    int FComPort = 0;
    int FBaudRate = 0;
    HANDLE FPort;
    bool FFound = false;
    Word FMode = dcModeIdle;
    TSampleStreamBuffer FStream;
    std::shared_ptr<TReadingsHandOver> FHandOver;
};

// Posts a command to the worker: the text (at most 79 characters; a longer one
// is refused rather than cut) goes in an 80-byte block the worker frees.
// False when the command was dropped (no worker, text too long).
bool PostDeviceCommand(TComPortThead* worker, Word code, const AnsiString& text);

// The running worker the windows' commands go to (main thread only). The
// worker takes itself out when its thread ends.
void RegisterDeviceWorker(TComPortThead* worker);
TComPortThead* RegisteredDeviceWorker();
bool PostDeviceCommand(Word code, const AnsiString& text);

// The box a window shows when a command of the operator's cannot reach the
// tester (no worker: never connected, disconnected, or the link was lost).
extern const char* const DeviceNotFoundText;
extern const char* const DeviceErrorCaption;
