// Tests of the tester simulator: its device model driven in-process on a
// virtual clock, its option parsing, and the program itself.
#include "SimCommandLine.h"
#include "SimDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <cmath>
#include <fstream>
#include <string>

namespace {

using kwsim::SimDevice;
using kwsim::SimOptions;
using kwsim::SimTime;
using namespace std::chrono_literals;

// A device on a virtual clock: the host types lines, the test reads what is due.
class Device {
public:
    // Starts the clock an hour past its zero point. The device is handed the same instant, so the
    // test and the device begin in step.
    explicit Device(SimOptions options = {}) : Now(SimTime{} + 1h), Dev(std::move(options), Now) {}

    // Returns what the device has due at Now, without waiting. The hangup flag is a fresh local on
    // each call, so it is merged into HungUp, which stays true once any call has reported a
    // hangup.
    std::string Take() {
        bool hangup = false;
        std::string out = Dev.TakeDue(Now, hangup);
        HungUp = HungUp || hangup;
        return out;
    }
    // A whole line as the host sends it, then what is due right after it.
    std::string Line(const std::string& text) {
        // The first CR clears the line and stops a running stream. What it gives, and then the
        // echo of the text, is taken and dropped, so the result holds only what is due once the
        // last CR is in.
        Dev.Receive("\r", Now);
        Take();
        Dev.Receive(text, Now);
        Take();
        Dev.Receive("\r", Now);
        return Take();
    }
    // Moves only the test's clock. The device learns of the new time at the next Receive or Take.
    void Advance(std::chrono::milliseconds ms) { Now += ms; }

