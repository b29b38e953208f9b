// UnitComPortThead: the tester protocol's decoders and the serial worker
// thread TComPortThead.
#include "app/UnitComPortThead.h"

#include "app/Unitcomport.h"
#include "platform/rtl/SysUtils.h"
#include "platform/kernel/ThreadQueue.h"
#include "platform/kernel/WinBase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Reply decoders.

namespace {

// Numbers on the line always use "." whatever the process's separator is.
const TFormatSettings& LineFormat() {
    static const TFormatSettings settings = [] {
        TFormatSettings s = DefaultFormatSettings();
        s.DecimalSeparator = '.';
        s.ThousandSeparator = ',';
        return s;
    }();
    return settings;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Digits of the given base only (an optional sign, blanks around); the value
// must fit 32 bits.
bool StrictInteger(std::string_view s, int base, int& value) {
    s = TrimView(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    long long v = 0;
    for (char c : s) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        v = v * base + digit;
        if (v > 0xFFFFFFFFLL) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > (base == 16 ? 0xFFFFFFFFLL : INT_MAX)) return false;
    value = static_cast<int>(static_cast<std::uint32_t>(v));
    return true;
}

// A plain number of a readings line: an optional "-", digits with at most
// one "." among them, short enough that it can neither overflow nor vanish.
// Read straight as the strict float syntax would read it.
bool PlainLineNumber(std::string_view s, double& value) {
    constexpr size_t kMaxPlain = 32;
    if (s.empty() || s.size() > kMaxPlain) return false;
    size_t i = s.front() == '-' ? 1 : 0;
    bool point = false, digits = false;
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] >= '0' && s[k] <= '9') digits = true;
        else if (s[k] == '.' && !point) point = true;
        else return false;
    }
    if (!digits) return false;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

bool LineNumber(std::string_view s, double& value) {
    // Every reading of every poll comes here: the common form skips the
    // general syntax's copy.
    if (PlainLineNumber(s, value)) return true;
    return TryStrToFloat(AnsiString(s), value, LineFormat());
}

int TruncatedInteger(double v) {
    if (!(v > INT_MIN - 1.0)) return INT_MIN;   // also NaN
    if (v >= INT_MAX + 1.0) return INT_MAX;
    return static_cast<int>(v);
}

// The blank-separated words of a text.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

}  // namespace

namespace {

int ParseHexView(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (i < s.size() && s[i] == '0') {
        ++i;
        if (i < s.size() && s[i] == 'x') ++i;
    }
    std::uint32_t value = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        std::uint32_t digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        value = value * 16u + digit;   // wraps like the 32-bit word it stands for
    }
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

}  // namespace

int ParseHexInteger(const AnsiString& text) { return ParseHexView(text.view()); }

AnsiString ReplyAnswer(const AnsiString& reply) {
    std::string_view s = reply.view();
    if (s.empty()) return AnsiString();
    s.remove_prefix(1);
    size_t cr = s.find('\r');
    return AnsiString(cr == std::string_view::npos ? s : s.substr(0, cr));
}

TIdentification DecodeIdentification(const AnsiString& reply) {
    TIdentification id;
    const AnsiString text = ReplyAnswer(reply);
    std::string_view answer = text.view();
    size_t dash = answer.find('-');
    if (dash == std::string_view::npos) {
        // No version part: the whole answer names the device.
        id.Name = AnsiString(answer);
        return id;
    }
    id.Name = AnsiString(answer.substr(0, dash));
    id.VersionText = AnsiString(answer.substr(dash + 1, 3));
    int version = 0;
    id.Version = StrictInteger(id.VersionText.view(), 10, version) ? version : 0;
    return id;
}

bool IsHexDialect(int version) { return version > 122; }

int DecodeDialectInteger(const AnsiString& reply, bool hex) {
    int value = 0;
    return StrictInteger(ReplyAnswer(reply).view(), hex ? 16 : 10, value) ? value : 0;
}

double DecodeReplyNumber(const AnsiString& reply) {
    double value = 0;
    return LineNumber(ReplyAnswer(reply).view(), value) ? value : 0.0;
}

bool TryDecodeReplyInteger(const AnsiString& reply, int& value) {
    double number = 0;
    if (!LineNumber(ReplyAnswer(reply).view(), number)) return false;
    value = TruncatedInteger(number);
    return true;
}

int DecodeReplyInteger(const AnsiString& reply) {
    int value = 0;
    return TryDecodeReplyInteger(reply, value) ? value : 0;
}

void DecodeHeatLoads(const AnsiString& reply, int& heatLoad1, int& heatLoad2) {
    const AnsiString text = ReplyAnswer(reply);
    std::string_view answer = text.view();
    size_t blank = answer.find(' ');
    double first = 0, second = 0;
    if (blank != std::string_view::npos && LineNumber(answer.substr(0, blank), first) &&
        LineNumber(answer.substr(blank + 1), second)) {
        heatLoad1 = TruncatedInteger(first);
        heatLoad2 = TruncatedInteger(second);
    } else {
        heatLoad1 = heatLoad2 = 0;
    }
}

