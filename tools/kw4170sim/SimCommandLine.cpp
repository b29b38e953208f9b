// SimCommandLine: option parsing of the tester simulator.
#include "SimCommandLine.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace kwsim {

// Turns the program's arguments into a SimCommandLine and supplies the help text that describes
// them. ParseSimCommandLine builds two tables keyed by option name, one of setters that take a
// value and one of plain switches, whose entries point straight into the caller's SimOptions and
// SimFaults. It then walks the arguments once, from left to right, and stops at the first one it
// can't use. An option that isn't given keeps the value the caller's struct already had. The help
// text is written by hand, so a new option or a changed default needs an edit here as well as in
// the tables.
const char* SimUsage() {
    return "usage: kw4170sim [options]\n"
           "Opens a pseudo-terminal, prints its device path and behaves as a KW4170 tester on it.\n"
           "  --link PATH            also make PATH (e.g. ports/COM3) a link to the device\n"
           "  --exit-after MS        stop after MS milliseconds\n"
           "device:\n"
           "  --name NAME            device name in the \"id\" reply (KW4170)\n"
           "  --version N            firmware version; above 122 speaks hexadecimal (123)\n"
           "  --mask HEX             readings mask of \"di\" (FFFF)\n"
           "  --ua MV --tau S --ur MV  Z-meter transient: Ua (5), tau (2), Ur (20)\n"
           "  --resistance OHM       answer to \"zr\" (2.5)\n"
           "faults:\n"
           "  --no-prompt            never send \">\"\n"
           "  --prompt-on-empty-line send \">\" only for an empty line, never after a reply\n"
           "  --echo-limit N         echo only the first N characters of a line\n"
           "  --no-cr                reply lines without CR\n"
           "  --delay MS[:CMD]       replies (of CMD only) come MS late\n"
           "  --error CMD            set lines of CMD (or *) answer ERROR\n"
           "  --malformed FIELD      id, di, go, tn, sh, zc, zf, zd, zt, zr, ga:N, frame:N\n"
           "  --end-mark N           frame N of a stream is \"*U\"\n"
           "  --silence-after N      a stream goes silent after N frames\n"
           "  --nonpositive N        N frames with y <= 0 before the samples\n"
           "  --short-sensor K       temperature K (1..4) reads 234.0\n"
           "  --extra-blanks         two blanks between values\n"
           "  --split-frames         frames written in two pieces\n"
           "  --noise                noise bytes before the prompt and echoes\n"
           "  --frames-after-zt N    N frames still come after \"zt\"\n"
           "  --hangup-on CMD        the line vanishes when CMD arrives\n"
           "  --hangup-in-reply CMD  the line vanishes halfway through CMD's reply\n"
           "  --hangup-after-frames N  the line vanishes after N frames\n"
           "  --pad-replies N        N padding bytes in every reply line\n"
           "  --burst N              a stream starts with N frames at once\n"
           "  --stuck-polarity P     \"zd\" is taken but the polarity stays P (0 or 1)\n";
}

