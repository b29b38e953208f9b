// SimDevice: the tester's line behaviour (prompt, echo, replies, sample
// stream), a small thermal model behind its readings, and the fault switches.
#include "SimDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kwsim {

namespace {

// Plays the tester on a queue of timed output, with the time passed in by the caller. Receive
// echoes and collects characters, and on a CR hands the line to Execute, which changes or reads
// the state and queues an answer through Reply. The "zg" command starts a stream instead, whose
// frames are made lazily by StreamUntil when time has moved on. TakeDue drains what is due, and
// NextDue tells the caller when to come back. The thermal model is also lazy: UpdateModel must run
// before temperatures are read or settings changed. The fault switches are consulted at each of
// these stages.
constexpr double kAmbient = 25.0;
constexpr double kThermalTau = 3.0;      // s, how fast the module's sides follow
// Must stay below the shortest frame step of 20 ms, so that the second piece is due before the
// next frame.
constexpr int kSplitPauseMs = 3;         // between the two pieces of a split frame

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// The format must take its precision through "*", which is why `decimals` is passed before
// `value`: "%.*f" with 2 and 25.0 gives "25.00".
std::string Printf(const char* format, double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, decimals, value);
    return buffer;
}

// `minDigits` counts only in hexadecimal, where 10 with two digits gives "0A"; decimal output
// ignores it.
std::string FormatInt(long long value, bool hex, int minDigits = 1) {
    char buffer[32];
    if (hex)
        std::snprintf(buffer, sizeof buffer, "%0*llX", minDigits, value);
    else
        std::snprintf(buffer, sizeof buffer, "%lld", value);
    return buffer;
}

// Text that is empty or not a number all the way through counts as 0, so a bad parameter raises no
// error. "1F" is 31 in hexadecimal and 0 in decimal.
double ToNumber(const std::string& s, bool hex) {
    std::string t = Trim(s);
    if (t.empty()) return 0;
    char* end = nullptr;
    double v = hex ? static_cast<double>(std::strtol(t.c_str(), &end, 16)) : std::strtod(t.c_str(), &end);
    return end && *end == 0 ? v : 0;
}

}  // namespace

// Index 0 at step code 0 lies at 0.020 s, and index 4 at step code 1 at 5 * 2 * 0.020 = 0.2 s.
// StreamUntil sends frames at the same spacing, so the two must change together.
double SimSampleTime(int index, int stepCode) {
    return (index + 1) * (stepCode + 1) * 0.020;
}

double SimSeebeck(const SimOptions& options, int index, int stepCode) {
    return options.Ua * (1.0 - std::exp(-SimSampleTime(index, stepCode) / options.Tau));
}

SimDevice::SimDevice(SimOptions options, SimTime now) : FOptions(std::move(options)), FModelTime(now) {}

void SimDevice::Queue(SimTime due, std::string bytes, bool hangup) {
    // Due times in the queue never decrease, and TakeDue and NextDue rely on this by looking only
    // at the front. A reply due in 200 ms therefore also holds back an echo queued after it.
    if (!FOut.empty() && due < FOut.back().Due) due = FOut.back().Due;   // keep the order of the line
    FOut.push_back({due, std::move(bytes), hangup});
}

char SimDevice::NoiseByte() {
    static const char kNoise[] = {'#', '~', '%', '\x07', '\x01'};
    // A linear congruential generator with a fixed start value, so each run gives the same noise.
    // The unsigned seed may wrap, and the upper bits are used because the low ones repeat quickly.
    FNoiseSeed = FNoiseSeed * 1103515245u + 12345u;
    return kNoise[(FNoiseSeed >> 16) % sizeof kNoise];
}

std::string SimDevice::Blank() const { return FOptions.Faults.ExtraBlanks ? "  " : " "; }

std::string SimDevice::Number(double value, int decimals, const std::string& field) const {
    // The test for an empty field is needed because MalformedField is empty by default; without
    // it, values passed with no field name would all come out malformed.
    if (!field.empty() && FOptions.Faults.MalformedField == field) return "1x5";
    return Printf("%.*f", value, decimals);
}