TBracketDecode DecodeBracketValues(const AnsiString& reply, double* values, int count) {
    std::string_view s = reply.view();
    size_t open = s.find('[');
    if (open == std::string_view::npos) return TBracketDecode::NoBrackets;
    size_t close = s.find(']', open);
    if (close == std::string_view::npos) return TBracketDecode::Malformed;
    std::vector<std::string_view> words = Words(s.substr(open + 1, close - open - 1));
    if (static_cast<int>(words.size()) != count) return TBracketDecode::Malformed;
    for (int i = 0; i < count; ++i)
        if (!LineNumber(words[i], values[i])) return TBracketDecode::Malformed;
    return TBracketDecode::Ok;
}

bool DecodeReadings(const AnsiString& reply, Word mask, TDeviceReadings& r) {
    std::string_view s = reply.view();
    size_t open = s.find('{');
    if (open == std::string_view::npos) return false;
    size_t close = s.find('}', open);
    // The words are taken one by one as the mask asks for them.
    std::string_view rest =
        s.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    auto nextWord = [&rest](std::string_view& word) {
        size_t i = 0;
        while (i < rest.size() && IsBlank(rest[i])) ++i;
        size_t end = i;
        while (end < rest.size() && !IsBlank(rest[end])) ++end;
        word = rest.substr(i, end - i);
        rest.remove_prefix(end);
        return !word.empty();
    };
    // No word at all is no reading, whatever the mask.
    if (std::all_of(rest.begin(), rest.end(), IsBlank)) return false;
    double* numbers[] = {&r.T1, &r.T2, &r.T3, &r.T4, &r.Q1, &r.Q2, &r.I, &r.U, &r.Aux8, &r.Vac, &r.Rther};
    for (int bit = 0; bit <= 14; ++bit) {
        if (!(mask & (1u << bit))) continue;
        std::string_view word;
        if (!nextWord(word)) return false;
        if (bit == 11 || bit == 12) {
            (bit == 11 ? r.Status11 : r.Status12) = ParseHexView(word);
            continue;
        }
        double value = 0;
        if (!LineNumber(word, value)) return false;
        if (bit == 7) value *= 1000.0;          // volts on the line, mV in the record
        if (bit <= 10) *numbers[bit] = value;
        else if (bit == 13) r.Iq1 = value;
        else r.Iq2 = value;
    }
    if (mask & 0x8000) r.Flag15 = 1;
    return true;
}

int SensorShortCutError(const TDeviceReadings& r) {
    for (double t : {r.T1, r.T2, r.T3, r.T4})
        if (t == SensorShortCutValue) return weSensorShortCut;
    return weNone;
}

AnsiString GoParameter(const AnsiString& param, bool hex) {
    int value = 0;
    if (hex && !param.IsEmpty() && !(param == "0") && StrictInteger(param.view(), 10, value))
        return IntToHex(value, 2).UpperCase();
    return param;
}

bool ModeGoLine(Word code, bool hex, AnsiString& line) {
    int mask;
    switch (code) {
    case dcModeIdle: mask = dsVacuum; break;
    case dcModeDTI: mask = dsVacuum | dsThermoStab; break;
    case dcModeQdT: mask = dsVacuum | dsThermoStab | dsHeatLoad1; break;
    case dcModeZMeter: mask = dsVacuum | dsZMeter; break;
    case dcModeZMeterStab: mask = dsVacuum | dsZMeter | dsThermoStab; break;
    default: return false;
    }
    line = "go " + (hex ? IntToHex(mask, 2).UpperCase() : IntToStr(mask));
    return true;
}

AnsiString DeviceCaptionText(bool found, const AnsiString& name, const AnsiString& versionText, int comPort) {
    if (!found) return "Device not found.";
    return name + " ver. " + versionText + " found at " + "com port " + IntToStr(comPort) + ".";
}

TSampleStreamBuffer::TResult DecodeSampleFrame(std::string_view inner, TSampleFrame& frame) {
    using R = TSampleStreamBuffer::TResult;
    if (inner.find("*U") != std::string_view::npos) return R::EndMark;
    std::vector<std::string_view> words = Words(inner);
    if (words.size() < 4) return R::Malformed;
    TSampleFrame f;
    if (!StrictInteger(words[0], 10, f.A) || !StrictInteger(words[1], 10, f.B) || !LineNumber(words[2], f.X) ||
        !LineNumber(words[3], f.Y))
        return R::Malformed;
    frame = f;
    return R::Frame;
}

void TSampleStreamBuffer::Append(const char* bytes, std::size_t count) {
    FText.append(bytes, count);
    if (FText.size() > static_cast<size_t>(MaxText)) {
        // Keep the newest text, from a frame start.
        size_t from = FText.find('{', FText.size() - MaxText);
        if (from == std::string::npos) FText.clear();
        else FText.erase(0, from);
    }
}

