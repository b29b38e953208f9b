// Idle and connected: what the program costs while it polls the tester,
// against a bare exchange that does just the polls. Both talk to the same
// simulator (a child process, so its own work is not counted) in alternating
// blocks, so a busy moment of the shared machine weighs on both:
// - the program: the main window (off-screen) connected through its worker,
//   the main thread in the message loop taking the readings (live chart,
//   labels, panes);
// - the bare exchange: one thread that, per poll, flushes the port, writes
//   CR, reads up to ">", writes "g" and "a" each against its echo, writes CR
//   and reads the reply line, with the same reads (a poll and one read of up
//   to 512 bytes whenever nothing is left over), then sleeps 21 ms, as the
//   worker's loop does.
// Each block's share of a core is the process's processor time over the
// block's wall time, its first second left out; the main thread's own share
// is printed for both (in the bare block it only runs the idle message
// loop). Printed per pair and as min / median / max of the ratio program /
// bare (the goal is at most 1.3).
//
//   bench_serialidle [pairs [seconds per block]]     (defaults 5 and 10)
#include "BenchProcess.h"

#include "app/UnitMainV2.h"
#include "chart/engine/PlotEngine.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kComNumber = 9;
constexpr int kPollGapMs = 21;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The bare exchange on the device path.
class TBarePoller {
public:
    explicit TBarePoller(const std::string& path) {
        FFd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (FFd < 0) return;
        termios t;
        ::tcgetattr(FFd, &t);
        ::cfmakeraw(&t);
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        ::tcsetattr(FFd, TCSANOW, &t);
    }
    ~TBarePoller() {
        if (FFd >= 0) ::close(FFd);
    }
    bool Ok() const { return FFd >= 0; }

    // Polls until `stop`; the number of replies read.
    long Run(const std::atomic<bool>& stop) {
        long replies = 0;
        ::poll(nullptr, 0, kPollGapMs - 1);
        while (!stop.load(std::memory_order_relaxed)) {
            if (Poll()) ++replies;
            ::poll(nullptr, 0, kPollGapMs);
        }
        return replies;
    }

private:
    bool Poll() {
        ::tcflush(FFd, TCIOFLUSH);
        FLen = FPos = 0;
        if (!Write('\r') || !Await('>', 5000)) return false;
        for (char c : {'g', 'a'})
            if (!Write(c) || !Await(c, 1000)) return false;
        if (!Write('\r')) return false;
        char line[4096];
        int n = 0;
        for (;;) {
            char c;
            if (!Read(c, 3000)) return false;
            if (n < static_cast<int>(sizeof line)) line[n++] = c;
            if (c == '\r') return n > 1;
        }
    }
    bool Write(char c) { return ::write(FFd, &c, 1) == 1; }
    bool Await(char awaited, int limitMs) {
        char c;
        while (Read(c, limitMs))
            if (c == awaited) return true;
        return false;
    }
    bool Read(char& c, int limitMs) {
        if (FPos == FLen) {
            pollfd p{FFd, POLLIN, 0};
            if (::poll(&p, 1, limitMs) <= 0) return false;
            const ssize_t n = ::read(FFd, FBuffer, sizeof FBuffer);
            if (n <= 0) return false;
            FLen = static_cast<int>(n);
            FPos = 0;
        }
        c = FBuffer[FPos++];
        return true;
    }

    int FFd = -1;
    char FBuffer[512];
    int FLen = 0, FPos = 0;
};