    // Declared before Dev because members are initialised in this order and Dev's constructor
    // reads Now.
    SimTime Now;
    SimDevice Dev;
    bool HungUp = false;
};

TEST(SimDevice, PromptEchoAndReplies) {
    Device d;
    d.Dev.Receive("\r", d.Now);
    EXPECT_EQ(d.Take(), ">");
    d.Dev.Receive("id", d.Now);
    EXPECT_EQ(d.Take(), "id");
    d.Dev.Receive("\r", d.Now);
    EXPECT_EQ(d.Take(), "\nKW4170-123\r>");
    // The bare CR at the start earned a prompt but is not recorded as a command.
    EXPECT_EQ(d.Dev.Commands(), std::vector<std::string>{"id"});
}

TEST(SimDevice, DialectsOfGoAndDi) {
    struct Case { int version; const char* set; const char* status; const char* mask; };
    const Case cases[] = {
        {123, "go 22", "\n22\r>", "\nFFFF\r>"},
        {122, "go 34", "\n34\r>", "\n65535\r>"},
    };
    // Version 123 speaks hexadecimal and 122 decimal: "go 22" is 2 * 16 + 2 = 34, the same status
    // as "go 34", and the mask FFFF is 65535.
    for (const Case& c : cases) {
        SimOptions o;
        o.Version = c.version;
        Device d(o);
        EXPECT_EQ(d.Line(c.set), "\nOK\r>");
        EXPECT_EQ(d.Dev.Status(), 34u);
        EXPECT_EQ(d.Line("go"), c.status);
        EXPECT_EQ(d.Line("di"), c.mask);
    }
}

TEST(SimDevice, ReadingsFollowCurrentAndHeatLoad) {
    SimOptions o;
    o.ReadingsMask = 0x00C3;   // T1, T2, I, U
    Device d(o);
    EXPECT_EQ(d.Line("ga"), "\n{ 25.00 25.00 0.0 0.00000 }\r>");
    d.Line("cn 2000");
    d.Advance(30s);
    // Sent to hand the device the new time before its temperatures are read directly; the reply
    // itself is not needed.
    d.Line("ga");
    double cooled = d.Dev.HotSide() - d.Dev.ColdSide();
    EXPECT_GT(cooled, 20.0);             // the current pumps heat off the cold side
    d.Line("sh 1000,500");
    d.Advance(30s);
    d.Line("ga");
    double loaded = d.Dev.HotSide() - d.Dev.ColdSide();
    EXPECT_LT(loaded, cooled - 10.0);    // a heat load eats into the difference
    // The loads are set with a comma between them but read back with a blank.
    EXPECT_EQ(d.Line("sh"), "\n1000 500\r>");
}

TEST(SimDevice, StuckPolarityTakesZdButKeepsItsPolarity) {
    SimOptions o;
    o.Faults.StuckPolarity = 0;
    Device d(o);
    EXPECT_EQ(d.Line("zd 1"), "\nOK\r>");
    EXPECT_EQ(d.Line("zd"), "\n0\r>");
    d.Line("zg");
    d.Advance(20ms);
    // The frame is the one an unfaulted device sends after 20 ms, the step when no "zf" was given:
    // 5 * (1 - exp(-0.020 / 2)) = 0.049751, and 20 more in the field before it.
    EXPECT_EQ(d.Take(), "{ 1 0 20.049751 0.049751 }\r\n");
}

TEST(SimDevice, StreamFramesFollowTheTransientAtTheStep) {
    SimOptions o;
    Device d(o);
    d.Line("zf 1");                      // 40 ms
    // Starting a stream gives neither an answer nor a prompt; the first frame comes one whole step
    // later.
    EXPECT_EQ(d.Line("zg"), "");
    d.Advance(39ms);
    EXPECT_EQ(d.Take(), "");
    d.Advance(1ms);
    EXPECT_EQ(d.Take(), "{ 1 0 20.099007 0.099007 }\r\n");
    d.Advance(80ms);
    // 80 ms spans two steps, so one Take returns both frames, those of 80 ms and 120 ms.
    EXPECT_EQ(d.Take(), "{ 2 0 20.196053 0.196053 }\r\n{ 3 0 20.291177 0.291177 }\r\n");
    // The arguments 2 and 1 give the third frame at the 40 ms step: 3 * 40 ms = 120 ms, and 5 * (1
    // - exp(-0.06)) = 0.291177, as in the text above.
    EXPECT_NEAR(kwsim::SimSeebeck(o, 2, 1), 5.0 * (1 - std::exp(-0.120 / 2.0)), 1e-12);
    // The CR that starts "zt" stops the stream; the answer holds two temperatures.
    EXPECT_EQ(d.Line("zt"), "\n[ 25.00 25.00 ]\r>");
    EXPECT_FALSE(d.Dev.Streaming());
    d.Advance(1s);
    EXPECT_EQ(d.Take(), "");
}

TEST(SimDevice, FaultSwitches) {
    struct Case {
        const char* name;
        std::function<void(kwsim::SimFaults&)> set;
        const char* line;
        const char* reply;
    };
    // The field in "ga:1" counts from zero and the shorted sensor from one, so both spoil the
    // second reading. The delayed case expects nothing because Line never moves the clock.
    const Case cases[] = {
        {"error", [](kwsim::SimFaults& f) { f.ErrorCommand = "cn"; }, "cn 5", "\nERROR\r>"},
        {"no cr", [](kwsim::SimFaults& f) { f.NoReplyCr = true; }, "tn", "\n25.0>"},
        {"malformed tn", [](kwsim::SimFaults& f) { f.MalformedField = "tn"; }, "tn", "\n1x5\r>"},
        {"malformed ga", [](kwsim::SimFaults& f) { f.MalformedField = "ga:1"; }, "ga", "\n{ 25.00 1x5 }\r>"},
        {"shorted sensor", [](kwsim::SimFaults& f) { f.ShortedSensor = 2; }, "ga", "\n{ 25.00 234.00 }\r>"},
        {"extra blanks", [](kwsim::SimFaults& f) { f.ExtraBlanks = true; }, "zr", "\n[  2.500  ]\r>"},
        {"malformed version", [](kwsim::SimFaults& f) { f.MalformedField = "id"; }, "id", "\nKW4170-1x3\r>"},
        {"delayed", [](kwsim::SimFaults& f) { f.ReplyDelayMs = 100; }, "tn", ""},
    };
    for (const Case& c : cases) {
        SimOptions o;
        // Two readings keep the "ga" replies short. With no resistance delay the "zr" answer is
        // due at once, within Line.
        o.ReadingsMask = 0x0003;
        o.ResistanceDelayMs = 0;
        // The fault goes in before the device is built, since the device gets its own copy of the
        // options.
        c.set(o.Faults);
        Device d(o);
        EXPECT_EQ(d.Line(c.line), c.reply) << c.name;
    }
    // The delayed reply, once due.
    SimOptions o;
    o.Faults.ReplyDelayMs = 100;
    Device d(o);
    d.Line("tn");
    // One millisecond short of the delay even the leading line feed is held back; at exactly 100
    // ms the whole reply is due.
    d.Advance(99ms);
    EXPECT_EQ(d.Take(), "");
    d.Advance(1ms);
    EXPECT_EQ(d.Take(), "\n25.0\r>");
}

TEST(SimDevice, StreamFaults) {
    SimOptions o;
    o.Faults.NonPositiveFrames = 2;
    o.Faults.EndMarkFrame = 2;
    o.Faults.SplitFrames = true;
    Device d(o);
    // The two extra frames come at once, both numbered 0, so the regular frames still start at 1
    // after a full step.
    EXPECT_EQ(d.Line("zg"), "{ 0 0 20.000000 0.000000 }\r\n{ 0 0 20.000000 -0.012500 }\r\n");
    d.Advance(20ms);
    std::string first = d.Take();
    EXPECT_EQ(first.find('}'), std::string::npos);   // only the first piece so far
    // The rest of a split frame is due within 3 ms, and the two pieces joined give the ordinary
    // frame.
    d.Advance(3ms);
    EXPECT_EQ(first + d.Take(), "{ 1 0 20.049751 0.049751 }\r\n");
    // The clock ends 76 ms after "zg", well past the second frame's step at 40 ms, so the end mark
    // has arrived complete.
    d.Advance(50ms);
    d.Advance(3ms);
    std::string more = d.Take();
    EXPECT_NE(more.find("{ *U }"), std::string::npos);

    SimOptions s;
    s.Faults.SilenceAfterFrames = 1;
    s.Faults.FramesAfterZt = 2;
    Device silent(s);
    silent.Line("zg");
    // A second is 50 steps, yet a single frame comes. The device still counts as streaming,
    // because silence does not end a stream.
    silent.Advance(1s);
    EXPECT_EQ(silent.Take(), "{ 1 0 20.049751 0.049751 }\r\n");
    EXPECT_TRUE(silent.Dev.Streaming());
    // Late frames come ahead of the "zt" answer.
    EXPECT_EQ(silent.Line("zt").substr(0, 2), "{ ");

    SimOptions h;
    h.Faults.HangupAfterFrames = 1;
    Device gone(h);
    gone.Line("zg");
    gone.Advance(1s);
    EXPECT_EQ(gone.Take(), "{ 1 0 20.049751 0.049751 }\r\n");
    // Checked after Take, which is what picks up the hangup; the frame sent before it is still
    // delivered.
    EXPECT_TRUE(gone.HungUp);
}

TEST(SimDevice, NoPromptNoEchoAndNoise) {
    SimOptions o;
    o.Faults.NoPrompt = true;
    o.Faults.EchoLimit = 1;
    Device d(o);
    // The CR uses up none of the echo limit, so "z" is still echoed. Received() keeps the raw
    // bytes, echoed or not.
    d.Dev.Receive("\rzg", d.Now);
    EXPECT_EQ(d.Take(), "z");
    EXPECT_EQ(d.Dev.Received(), "\rzg");

    SimOptions n;
    n.Faults.Noise = true;
    Device noisy(n);
    noisy.Dev.Receive("\rid", noisy.Now);
    std::string out = noisy.Take();
    EXPECT_GT(out.size(), 3u);
    EXPECT_EQ(out.find('>'), 3u);                  // three noise bytes, then the prompt
    EXPECT_EQ(out.back(), 'd');
    // The noise must not pass for a prompt, a line end or the echo of "id", or a host could take
    // it for an answer.
    for (char c : out.substr(0, 3)) EXPECT_TRUE(c != '>' && c != '\r' && c != 'i' && c != 'd');
}

// A tester that prompts only for an empty line: a reply ends without ">",
// and the CR that completes a line cut short by a lost echo gets none.
TEST(SimDevice, PromptOnEmptyLineOnly) {
    SimOptions o;
    o.Faults.PromptOnEmptyLineOnly = true;
    o.Faults.EchoLimit = 3;
    Device d(o);
    d.Dev.Receive("\r", d.Now);
    EXPECT_EQ(d.Take(), ">");
    d.Dev.Receive("go 3", d.Now);
    EXPECT_EQ(d.Take(), "go ");
    d.Dev.Receive("\r", d.Now);
    const std::string reply = d.Take();
    EXPECT_EQ(reply.find('>'), std::string::npos) << reply;
    // The "3" was taken in although its echo was lost, so the command is complete.
    EXPECT_EQ(d.Dev.Commands().back(), "go 3");
}

TEST(SimCommandLine, ParsesEveryOption) {
    kwsim::SimCommandLine cmd;
    std::string error;
    // "4000:zr" is split into a delay and the command it applies to, while "frame:3" is kept
    // whole. The mask is read as hexadecimal.
    ASSERT_TRUE(kwsim::ParseSimCommandLine(
        {"--name", "KW4171", "--version", "122", "--mask", "1F", "--ua", "4.5", "--delay", "4000:zr",
         "--malformed", "frame:3", "--no-prompt", "--split-frames", "--hangup-on", "ga", "--link", "p/COM3", "--stuck-polarity", "0",
         "--prompt-on-empty-line"},
        cmd, error))
        << error;
    const SimOptions& o = cmd.Options;
    EXPECT_EQ(o.Name, "KW4171");
    EXPECT_EQ(o.Version, 122);
    EXPECT_EQ(o.ReadingsMask, 0x1Fu);
    EXPECT_DOUBLE_EQ(o.Ua, 4.5);
    EXPECT_EQ(o.Faults.ReplyDelayMs, 4000);
    EXPECT_EQ(o.Faults.ReplyDelayCommand, "zr");
    EXPECT_EQ(o.Faults.MalformedField, "frame:3");
    EXPECT_TRUE(o.Faults.NoPrompt);
    EXPECT_TRUE(o.Faults.SplitFrames);
    EXPECT_TRUE(o.Faults.PromptOnEmptyLineOnly);
    EXPECT_EQ(o.Faults.HangupCommand, "ga");
    EXPECT_EQ(cmd.LinkPath, "p/COM3");
    EXPECT_EQ(o.Faults.StuckPolarity, 0);

    // An unknown option, a missing value and a value that is no number. The first list spells out
    // its type so that the type of the whole can be deduced.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--bogus"}, {"--version"}, {"--version", "x"}}) {
        kwsim::SimCommandLine c;
        EXPECT_FALSE(kwsim::ParseSimCommandLine(bad, c, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

#ifdef KW4170SIM_PATH
TEST(SimProgram, PrintsItsDevicePathAndLinksIt) {
    namespace fs = std::filesystem;
    // The clock's count in the name makes a clash with another run's folder unlikely.
    fs::path dir = fs::temp_directory_path() /
                   ("kw4170sim-test-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    fs::path out = dir / "out.txt";
    // The program ends by itself after the given time, which lets std::system return. The quotes
    // keep paths with blanks whole.
    std::string command = std::string("\"") + KW4170SIM_PATH + "\" --exit-after 1500 --link \"" +
                          (dir / "COM5").string() + "\" > \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string path;
    std::getline(in, path);
    EXPECT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    // The program has ended by now and its link is still there. Both checks look at the link
    // itself, so they do not need the device it points to.
    EXPECT_TRUE(fs::is_symlink(dir / "COM5"));
    EXPECT_EQ(fs::read_symlink(dir / "COM5").string(), path);

    EXPECT_NE(std::system((std::string("\"") + KW4170SIM_PATH + "\" --bogus 2>/dev/null").c_str()), 0);
    fs::remove_all(dir);
}
#endif

}  // namespace