TSampleStreamBuffer::TResult TSampleStreamBuffer::Next(TSampleFrame& frame) {
    for (;;) {
        size_t open = FText.find('{');
        if (open == std::string::npos) {
            FText.clear();                       // no frame has started: nothing to keep
            return TResult::None;
        }
        FText.erase(0, open);
        size_t close = FText.find('}');
        if (close == std::string::npos) {
            if (FText.size() <= static_cast<size_t>(MaxFrame)) return TResult::None;   // wait for the rest
            // A frame this long never closes: drop it up to the next frame start.
            size_t next = FText.find('{', 1);
            if (next == std::string::npos) FText.clear();
            else FText.erase(0, next);
            continue;
        }
        // A frame cut short by the start of the next one is skipped.
        size_t start = FText.rfind('{', close);
        std::string inner = FText.substr(start + 1, close - start - 1);
        FText.erase(0, close + 1);
        if (inner.size() <= static_cast<size_t>(MaxFrame)) return DecodeSampleFrame(inner, frame);
    }
}

// ---------------------------------------------------------------------------
// The worker.

const char* const DeviceNotFoundText = "KW4170 device not found. Check connection and\ncommunication parameters.";
const char* const DeviceErrorCaption = "Error";

namespace {

// The loop polls on every 21st turn of 1 ms: the first poll 20 ms after the
// start, then 21 ms after each poll. The worker sleeps in between rather than
// turning, but keeps that cadence.
constexpr unsigned TurnMs = 1;
constexpr unsigned FirstPollMs = 20 * TurnMs;
constexpr unsigned PollGapMs = 21 * TurnMs;
constexpr unsigned StreamSilenceMs = 5000;
// A tester that has answered no exchange for this long, over this many polls
// or commands in a row, has gone away. One failed exchange is a failed line,
// not a lost tester: it may take longer than the time
// alone (the prompt wait is 5 s), and a line cut short by a lost echo makes
// the next one miss its prompt.
constexpr unsigned TesterSilenceMs = 5000;
constexpr int TesterSilencePolls = 2;
constexpr int StreamReadMax = 2048;
constexpr int NothingSent = -1;   // no line went out (a send result otherwise)

const char* const PortErrorText = "Can`t open com port. Check communication parameters.";
const char* const LineLostText =
    "The connection to the KW4170 device was lost. Check connection and\ncommunication parameters.";
const char* const DeviceErrorText = DeviceNotFoundText;
const char* const TesterSilentText =
    "The KW4170 device stopped answering. Check connection and\ncommunication parameters.";
const char* const UnreadableText =
    "The tester's answer could not be read. Check connection and\ncommunication parameters.";
const char* const ErrorCaption = DeviceErrorCaption;

TComPortThead* gDeviceWorker = nullptr;

void FreeCommandBlock(const MSG& msg) {
    if (msg.message == DeviceCommandMessage) delete[] reinterpret_cast<char*>(msg.lParam);
}

bool Elapsed(std::uint64_t start, unsigned limitMs) { return GetTickCount64() - start > limitMs; }

}  // namespace

TComPortThead::TComPortThead(IDeviceMainWindow* mainWindow)
    : TComPortThead(mainWindow, ReadConnectionSettings()) {}

// Readings polled but not yet taken by the main window, in their order; a
// main thread held up for long gets the newest MaxWaiting of them.
// A call to show them goes to the main thread at most once per CallGapMs (the
// readings that come between go with the next): temperatures that move by
// tenths of a degree read the same shown two and a half times a second, while
// each wake of the main thread, drawing the live chart, cost more than the
// polls between (idle, it was most of what the program cost beyond the
// exchange itself). Before any other report the waiting readings go at once,
// so the main thread gets everything in the order the worker had it.
struct TComPortThead::TReadingsHandOver {
    static constexpr std::size_t MaxWaiting = 100;
    static constexpr std::uint64_t CallGapMs = 400;
    std::uint64_t LastCall = 0;           // worker thread only
    using TItem = IDeviceMainWindow::TTimedReadings;
    std::mutex Lock;
    std::vector<TItem> Items;
    bool Queued = false;                  // a call to take them is on its way
    std::exception_ptr Error;             // what taking them raised
};

TComPortThead::TComPortThead(IDeviceMainWindow* mainWindow, const TConnectionSettings& settings)
    : TThread(true), FMainWindow(mainWindow), FPort(INVALID_HANDLE_VALUE),
      FHandOver(std::make_shared<TReadingsHandOver>()) {
    FreeOnTerminate = true;
    FMode = dcModeIdle;
    // Commands still queued when the worker goes are dropped with their blocks.
    MessageQueue()->SetDiscardHook(FreeCommandBlock);
    FComPort = settings.ComPort;
    FBaudRate = settings.BaudPort;
    FPort = OpenComPort(FComPort, FBaudRate);
    if (FPort == INVALID_HANDLE_VALUE) {
        FError = wePortOpen;
        return;
    }
    // Bytes wake the worker only while a sample stream runs (it watches
    // for them then); the stream's end sets this back.
    SetCommMask(FPort, 0);
    Identify();
}