void SimDevice::Receive(std::string_view bytes, SimTime now) {
    for (char c : bytes) {
        if (FHungUp) return;
        FReceived += c;
        if (FStreaming) {
            // The device stops a stream on the CR that starts the next line.
            if (c != '\r') continue;
            // Frames due up to this moment must be queued while FStreaming is still true, as
            // StreamUntil does nothing afterwards. The same CR then goes on to end an empty line,
            // since characters received during the stream were not put into FLine.
            StreamUntil(now);
            FStreaming = false;
        }
        if (c == '\n') continue;
        if (c == '\r') {
            std::string line = FLine;
            FLine.clear();
            FEchoed = 0;
            if (Trim(line).empty()) {
                if (FOptions.Faults.NoPrompt) continue;
                std::string prompt;
                if (FOptions.Faults.Noise) prompt += {NoiseByte(), NoiseByte(), NoiseByte()};
                Queue(now, prompt + ">");
            } else {
                Execute(line, now);
            }
            continue;
        }
        FLine += c;
        // A negative limit means no limit. With a limit of 1, "ga" echoes just the "g"; noise
        // bytes aren't counted.
        if (FOptions.Faults.EchoLimit < 0 || FEchoed < FOptions.Faults.EchoLimit) {
            std::string echo;
            if (FOptions.Faults.Noise) echo += NoiseByte();
            Queue(now, echo + c);
            ++FEchoed;
        }
    }
}

// Covers both queued output and the next frame, which isn't in the queue until StreamUntil makes
// it. The silence test and the time of the frame must match StreamUntil, or the caller would wake
// for nothing or too late.
std::optional<SimTime> SimDevice::NextDue() const {
    std::optional<SimTime> due;
    if (!FOut.empty()) due = FOut.front().Due;
    if (FStreaming && !FHungUp) {
        const SimFaults& f = FOptions.Faults;
        bool silent = f.SilenceAfterFrames >= 0 && FFrameIndex >= f.SilenceAfterFrames;
        if (!silent) {
            auto step = std::chrono::milliseconds(20 * (FStepCode + 1));
            SimTime next = FStreamStart + step * (FFrameIndex + 1);
            if (!due || next < *due) due = next;
        }
    }
    return due;
}

std::string SimDevice::TakeDue(SimTime now, bool& hangup) {
    hangup = false;
    StreamUntil(now);
    std::string bytes;
    while (!FOut.empty() && FOut.front().Due <= now) {
        SimOutput out = std::move(FOut.front());
        FOut.pop_front();
        // Muted output is still removed from the queue, hang-ups included, so the line stays open
        // and NextDue moves on.
        if (FOptions.Faults.Mute) continue;
        bytes += out.Bytes;
        // The bytes collected so far are still returned. Whatever was queued behind the hang-up is
        // dropped, and FHungUp makes Receive ignore further input.
        if (out.Hangup) {
            hangup = true;
            FHungUp = true;
            FOut.clear();
            break;
        }
    }
    return bytes;
}

void SimDevice::Reply(const std::string& word, const std::string& text, SimTime now, int extraDelayMs) {
    const SimFaults& f = FOptions.Faults;
    int delay = extraDelayMs;
    if (f.ReplyDelayMs > 0 && (f.ReplyDelayCommand.empty() || f.ReplyDelayCommand == word)) delay += f.ReplyDelayMs;
    // "OK" normally goes out as LF, "OK", CR, ">". A negative padding is raised to 0, because it
    // would turn into a huge length for the string.
    std::string line = "\n" + text + std::string(std::max(0, f.ReplyPadding), '.') + (f.NoReplyCr ? "" : "\r");
    if (!f.NoPrompt && !f.PromptOnEmptyLineOnly) line += ">";
    // Half is taken of the complete line, LF, CR and prompt included: the five characters around
    // "OK" are cut to LF and "O". The hang-up has the same due time and follows because it is
    // queued second.
    if (!f.HangupInReply.empty() && f.HangupInReply == word) {
        Queue(now + std::chrono::milliseconds(delay), line.substr(0, line.size() / 2));
        Queue(now + std::chrono::milliseconds(delay), "", true);
        return;
    }
    Queue(now + std::chrono::milliseconds(delay), line);
}