struct TBlock {
    double CpuPercent;
    double PollsPerSecond;
    double MainPercent;      // of it, the main thread's
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs the main thread's message loop until `end`; a timer wakes it now and then.
void RunMessageLoop(TForm_Main_* form, Clock::time_point end) {
    SetTimer(form->Handle(), 1, 250, nullptr);
    while (Clock::now() < end) Application->HandleMessage();
    KillTimer(form->Handle(), 1);
}

double LastX(TForm_Main_* form) {
    return form->Series1->Count() > 0 ? form->Series1->XValues()->Last() : 0.0;
}

TBlock ProgramBlock(TForm_Main_* form, double seconds) {
    form->Connection().Connect(TConnectionSettings{kComNumber, 115200});
    RunMessageLoop(form, Clock::now() + std::chrono::seconds(1));
    const double x0 = LastX(form);
    const double cpu0 = CpuMs(), main0 = ThreadCpuMs();
    const auto t0 = Clock::now();
    RunMessageLoop(form, t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
    const double cpu1 = CpuMs(), main1 = ThreadCpuMs();
    const auto t1 = Clock::now();
    const double polls = LastX(form) - x0;
    form->Connection().Disconnect();
    while (form->Connection().Worker() || RegisteredDeviceWorker()) Application->HandleMessage();
    // The port closes once the worker's last call has returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double wall = Seconds(t1 - t0);
    return {(cpu1 - cpu0) / 10.0 / wall, polls / wall, (main1 - main0) / 10.0 / wall};
}

TBlock BareBlock(TForm_Main_* form, const std::string& path, double seconds) {
    TBarePoller poller(path);
    if (!poller.Ok()) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    std::atomic<bool> stop{false};
    std::atomic<long> replies{0};
    std::thread thread([&] { replies = poller.Run(stop); });
    RunMessageLoop(form, Clock::now() + std::chrono::seconds(1));
    const double cpu0 = CpuMs(), main0 = ThreadCpuMs();
    const auto t0 = Clock::now();
    RunMessageLoop(form, t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
    const double cpu1 = CpuMs(), main1 = ThreadCpuMs();
    const auto t1 = Clock::now();
    stop = true;
    thread.join();
    const double wall = Seconds(t1 - t0);
    // The replies of the first second are counted too; near enough for a rate.
    return {(cpu1 - cpu0) / 10.0 / wall, replies / (wall + 1.0), (main1 - main0) / 10.0 / wall};
}

pid_t StartSimulator(const std::string& link) {
    std::vector<std::string> args = {KW4170SIM, "--link", link};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, KW4170SIM, nullptr, nullptr, argv.data(), environ) != 0) return 0;
    struct stat st;
    for (int i = 0; i < 100 && ::lstat(link.c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10.0;

    char folder[] = "/tmp/kw-serialidle-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    ::setenv("KW4170_PORTS_DIR", folder, 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string link = std::string(folder) + "/COM" + std::to_string(kComNumber);
    const pid_t sim = StartSimulator(link);
    if (!sim) {
        std::fprintf(stderr, "cannot start the simulator %s\n", KW4170SIM);
        return 1;
    }

    InitApplication();
    Application->Initialize();
    TForm_Main_* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    Application->ProcessMessages();

    std::vector<double> ratios, programShares, bareShares;
    std::printf("%-6s %14s %10s %14s %10s %12s %12s %8s\n", "pair", "program %core", "its main", "bare %core",
                "its main", "program /s", "bare /s", "ratio");
    for (int i = 0; i < pairs; ++i) {
        // Which goes first alternates too.
        TBlock program, bare;
        if (i % 2 == 0) {
            program = ProgramBlock(form, seconds);
            bare = BareBlock(form, link, seconds);
        } else {
            bare = BareBlock(form, link, seconds);
            program = ProgramBlock(form, seconds);
        }
        const double ratio = program.CpuPercent / bare.CpuPercent;
        ratios.push_back(ratio);
        programShares.push_back(program.CpuPercent);
        bareShares.push_back(bare.CpuPercent);
        std::printf("%-6d %14.2f %10.2f %14.2f %10.2f %12.1f %12.1f %8.2f\n", i + 1, program.CpuPercent,
                    program.MainPercent, bare.CpuPercent, bare.MainPercent, program.PollsPerSecond,
                    bare.PollsPerSecond, ratio);
        std::fflush(stdout);
    }
    // The pairs' ratios, and the ratio of the medians of the shares, which
    // a busy moment of the machine in one block moves least.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    std::printf("ratio program / bare exchange: min %.2f, median %.2f, max %.2f; of the median shares %.2f\n",
                *std::min_element(ratios.begin(), ratios.end()), median(ratios),
                *std::max_element(ratios.begin(), ratios.end()), median(programShares) / median(bareShares));

    ::kill(sim, SIGTERM);
    ::waitpid(sim, nullptr, 0);
    ::unlink(link.c_str());
    ::rmdir(folder);
    return 0;
}