TComPortThead::~TComPortThead() {
    CloseComPort(FPort);
    if (std::shared_ptr<TThreadQueue> queue = MessageQueue()) queue->Clear();
}

void TComPortThead::Identify() {
    if (SendDeviceCommand(FPort, "id") != SendOk) {
        FError = weDeviceNotFound;
        return;
    }
    if (!ParseDeviceReply(ReadDeviceLine(FPort), rkIdentification)) return;   // no answer: not found, no error
    if (!(FDeviceName.UpperCase() == "KW4170")) {
        FError = weDeviceNotFound;
        return;
    }
    FFound = true;
    const struct { const char* word; int kind; } queries[] = {
        {"di", rkReadingsMask}, {"go", rkGo}, {"tn", rkHotSideT}, {"sh", rkHeatLoads}};
    for (const auto& q : queries) {
        Send(q.word);
        ParseDeviceReply(ReadDeviceLine(FPort), q.kind);
    }
}

void TComPortThead::SyncMain(const std::function<void(IDeviceMainWindow&)>& call) {
    if (!FMainWindow) return;
    SendWaitingReadings();
    Synchronize([&] { call(*FMainWindow); });
}

void TComPortThead::SyncZMeter(const std::function<void(IZMeterReports&)>& call) {
    if (!FMainWindow) return;
    SendWaitingReadings();
    // The Z-meter window is looked up at delivery: it may have closed meanwhile.
    Synchronize([&] {
        if (IZMeterReports* window = FMainWindow->OpenZMeterWindow()) call(*window);
    });
}

void TComPortThead::Execute() {
    try {
        RunLoop();
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    } catch (...) {
        ReportFailure("");
    }
}

// A failure inside the worker ends it; a waiting measurement learns of it and
// the operator sees why.
void TComPortThead::ReportFailure(const AnsiString& message) {
    FStreaming = false;
    try {
        FError = weMeasureFailed;
        SyncZMeter([&](IZMeterReports& z) { z.DeliverMeasureError(FError); });
        SyncMain([](IDeviceMainWindow& w) { w.ShowLinkEnding(); });
        AnsiString text = message.IsEmpty() ? AnsiString("The serial link to the tester failed.") : message;
        SyncMain([&](IDeviceMainWindow& w) { w.ShowErrorBox(text, ErrorCaption); });
    } catch (...) {
        // The windows themselves failed: nothing is left to tell.
    }
}

void TComPortThead::DoTerminate() {
    SendWaitingReadings();
    Synchronize([this] {
        if (gDeviceWorker == this) gDeviceWorker = nullptr;
    });
    // The port is free before the main window hears the worker has ended:
    // a Connect right after "Disconnected" must be able to open it.
    CloseComPort(FPort);
    FPort = INVALID_HANDLE_VALUE;
    TThread::DoTerminate();
}

void TComPortThead::RunLoop() {
    AnsiString caption = DeviceCaptionText(FFound, FDeviceName, FVersionText, FComPort);
    SyncMain([&](IDeviceMainWindow& w) { w.ShowDeviceCaption(caption); });
    if (!FFound) {
        // The boxes are shown by the main thread, like every other window output.
        if (FError == wePortOpen)
            SyncMain([](IDeviceMainWindow& w) { w.ShowErrorBox(PortErrorText, ErrorCaption); });
        else if (FError == weDeviceNotFound)
            SyncMain([](IDeviceMainWindow& w) { w.ShowErrorBox(DeviceErrorText, ErrorCaption); });
        return;
    }
    SyncMain([&](IDeviceMainWindow& w) { w.ShowHotSideSetPoint(FHotSideT); });
    SyncMain([&](IDeviceMainWindow& w) { w.ShowStatusBits(FStatus, FMode); });
    FTickStart = GetTickCount64();
    std::uint64_t nextPoll = FTickStart + FirstPollMs;
    while (!Terminated()) {
        RaiseHandOverError();
        FTickNow = GetTickCount64();
        MSG msg;
        bool commandUnanswered = false;
        const std::uint64_t commandStart = GetTickCount64();
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == DeviceCommandMessage) {
                FLastSendResult = NothingSent;   // a command may send nothing
                ExecuteDeviceCommand(msg);
                commandUnanswered = FLastSendResult == SendNoPrompt;
            }
        }
        if (FLineLost) {
            ReportTesterLost(LineLostText);
            return;
        }
        if (FTesterSilent) {
            ReportTesterLost(TesterSilentText);
            return;
        }
        // A command that found no prompt went unanswered as a poll does: a
        // tester that hangs while commands come is told as soon as one that
        // hangs while idle.
        if (commandUnanswered && TesterGone(commandStart)) return;
        if (GetTickCount64() >= nextPoll) {
            const std::uint64_t pollStart = GetTickCount64();
            if (PollReadings()) {
                FUnansweredSince = 0;
                FUnansweredPolls = 0;
                if (AnswersUnreadable()) return;
            } else if (TesterGone(pollStart)) {
                return;
            }
            nextPoll = GetTickCount64() + PollGapMs;
        }
        ReportErrorPanel();
        WaitForWork(nextPoll);
    }
}