void SimDevice::Execute(const std::string& rawLine, SimTime now) {
    std::string line = rawLine;
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    FCommands.push_back(line);
    size_t blank = line.find(' ');
    std::string word = line.substr(0, blank);
    // The blank alone makes it a set line, even with nothing behind it: "tn" asks for the value,
    // while "tn " sets it to 0.
    bool isSet = blank != std::string::npos;
    std::string param = isSet ? line.substr(blank + 1) : std::string();
    const SimFaults& f = FOptions.Faults;

    if (!f.HangupCommand.empty() && f.HangupCommand == word) {
        Queue(now, "", true);
        return;
    }
    if (word == "id") {
        std::string version = f.MalformedField == "id" ? "1x3" : FormatInt(FOptions.Version % 1000, false, 3);
        // FormatInt doesn't pad decimal numbers, so version 7 is brought to "007" here.
        if (version.size() < 3) version.insert(0, 3 - version.size(), '0');
        Reply(word, FOptions.Name + "-" + version, now);
    } else if (word == "di") {
        std::string mask = f.MalformedField == "di" ? "1x3" : FormatInt(FOptions.ReadingsMask, Hex());
        Reply(word, mask, now);
    } else if (word == "ga") {
        Reply(word, Readings(now), now);
    } else if (word == "zg") {
        StartStream(now);
    } else if (word == "zt") {
        // A late stream: frames still leave the device after the "zt" line.
        for (int i = 0; i < f.FramesAfterZt; ++i) Queue(now, Frame(FFrameIndex++));
        UpdateModel(now);
        Reply(word, "[" + Blank() + Number(FT1, 2, "zt") + Blank() + Number(FT2, 2, "") + Blank() + "]", now);
    } else if (word == "zr") {
        Reply(word, "[" + Blank() + Number(FOptions.Resistance, 3, "zr") + Blank() + "]", now,
              FOptions.ResistanceDelayMs);
    } else if (word == "zs") {
        FStreaming = false;
        Reply(word, "OK", now);
    } else if (word == "go" || word == "sh" || word == "tn" || word == "cn" || word == "zc" || word == "zf" ||
               word == "zd") {
        // SetLine answers "OK" to a word it doesn't know, so this list of words is what keeps
        // unknown commands at "ERROR".
        Reply(word, isSet ? SetLine(word, param, now) : Query(word, now), now);
    } else {
        Reply(word, "ERROR", now);
    }
}

std::string SimDevice::SetLine(const std::string& word, const std::string& param, SimTime now) {
    const SimFaults& f = FOptions.Faults;
    if (f.ErrorCommand == "*" || f.ErrorCommand == word) return "ERROR";
    // Brings the model up to now under the old settings. Without this step, the new current or set
    // point would be applied to the time before it was sent.
    UpdateModel(now);
    if (word == "go") {
        // The number is read in the device's dialect, so "go 22" means 34 above version 122 and 22
        // otherwise. The mask keeps seven bits, and a blank parameter leaves the status as it was.
        if (!Trim(param).empty()) FStatus = static_cast<unsigned>(ToNumber(param, Hex())) & 0x7F;
    } else if (word == "sh") {
        std::string p = Trim(param);
        size_t sep = p.find_first_of(", ");
        if (sep == std::string::npos) {
            FHeatLoad1 = static_cast<int>(ToNumber(p, false));
        } else {
            std::string first = Trim(p.substr(0, sep));
            // ",7" has nothing before the separator and changes only the second load, while "5"
            // alone changes only the first.
            if (!first.empty()) FHeatLoad1 = static_cast<int>(ToNumber(first, false));
            FHeatLoad2 = static_cast<int>(ToNumber(p.substr(sep + 1), false));
        }
    } else if (word == "tn") {
        FHotSetPoint = ToNumber(param, false);
    } else if (word == "cn") {
        FCurrent = ToNumber(param, false);
    } else if (word == "zc") {
        FZCurrent = ToNumber(param, false);
    } else if (word == "zf") {
        // A negative code is raised to 0, which keeps the frame step at 20 ms or more. At -1 the
        // step would be zero and StreamUntil would never get past `now`.
        FStepCode = std::max(0, static_cast<int>(ToNumber(param, false)));
    } else if (word == "zd") {
        FPolarity = static_cast<int>(ToNumber(param, false)) != 0 ? 1 : 0;
        if (f.StuckPolarity == 0 || f.StuckPolarity == 1) FPolarity = f.StuckPolarity;
    }
    return "OK";
}