// Fields are written as the options are met, so after a false result `out` may hold the options
// that came before the bad one. `error` is set only on failure. An option given twice is simply
// applied twice, and the last value stays.
bool ParseSimCommandLine(const std::vector<std::string>& args, SimCommandLine& out, std::string& error) {
    SimOptions& o = out.Options;
    SimFaults& f = o.Faults;
    auto toInt = [](const std::string& s, int base, long& v) {
        char* end = nullptr;
        v = std::strtol(s.c_str(), &end, base);
        // The whole text must be a number: "12x" leaves `end` at the "x" and fails. The empty text
        // needs its own test, because there `end` already points at the closing zero.
        return !s.empty() && *end == 0;
    };
    auto toDouble = [](const std::string& s, double& v) {
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        return !s.empty() && *end == 0;
    };
    using Setter = std::function<bool(const std::string&)>;
    // The setter keeps a reference to the target field, so it must not outlive the caller's `out`;
    // the tables are local to this call and keep to that.
    auto intOption = [&](int& target, int base = 10) -> Setter {
        // The comma expression assigns only after toInt has succeeded and then yields true, so a
        // rejected text leaves the field alone.
        return [&target, base, toInt](const std::string& s) { long v; return toInt(s, base, v) && ((target = static_cast<int>(v)), true); };
    };
    auto doubleOption = [&](double& target) -> Setter {
        // Unlike the integer setter, this parses directly into the field, so a rejected text has
        // changed it by the time false comes back.
        return [&target, toDouble](const std::string& s) { return toDouble(s, target); };
    };
    auto textOption = [](std::string& target) -> Setter {
        return [&target](const std::string& s) { target = s; return true; };
    };
    std::map<std::string, Setter> valued = {
        {"--link", textOption(out.LinkPath)},
        {"--exit-after", intOption(out.ExitAfterMs)},
        {"--name", textOption(o.Name)},
        {"--version", intOption(o.Version)},
        {"--mask", [&](const std::string& s) { long v; return toInt(s, 16, v) && ((o.ReadingsMask = static_cast<unsigned>(v)), true); }},
        {"--ua", doubleOption(o.Ua)},
        {"--tau", doubleOption(o.Tau)},
        {"--ur", doubleOption(o.Ur)},
        {"--resistance", doubleOption(o.Resistance)},
        {"--echo-limit", intOption(f.EchoLimit)},
        {"--delay", [&](const std::string& s) {
             // "200:zr" splits into 200 and "zr". Without a colon, substr(0, npos) is the whole
             // text and the command becomes empty, which Reply takes as every command.
             size_t colon = s.find(':');
             long v;
             // The number is checked before either field is written, so the delay and its command
             // change together or not at all.
             if (!toInt(s.substr(0, colon), 10, v)) return false;
             f.ReplyDelayMs = static_cast<int>(v);
             f.ReplyDelayCommand = colon == std::string::npos ? "" : s.substr(colon + 1);
             return true;
         }},
        {"--error", textOption(f.ErrorCommand)},
        {"--malformed", textOption(f.MalformedField)},
        {"--end-mark", intOption(f.EndMarkFrame)},
        {"--silence-after", intOption(f.SilenceAfterFrames)},
        {"--nonpositive", intOption(f.NonPositiveFrames)},
        {"--short-sensor", intOption(f.ShortedSensor)},
        {"--frames-after-zt", intOption(f.FramesAfterZt)},
        {"--hangup-on", textOption(f.HangupCommand)},
        {"--hangup-in-reply", textOption(f.HangupInReply)},
        {"--hangup-after-frames", intOption(f.HangupAfterFrames)},
        {"--pad-replies", intOption(f.ReplyPadding)},
        {"--burst", intOption(f.BurstFrames)},
        {"--stuck-polarity", intOption(f.StuckPolarity)},
    };
    // Switches take no value. They are kept apart from the setters so that the loop knows whether
    // to consume the next argument.
    std::map<std::string, bool*> flags = {
        {"--no-prompt", &f.NoPrompt}, {"--no-cr", &f.NoReplyCr},       {"--extra-blanks", &f.ExtraBlanks},
        {"--split-frames", &f.SplitFrames}, {"--noise", &f.Noise},   {"--help", &out.Help},
        {"--prompt-on-empty-line", &f.PromptOnEmptyLineOnly},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (auto flag = flags.find(a); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        auto option = valued.find(a);
        if (option == valued.end()) {
            error = "unknown option " + a;
            return false;
        }
        // The next argument is handed over as it stands, even if it starts with "-", which lets
        // "--echo-limit -1" through. The bounds test must come first, as args[i + 1] doesn't exist
        // for the last argument.
        if (i + 1 >= args.size() || !option->second(args[i + 1])) {
            error = "option " + a + " needs a valid value";
            return false;
        }
        // Steps over the value just used; otherwise the loop would look it up as an option name.
        ++i;
    }
    return true;
}

}  // namespace kwsim