// One more exchange, begun at `start`, went unanswered: the tester is gone
// (and told so) when its line has, or when it has left this many exchanges
// in a row unanswered for the silence limit.
bool TComPortThead::TesterGone(std::uint64_t start) {
    if (FUnansweredSince == 0) FUnansweredSince = start;
    ++FUnansweredPolls;
    if (ComPortLost(FPort)) {
        ReportTesterLost(LineLostText);
        return true;
    }
    if (FUnansweredPolls >= TesterSilencePolls && Elapsed(FUnansweredSince, TesterSilenceMs)) {
        ReportTesterLost(TesterSilentText);
        return true;
    }
    return false;
}

void TComPortThead::WaitForWork(std::uint64_t until) {
    for (;;) {
        const std::uint64_t now = GetTickCount64();
        if (now >= until || Terminated()) return;
        const DWORD left = static_cast<DWORD>(std::min<std::uint64_t>(until - now, INFINITE - 1));
        // The queue alone: a port in the wait costs the terminal's own poll
        // at every wait, and a line that has gone is found by the next poll,
        // a few milliseconds on.
        const DWORD woke = MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLPOSTMESSAGE);
        if (woke != WAIT_TIMEOUT) return;           // a command, or no wait to be had
    }
}

// The error panel hears of each change of the code, not of every turn.
void TComPortThead::ReportErrorPanel() {
    if (FError == FShownError) return;
    FShownError = FError;
    int error = FError;
    SyncMain([error](IDeviceMainWindow& w) { w.DeliverErrorPanel(error); });
}

// The tester stopped answering, or its line went away, while the worker ran:
// the operator hears of it once, by the box that names it, a running
// measurement ends without a box of its own, the device pane stops showing a
// tester, and the worker ends, so the windows no longer show a tester that is
// not there.
void TComPortThead::ReportTesterLost(const char* text) {
    FFound = false;
    FStreaming = false;
    FError = weTesterLost;
    SyncZMeter([](IZMeterReports& z) { z.DeliverMeasureError(weTesterLost); });
    SyncMain([](IDeviceMainWindow& w) { w.ShowLinkEnding(); });
    const AnsiString caption = DeviceCaptionText(false, FDeviceName, FVersionText, FComPort);
    SyncMain([&](IDeviceMainWindow& w) { w.ShowDeviceCaption(caption); });
    const AnsiString box = text;
    SyncMain([&](IDeviceMainWindow& w) { w.ShowErrorBox(box, ErrorCaption); });
}

bool TComPortThead::PollReadings() {
    // A command that did not go out has no reply to wait for.
    if (Send("ga") != SendOk) return false;
    const std::uint64_t start = GetTickCount64();
    // Any reply, even one that does not decode, says the tester is there.
    const AnsiString reply = ReadDeviceLine(FPort);
    if (reply.IsEmpty()) return false;
    // Decoded into a copy: only a reply read whole is a reading. Half of one
    // (the values before a malformed one, the rest from the last poll) or
    // none (no mask to read it by) is handed to no window.
    TDeviceReadings readings = FReadings;
    if (FReadingsMask == 0 || !DecodeReadings(reply, FReadingsMask, readings)) {
        if (FUnreadableSince == 0) FUnreadableSince = start;
        ++FUnreadablePolls;
        return true;
    }
    FUnreadableSince = 0;
    FUnreadablePolls = 0;
    readings.Read |= FReadingsMask;
    FReadings = readings;
    CheckSensorShortCut();
    HandOverReadings();
    return true;
}

bool TComPortThead::AnswersUnreadable() {
    if (FUnreadablePolls < TesterSilencePolls || !Elapsed(FUnreadableSince, TesterSilenceMs)) return false;
    ReportTesterLost(UnreadableText);
    return true;
}

void TComPortThead::HandOverReadings() {
    if (!FMainWindow) return;
    const Cardinal elapsed = static_cast<Cardinal>(FTickNow - FTickStart);
    {
        std::lock_guard lock(FHandOver->Lock);
        auto& items = FHandOver->Items;
        if (items.size() >= TReadingsHandOver::MaxWaiting) items.erase(items.begin());
        items.push_back({FReadings, FMode, elapsed});
    }
    if (FTickNow - FHandOver->LastCall >= TReadingsHandOver::CallGapMs) SendWaitingReadings();
}

void TComPortThead::SendWaitingReadings() {
    if (!FMainWindow) return;
    {
        std::lock_guard lock(FHandOver->Lock);
        // A call on its way takes the readings that came since it was sent.
        if (FHandOver->Queued || FHandOver->Items.empty()) return;
        FHandOver->Queued = true;
    }
    FHandOver->LastCall = GetTickCount64();
    // The call holds neither the worker nor its fields: it may run after the
    // worker has ended (its end-of-thread call comes after it).
    Queue([handOver = FHandOver, window = FMainWindow] {
        std::vector<TReadingsHandOver::TItem> items;
        {
            std::lock_guard lock(handOver->Lock);
            items.swap(handOver->Items);
            handOver->Queued = false;
        }
        try {
            window->ShowReadingsBatch(items);
        } catch (...) {
            std::lock_guard lock(handOver->Lock);
            if (!handOver->Error) handOver->Error = std::current_exception();
        }
    });
}