std::string SimDevice::Query(const std::string& word, SimTime now) {
    const SimFaults& f = FOptions.Faults;
    bool bad = f.MalformedField == word;
    // Hexadecimal status has at least two digits, so 10 is "0A" there and "10" in decimal.
    if (word == "go") return bad ? "1x3" : FormatInt(FStatus, Hex(), Hex() ? 2 : 1);
    if (word == "sh")
        return bad ? "1x3 0" : FormatInt(FHeatLoad1, false) + Blank() + FormatInt(FHeatLoad2, false);
    if (word == "tn") return Number(FHotSetPoint, 1, "tn");
    if (word == "cn") return Number(FCurrent, 1, "cn");
    if (word == "zc") return bad ? "1x3" : FormatInt(static_cast<long long>(FZCurrent), false);
    if (word == "zf") return bad ? "1x3" : FormatInt(FStepCode, false);
    if (word == "zd") return bad ? "1x3" : FormatInt(FPolarity, false);
    return "ERROR";
}

void SimDevice::UpdateModel(SimTime now) {
    double dt = std::chrono::duration<double>(now - FModelTime).count();
    // A second call for the same moment, or one for an earlier time, changes nothing and doesn't
    // move the model's clock back.
    if (dt <= 0) return;
    FModelTime = now;
    // The share of the remaining distance covered in dt: about 63 % after 3 s. It stays at or
    // below 1, so a long gap between calls can't overshoot the target.
    double k = 1.0 - std::exp(-dt / kThermalTau);
    double q = FHeatLoad1 + FHeatLoad2;                 // mW into the cold side
    double hotTarget = (FStatus & 2) ? FHotSetPoint : kAmbient + 0.002 * FCurrent;
    // Peltier cooling grows with the current, Joule heat with its square,
    // a heat load eats into the difference.
    double dT = std::max(-20.0, 0.03 * FCurrent - 0.0000075 * FCurrent * FCurrent - 0.01 * q);
    FT1 += (hotTarget - FT1) * k;
    // Uses the FT1 just updated above. With the current at 1000, no load and the status bit 2
    // clear, dT is 30 - 7.5 = 22.5 and the hot side heads for 27.0, so this side settles at 4.5.
    FT2 += ((FT1 - dT) - FT2) * k;
    FT3 = kAmbient - 1.0 + 0.1 * std::sin(std::chrono::duration<double>(now.time_since_epoch()).count());
    FT4 = kAmbient - 0.5;
}

std::string SimDevice::Readings(SimTime now) {
    UpdateModel(now);
    const SimFaults& f = FOptions.Faults;
    double t[4] = {FT1, FT2, FT3, FT4};
    // Only the copy is changed, so the voltage and the stable flag below still follow the model's
    // real temperatures.
    if (f.ShortedSensor >= 1 && f.ShortedSensor <= 4) t[f.ShortedSensor - 1] = 234.0;
    double uMilliVolt = FOptions.Resistance * FCurrent + 50.0 * (FT1 - FT2);
    bool stable = (FStatus & 2) && std::fabs(FT1 - FHotSetPoint) < 0.5;
    std::vector<std::string> values;
    int present = 0;
    for (int bit = 0; bit <= 14; ++bit) {
        if (!(FOptions.ReadingsMask & (1u << bit))) continue;
        // The field number counts the values present, not the mask bits: with mask 11 hexadecimal,
        // bit 4 is the second value and is called "ga:1".
        std::string field = "ga:" + std::to_string(present++);
        std::string v;
        switch (bit) {
        case 0: case 1: case 2: case 3: v = Number(t[bit], 2, field); break;
        case 4: v = Number(FHeatLoad1, 1, field); break;
        case 5: v = Number(FHeatLoad2, 1, field); break;
        case 6: v = Number(FCurrent, 1, field); break;
        case 7: v = Number(uMilliVolt / 1000.0, 5, field); break;      // volts on the line
        case 8: v = Number(0.5, 2, field); break;
        case 9: v = Number((FStatus & 32) ? 1.0 : 0.0, 1, field); break;
        case 10: v = Number(10000.0 * std::exp(-0.04 * (FT1 - 25.0)), 1, field); break;
        case 11: v = f.MalformedField == field ? "xyz" : FormatInt(FStatus, true); break;
        case 12: v = f.MalformedField == field ? "xyz" : FormatInt(stable ? 0x80 : 0, true); break;
        case 13: v = Number(FHeatLoad1 / 10.0, 1, field); break;
        case 14: v = Number(FHeatLoad2 / 10.0, 1, field); break;
        }
        values.push_back(v);
    }
    std::string text = "{" + Blank();
    for (const std::string& v : values) text += v + Blank();
    return text + "}";
}

