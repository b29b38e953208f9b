// SimDevice: the behaviour of the KW4170 tester as seen over its serial line,
// without any I/O: bytes go in with the time they arrived, bytes come out with
// the time they are due. A pseudo-terminal runner (SimPort) drives it for the
// simulator program and for tests; tests may also drive it directly.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwsim {

using SimClock = std::chrono::steady_clock;
using SimTime = SimClock::time_point;

// Misbehaviours of the line or the device, each off by default.
struct SimFaults {
    bool NoPrompt = false;            // never answers a CR with ">"
    bool PromptOnEmptyLineOnly = false;  // no ">" after a reply, only for an empty line
    int EchoLimit = -1;               // echoes only the first n characters of each line
    bool NoReplyCr = false;           // reply lines lack their closing CR
    int ReplyDelayMs = 0;             // reply lines come this late...
    std::string ReplyDelayCommand;    // ...for this command word only ("" = all)
    std::string ErrorCommand;         // set lines of this command word answer "ERROR" ("*" = all)
    std::string MalformedField;       // id, di, go, tn, sh, zc, zf, zd, zt, zr, ga:N, frame:N
    int EndMarkFrame = -1;            // the frame of this index carries "*U"
    int SilenceAfterFrames = -1;      // the stream goes silent after this many frames
    int NonPositiveFrames = 0;        // frames with y <= 0 sent before the first sample
    int ShortedSensor = 0;            // 1..4: that temperature reads exactly 234.0
    bool ExtraBlanks = false;         // two blanks wherever one would do
    bool SplitFrames = false;         // each frame is written in two pieces
    bool Noise = false;               // noise bytes before the prompt and between echoes
    int FramesAfterZt = 0;            // frames still sent after the "zt" line
    std::string HangupCommand;        // the line vanishes when this command line arrives
    std::string HangupInReply;        // the line vanishes halfway through this command's reply
    int HangupAfterFrames = -1;       // the line vanishes after this many frames
    int ReplyPadding = 0;             // reply lines padded with this many "." before the CR
    int BurstFrames = 0;              // a stream starts with this many frames at once
    int StuckPolarity = -1;           // 0 or 1: takes "zd" but keeps (and reports) this polarity
    bool Mute = false;                // says nothing more, line kept open (a tester that hangs)
};

struct SimOptions {
    std::string Name = "KW4170";
    int Version = 123;                // above 122: hexadecimal dialect
    unsigned ReadingsMask = 0xFFFF;
    double Ua = 5.0;                  // mV, amplitude of the Seebeck transient
    double Tau = 2.0;                 // s, its time constant
    double Ur = 20.0;                 // mV, resistive part of the total voltage
    double Resistance = 2.5;          // Ohm, answer to "zr"
    int ResistanceDelayMs = 50;       // the tester measures before it answers "zr"
    SimFaults Faults;
};

// The Seebeck voltage of sample i (from 0) at the step code k: the transient
// Y(t) = Ua (1 - exp(-t / tau)) taken at t = (i + 1) (k + 1) 20 ms.
double SimSampleTime(int index, int stepCode);
double SimSeebeck(const SimOptions& options, int index, int stepCode);

struct SimOutput {
    SimTime Due;
    std::string Bytes;
    bool Hangup = false;              // the line vanishes once the bytes before are out
};

class SimDevice {
public:
    explicit SimDevice(SimOptions options, SimTime now = SimClock::now());

    SimOptions& Options() { return FOptions; }
    const SimOptions& Options() const { return FOptions; }

    // Bytes from the host; the reaction is queued as output.
    void Receive(std::string_view bytes, SimTime now);
    // When the next output is due (none when nothing is pending).
    std::optional<SimTime> NextDue() const;
    // Output due at `now`, in order; stops at a hang-up, which it reports.
    std::string TakeDue(SimTime now, bool& hangup);

    // What the host wrote, byte by byte, and the command lines the device ran.
    const std::string& Received() const { return FReceived; }
    const std::vector<std::string>& Commands() const { return FCommands; }
    bool Streaming() const { return FStreaming; }
    int FramesSent() const { return FFrameIndex; }

    // Model state, for tests and the readings.
    unsigned Status() const { return FStatus; }
    double HotSide() const { return FT1; }
    double ColdSide() const { return FT2; }
    int Polarity() const { return FPolarity; }
    int StepCode() const { return FStepCode; }

private:
    void Queue(SimTime due, std::string bytes, bool hangup = false);
    void Execute(const std::string& line, SimTime now);
    void Reply(const std::string& word, const std::string& text, SimTime now, int extraDelayMs = 0);
    std::string SetLine(const std::string& word, const std::string& param, SimTime now);
    std::string Query(const std::string& word, SimTime now);
    std::string Readings(SimTime now);
    std::string Number(double value, int decimals, const std::string& field) const;
    std::string Blank() const;
    std::string Frame(int index) const;
    void StartStream(SimTime now);
    void StreamUntil(SimTime now);
    void UpdateModel(SimTime now);
    bool Hex() const { return FOptions.Version > 122; }
    char NoiseByte();

    SimOptions FOptions;
    std::deque<SimOutput> FOut;
    std::string FLine;                // command line being typed
    int FEchoed = 0;                  // characters of FLine echoed
    std::string FReceived;
    std::vector<std::string> FCommands;
    unsigned FNoiseSeed = 1;
    bool FHungUp = false;

    // Stream.
    bool FStreaming = false;
    SimTime FStreamStart;
    int FFrameIndex = 0;              // frames of the current stream sent (samples)

    // Tester state.
    unsigned FStatus = 0;
    double FHotSetPoint = 25.0;
    double FCurrent = 0, FZCurrent = 0;
    int FHeatLoad1 = 0, FHeatLoad2 = 0;
    int FStepCode = 0, FPolarity = 0;
    double FT1 = 25.0, FT2 = 25.0, FT3 = 24.0, FT4 = 24.5;
    SimTime FModelTime;
};

}  // namespace kwsim