void TComPortThead::RaiseHandOverError() {
    std::exception_ptr error;
    {
        std::lock_guard lock(FHandOver->Lock);
        error = std::exchange(FHandOver->Error, nullptr);
    }
    if (error) std::rethrow_exception(error);
}

bool TComPortThead::ParseDeviceReply(const AnsiString& reply, int kind) {
    if (reply.IsEmpty()) return false;
    switch (kind) {
    case rkIdentification: {
        TIdentification id = DecodeIdentification(reply);
        FDeviceName = id.Name;
        FVersionText = id.VersionText;
        FVersion = id.Version;
        break;
    }
    case rkReadingsMask: FReadingsMask = static_cast<Word>(DecodeDialectInteger(reply, Hex())); break;
    case rkGo: FStatus = static_cast<Byte>(DecodeDialectInteger(reply, Hex())); break;
    case rkHotSideT: {
        // A set-point that did not decode is not known, not 0.
        double value = 0;
        FHotSideT = LineNumber(ReplyAnswer(reply).view(), value) ? value : std::numeric_limits<double>::quiet_NaN();
        break;
    }
    case rkHeatLoads: DecodeHeatLoads(reply, FHeatLoad1, FHeatLoad2); break;
    case rkZCurrent: FZCurrent = DecodeReplyInteger(reply); break;
    case rkZStep: FStepCode = DecodeReplyInteger(reply); break;
    case rkZPolarity: FChannel = DecodeReplyInteger(reply); break;
    default: break;   // "cn": nothing to decode
    }
    return true;
}

void TComPortThead::CheckSensorShortCut() { FError = SensorShortCutError(FReadings); }

int TComPortThead::Send(const AnsiString& line) {
    const int result = SendDeviceCommand(FPort, line);
    FLastSendResult = result;
    if (result != SendNoPrompt) {
        FUnansweredSince = 0;
        FUnansweredPolls = 0;
    }
    return result;
}

TComPortThead::TExchange TComPortThead::SetAndQuery(const AnsiString& setLine, const AnsiString& queryWord,
                                                    int kind) {
    if (Send(setLine) != SendOk) return TExchange::Failed;
    if (ReadDeviceLine(FPort).UpperCase().Pos("ERROR") > 0) return TExchange::Failed;
    Send(queryWord);
    return ParseDeviceReply(ReadDeviceLine(FPort), kind) ? TExchange::Decoded : TExchange::NoReply;
}

void TComPortThead::ExecuteDeviceCommand(const MSG& msg) {
    // The block is ours from here on: copy the text, free the block.
    const char* block = reinterpret_cast<const char*>(msg.lParam);
    FParam = block ? AnsiString(block, static_cast<int>(strnlen(block, DeviceCommandBlockSize - 1))) : AnsiString();
    delete[] block;

    const Word code = static_cast<Word>(msg.wParam);
    auto showStatus = [this] { SyncMain([&](IDeviceMainWindow& w) { w.ShowStatusBits(FStatus, FMode); }); };
    switch (code) {
    case dcGo:
        if (SetAndQuery("go " + GoParameter(FParam, Hex()), "go", rkGo) == TExchange::Decoded) showStatus();
        break;
    case dcHeatLoads: SetAndQuery("sh " + FParam, "sh", rkHeatLoads); break;
    case dcHotSideT:
        if (SetAndQuery("tn " + FParam, "tn", rkHotSideT) == TExchange::Decoded)
            SyncMain([&](IDeviceMainWindow& w) { w.ShowHotSideSetPoint(FHotSideT); });
        break;
    case dcCurrent: SetAndQuery("cn " + FParam, "cn", rkCurrent); break;
    case dcZCurrent:
        // The first command of every measurement.
        FMeasureFailed = false;
        SetMeasureParameter("zc " + FParam, "zc", rkZCurrent);
        break;
    case dcZStep: SetMeasureParameter("zf " + FParam, "zf", rkZStep); break;
    case dcZPolarity: SetPolarity(); break;
    case dcZStop: StopStream(); break;
    case dcZResistance: MeasureResistance(); break;
    case dcZStream: RunStream(); break;
    case dcZCancel:
        Send("zs");
        FStreaming = false;
        break;
    case dcModeIdle:
    case dcModeDTI:
    case dcModeQdT:
    case dcModeZMeter:
    case dcModeExpert:
    case dcModeZMeterStab: {
        FMode = code;
        AnsiString line;
        if (ModeGoLine(code, Hex(), line) && SetAndQuery(line, "go", rkGo) == TExchange::Decoded) showStatus();
        break;
    }
    case dcZMeasure:
        if (FMeasureFailed) break;               // reported when its command failed
        if (MeasureResistance()) RunStream();
        break;
    default: break;
    }
}