void SimDevice::StartStream(SimTime now) {
    FStreaming = true;
    FStreamStart = now;
    FFrameIndex = 0;
    // A burst: the first frames at once, the stream going on at its pace after them.
    if (int burst = FOptions.Faults.BurstFrames; burst > 0) {
        std::string frames;
        for (; FFrameIndex < burst; ++FFrameIndex) frames += Frame(FFrameIndex);
        Queue(now, std::move(frames));
        // Moves the start back so that the next frame comes one step from now. For a burst of 3 at
        // step code 0 the start is 60 ms ago, and frame index 3 is due 80 ms after it, in 20 ms.
        FStreamStart = now - std::chrono::milliseconds(20 * (FStepCode + 1)) * burst;
    }
    // Frames with no Seebeck voltage yet, ahead of the samples.
    for (int i = 0; i < FOptions.Faults.NonPositiveFrames; ++i) {
        // These frames carry the number 0 and don't advance FFrameIndex, so the samples keep their
        // own numbering and times.
        std::string y = (i % 2) ? "-0.012500" : "0.000000";
        Queue(now, "{" + Blank() + "0" + Blank() + std::to_string(FPolarity) + Blank() +
                       Number(FOptions.Ur, 6, "") + Blank() + y + Blank() + "}\r\n");
    }
}

// Index 0 at step code 0 with the default options gives "{ 1 0 20.049751 0.049751 }": the number
// from 1, the polarity, the total voltage and its Seebeck part. The caller advances FFrameIndex.
std::string SimDevice::Frame(int index) const {
    const SimFaults& f = FOptions.Faults;
    if (index == f.EndMarkFrame) return "{" + Blank() + "*U" + Blank() + "}\r\n";
    double y = SimSeebeck(FOptions, index, FStepCode);
    std::string field = "frame:" + std::to_string(index);
    return "{" + Blank() + std::to_string(index + 1) + Blank() + std::to_string(FPolarity) + Blank() +
           Number(y + FOptions.Ur, 6, field) + Blank() + Number(y, 6, "") + Blank() + "}\r\n";
}

void SimDevice::StreamUntil(SimTime now) {
    const SimFaults& f = FOptions.Faults;
    auto step = std::chrono::milliseconds(20 * (FStepCode + 1));
    while (FStreaming && !FHungUp) {
        // The stream still counts as running here, so Receive goes on discarding characters until
        // a CR arrives.
        if (f.SilenceAfterFrames >= 0 && FFrameIndex >= f.SilenceAfterFrames) return;
        // Each frame gets its own due time rather than `now`, so a late call catches up on several
        // frames without stretching the pace.
        SimTime due = FStreamStart + step * (FFrameIndex + 1);
        if (due > now) return;
        std::string frame = Frame(FFrameIndex++);
        if (f.SplitFrames) {
            size_t half = frame.size() / 2;
            Queue(due, frame.substr(0, half));
            Queue(due + std::chrono::milliseconds(kSplitPauseMs), frame.substr(half));
        } else {
            Queue(due, frame);
        }
        // FFrameIndex has already been advanced and is now the number of frames made, so a limit
        // of 3 acts after indices 0, 1 and 2.
        if (f.HangupAfterFrames >= 0 && FFrameIndex >= f.HangupAfterFrames) {
            // Queue puts this behind the frame, and also behind the later second piece of a split
            // one.
            Queue(due, "", true);
            return;
        }
    }
}

}  // namespace kwsim