void TComPortThead::FailMeasurement(int error) {
    FError = error;
    FMeasureFailed = true;
    SyncZMeter([error](IZMeterReports& z) { z.DeliverMeasureError(error); });
}

// An exchange of the measurement failed: because the line has gone or the
// tester has gone quiet (`silent`: no prompt or no answer came, and no poll
// is answered either), which the loop reports as the one fault it is, or for
// its own reason while the tester still answers. A lost echo or an ERROR
// answer says the tester is there; a poll then could miss its prompt for the
// cut line the lost echo left.
void TComPortThead::FailExchange(int error, bool silent) {
    FMeasureFailed = true;
    if (ComPortLost(FPort)) {
        FLineLost = true;
        return;
    }
    if (silent && !TesterAnswers()) return;
    FailMeasurement(error);
}

bool TComPortThead::TesterAnswers() {
    if (!ComPortLost(FPort) && PollReadings()) return true;
    if (ComPortLost(FPort))
        FLineLost = true;
    else
        FTesterSilent = true;
    FStreaming = false;
    return false;
}

// A measuring current or step that did not reach the tester would give a
// measurement at other settings than the operator's: it fails instead. Once
// failed, the measurement's later commands are not sent.
void TComPortThead::SetMeasureParameter(const AnsiString& setLine, const AnsiString& queryWord, int kind) {
    if (FMeasureFailed) return;
    if (SetAndQuery(setLine, queryWord, kind) == TExchange::Failed)
        FailExchange(weCommandFailed, FLastSendResult == SendNoPrompt);
}

// Samples are filed under the polarity the window asked for: a "zd" the tester
// refused, or one it took but did not act on (it still reports another
// polarity), ends the measurement instead of letting the next polarity
// overwrite the last one. A reply without a number keeps the asked polarity.
void TComPortThead::SetPolarity() {
    if (FMeasureFailed) return;
    int asked = -1;
    if (!StrictInteger(FParam.view(), 10, asked) || (asked != 0 && asked != 1)) asked = -1;
    if (asked < 0) {
        FailMeasurement(weCommandFailed);
        return;
    }
    if (Send("zd " + FParam) != SendOk || ReadDeviceLine(FPort).UpperCase().Pos("ERROR") > 0) {
        FailExchange(weCommandFailed, FLastSendResult == SendNoPrompt);
        return;
    }
    Send("zd");
    int replied = 0;
    AnsiString reply = ReadDeviceLine(FPort);
    if (TryDecodeReplyInteger(reply, replied) && replied != asked) {
        FailMeasurement(weCommandFailed);
        return;
    }
    FChannel = asked;
}

// The bracketed answer of "zt" or "zr": late sample frames and other lines
// without "[" are skipped while the limit lasts. Empty when none came.
AnsiString TComPortThead::ReadBracketReply(unsigned limitMs) {
    const std::uint64_t start = GetTickCount64();
    while (!Elapsed(start, limitMs)) {
        AnsiString line = limitMs > ReplyLimitMs ? ReadDeviceLineLong(FPort) : ReadDeviceLine(FPort);
        if (line.IsEmpty()) break;
        if (line.Pos("[") > 0) return line;
    }
    return AnsiString();
}

void TComPortThead::StopStream() {
    Send("zt");
    FStreaming = false;
    double t[2];
    AnsiString reply = ReadBracketReply(ReplyLimitMs);
    if (reply.IsEmpty() || DecodeBracketValues(reply, t, 2) != TBracketDecode::Ok) {
        FailExchange(weMeasureFailed, reply.IsEmpty());
        return;
    }
    FZTemp1 = t[0];
    FZTemp2 = t[1];
    const int polarity = FChannel;
    const double first = FZTemp1, second = FZTemp2;
    SyncZMeter([&](IZMeterReports& z) { z.DeliverZTemperatures(polarity, first, second); });
    SyncZMeter([&](IZMeterReports& z) { z.DeliverPolarityEnd(polarity); });
}

bool TComPortThead::MeasureResistance() {
    Send("zr");
    double r = 0;
    AnsiString reply = ReadBracketReply(LongReplyLimitMs);
    if (reply.IsEmpty() || DecodeBracketValues(reply, &r, 1) != TBracketDecode::Ok) {
        FailExchange(weMeasureFailed, reply.IsEmpty());
        return false;
    }
    FResistance = r;
    if (FResistance > ResistanceLimit) {
        FailMeasurement(weResistanceHigh);
        return false;
    }
    const double resistance = FResistance;
    SyncZMeter([&](IZMeterReports& z) { z.DeliverResistance(resistance); });
    return true;
}

void TComPortThead::RunStream() {
    if (FMeasureFailed) return;                  // reported when its command failed
    Send("zg");
    FStreaming = true;
    int result = StreamZMeterSamples();
    if (FTesterSilent || FLineLost) {           // the loop tells it
        FStreaming = false;
        return;
    }
    // A silent stream from a tester that no longer answers at all is a lost
    // tester, told once as such, not a failed measurement followed by it.
    if (result == weStreamSilent && !TesterAnswers()) return;
    if (result == weTesterLost) {
        // Not a failed measurement but a lost tester: the loop tells it.
        FStreaming = false;
        FLineLost = true;
        return;
    }
    FError = result;
    if (result != weNone) {
        FStreaming = false;
        FailMeasurement(result);
    }
}

int TComPortThead::StreamZMeterSamples() {
    // The stream's bytes wake the worker while it runs, and only then.
    struct TWatchBytes {
        HANDLE Port;
        explicit TWatchBytes(HANDLE port) : Port(port) { SetCommMask(Port, EV_RXCHAR); }
        ~TWatchBytes() { SetCommMask(Port, 0); }
    } watchBytes(FPort);
    FSampleCount = 0;
    FStream.Clear();
    std::uint64_t lastData = GetTickCount64();
    char buffer[StreamReadMax];
    bool withPort = true;
    for (;;) {
        const bool silent = Elapsed(lastData, StreamSilenceMs);
        if (silent || Terminated() || !FStreaming || FLineLost || FTesterSilent)
            return silent ? weStreamSilent : weNone;
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // "zt", "zs" and any other command act in the middle of the stream.
            if (msg.message == DeviceCommandMessage) ExecuteDeviceCommand(msg);
            if (!FStreaming) continue;
        }
        int count = ReadWaitingBytes(FPort, buffer, StreamReadMax);
        if (count > 0) {
            lastData = GetTickCount64();
            FStream.Append(buffer, static_cast<std::size_t>(count));
            withPort = true;
        }
        // Every complete frame is decoded now and their samples reach the
        // window in one hand-over, so a main thread that is busy for a while
        // costs latency, not a backlog on the line.
        std::vector<TPendingSample> batch;
        int result = DecodeWaitingFrames(batch);
        if (!batch.empty()) {
            SyncZMeter([&](IZMeterReports& z) {
                for (const TPendingSample& s : batch) z.DeliverSample(s.Polarity, s.Index, s.X, s.Y, s.Seconds);
            });
        }
        if (result != weNone) return result;
        if (count < 0) return weTesterLost;      // the line has gone: it will stay silent
        // The window's arrays end here: the polarity ends instead of overrunning them.
        if (FSampleCount >= ZMeterMaxSamples) StopStream();
        if (count > 0) continue;                 // more may be waiting
        // Sleep until the next bytes, a command or the silence limit. A port
        // that says it has bytes and then has none is left out of the next
        // wait, which then runs one turn of the loop.
        const std::uint64_t waited = GetTickCount64() - lastData;
        const DWORD left = waited >= StreamSilenceMs ? 0 : static_cast<DWORD>(StreamSilenceMs - waited + 1);
        const DWORD woke = MsgWaitForMultipleObjects(withPort ? 1 : 0, &FPort, FALSE, withPort ? left : TurnMs,
                                                     QS_ALLPOSTMESSAGE);
        withPort = woke != WAIT_OBJECT_0 || !withPort;
    }
}

int TComPortThead::DecodeWaitingFrames(std::vector<TPendingSample>& batch) {
    TSampleFrame frame;
    while (FSampleCount < ZMeterMaxSamples) {
        switch (FStream.Next(frame)) {
        case TSampleStreamBuffer::TResult::None: return weNone;
        case TSampleStreamBuffer::TResult::EndMark: return weStreamEndMark;
        case TSampleStreamBuffer::TResult::Malformed: return weMeasureFailed;
        case TSampleStreamBuffer::TResult::Frame:
            FSampleA = frame.A;
            FSampleB = frame.B;
            FSampleX = frame.X;
            FSampleY = frame.Y;
            if (FSampleY > 0) {
                batch.push_back({FChannel, FSampleCount, FSampleX, FSampleY,
                                 (20.0 * FStepCode + 20.0) * FSampleCount / 1000.0});
                ++FSampleCount;
            }
            break;
        }
    }
    return weNone;
}

bool PostDeviceCommand(TComPortThead* worker, Word code, const AnsiString& text) {
    if (!worker || text.Length() > DeviceCommandBlockSize - 1) return false;
    char* block = new char[DeviceCommandBlockSize]();
    std::memcpy(block, text.c_str(), static_cast<std::size_t>(text.Length()));
    // The worker's queue exists from its construction: a post fails only when
    // the worker is gone, and then the block is still ours.
    if (!PostThreadMessageA(worker->ThreadID, DeviceCommandMessage, code, reinterpret_cast<LPARAM>(block))) {
        delete[] block;
        return false;
    }
    return true;
}

void RegisterDeviceWorker(TComPortThead* worker) { gDeviceWorker = worker; }

TComPortThead* RegisteredDeviceWorker() { return gDeviceWorker; }

bool PostDeviceCommand(Word code, const AnsiString& text) { return PostDeviceCommand(gDeviceWorker, code, text); }
