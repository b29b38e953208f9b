// Benchmarks of the tester link: decoding a sample frame and a readings reply,
// handing a result to the main thread, and the sample rate the worker keeps up
// against the tester simulator at the fastest step (20 ms) while the main
// thread is busy. Run by hand: build/bench/bench_link.
#include "app/UnitComPortThead.h"
#include "app/Unitcomport.h"
#include "platform/kernel/Threads.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Passed on to the simulator by posix_spawn. POSIX leaves this declaration to the program.
extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// Decoding.

void BM_DecodeSampleFrame(benchmark::State& state) {
    const std::string frame = "{ 123 0 20.099007 0.099007 }\r\n";
    // Kept across the iterations, so each round appends one whole frame, line end included, and
    // asks for one frame back. Uneven numbers would let data pile up or time an empty buffer.
    TSampleStreamBuffer buffer;
    TSampleFrame f;
    for (auto _ : state) {
        buffer.Append(frame.data(), frame.size());
        benchmark::DoNotOptimize(buffer.Next(f));
        benchmark::DoNotOptimize(f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeSampleFrame);

void BM_DecodeReadings(benchmark::State& state) {
    const AnsiString reply =
        "\n{ 25.00 12.34 24.10 24.50 1000.0 500.0 2000.0 5.61700 0.50 1.0 10000.0 23 80 100.0 50.0 }\r";
    TDeviceReadings readings;
    for (auto _ : state) {
        // The mask has all sixteen bits set. The sensor check then runs on the readings just
        // decoded, so one item is a decoding plus a check.
        benchmark::DoNotOptimize(DecodeReadings(reply, 0xFFFF, readings));
        benchmark::DoNotOptimize(SensorShortCutError(readings));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeReadings);

// ---------------------------------------------------------------------------
// Hand-over: one synchronised call from a worker thread to the main thread,
// the way every sample and every readings record reaches a window.

class THandOverThread : public TThread {
public:
    // Created suspended, so FCalls is set before Execute can read it; the caller must call Start.
    explicit THandOverThread(int calls) : TThread(true), FCalls(calls) {}
    // Changed only inside the synchronised call, thus on the main thread, so it needs no lock.
    int Delivered = 0;

protected:
    void Execute() override {
        // Synchronize returns only after the main thread has run the call, so each round is a full
        // trip there and back.
        for (int i = 0; i < FCalls && !Terminated(); ++i) Synchronize([this] { ++Delivered; });
    }

private:
    int FCalls;
};

void BM_HandOverToMainThread(benchmark::State& state) {
    const int calls = 2000;
    for (auto _ : state) {
        // A finished thread cannot be started again, so each iteration makes one. Its creation and
        // end are timed too, spread over 2000 calls.
        THandOverThread thread(calls);
        thread.Start();
        thread.WaitFor();   // serves the synchronised calls meanwhile
        benchmark::DoNotOptimize(thread.Delivered);
    }
    state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_HandOverToMainThread)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// End to end against the simulator program.

std::string SimulatorPath() {
    // The environment variable wins. Otherwise the path follows from the build tree:
    // build/bench/bench_link gives build/tools/kw4170sim/kw4170sim.
    if (const char* path = std::getenv("KW4170SIM")) return path;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "tools" / "kw4170sim" / "kw4170sim").string();
}

// Owns the child process and the folder with its port link; both go with the object.
struct TSimProcess {
    pid_t Pid = -1;
    std::filesystem::path Folder;

    bool Start(int comNumber) {
        // The process id keeps benchmarks that run at the same time out of each other's folder.
        Folder = std::filesystem::temp_directory_path() / ("kw4170-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder);
        std::string link = (Folder / ("COM" + std::to_string(comNumber))).string();
        std::string path = SimulatorPath();
        std::vector<std::string> args = {path, "--link", link};
        // Points into the strings of args, which must stay alive and unchanged until the spawn.
        // The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only the simulator's standard output is dropped, to keep it out of the benchmark's
        // report; its error output still shows.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawn(&Pid, path.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        ::setenv("KW4170_PORTS_DIR", Folder.c_str(), 1);
        // Waits up to 200 * 10 ms = 2 s for the simulator to make its link. The check after the
        // loop decides, so running out of time is a failure.
        for (int i = 0; i < 200 && !std::filesystem::is_symlink(link); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::is_symlink(link);
    }
    ~TSimProcess() {
        // Ended and waited for before the folder is removed, so the simulator no longer uses it
        // and leaves no zombie.
        if (Pid > 0) {
            ::kill(Pid, SIGTERM);
            ::waitpid(Pid, nullptr, 0);
        }
        // With an error code remove_all reports failure without a filesystem exception, which must
        // not leave a destructor.
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
};

// Counts samples; a sample whose voltage is not the simulator's model value at
// its index means frames were lost before it (default model: Ua 5 mV, tau 2 s,
// step 20 ms).
struct TCountingZMeter : IZMeterReports {
    int Samples = 0;
    int Lost = 0;
    std::vector<int> Errors;
    int PolarityEnds = 0;
    void DeliverSample(int, int index, double, double y, double) override {
        // Index 0 gives 5 * (1 - exp(-0.01)) = 0.04975 and index 1 gives 0.09901. Even after 250
        // samples neighbours differ by about 0.004, far above the tolerance, so a shift of one
        // frame shows. The samples after it are out of step too, so Lost counts samples, not
        // missing frames.
        double model = 5.0 * (1.0 - std::exp(-(index + 1) * 0.020 / 2.0));
        if (std::fabs(y - model) > 1e-5) ++Lost;
        // Taken from the latest index, not from the number of calls.
        Samples = index + 1;
    }
    void DeliverZTemperatures(int, double, double) override {}
    void DeliverResistance(double) override {}
    void DeliverPolarityEnd(int) override { ++PolarityEnds; }
    void DeliverMeasureError(int error) override { Errors.push_back(error); }
};

// Ignores all reports but those to ZMeter. It hands out a pointer to its own member, so it must
// outlive the worker.
struct TQuietMainWindow : IDeviceMainWindow {
    TCountingZMeter ZMeter;
    void ShowDeviceCaption(const AnsiString&) override {}
    void ShowHotSideSetPoint(double) override {}
    void ShowStatusBits(Byte, Word) override {}
    void ShowReadings(const TDeviceReadings&, Word, Cardinal) override {}
    void DeliverErrorPanel(int) override {}
    void ShowErrorBox(const AnsiString&, const AnsiString&) override {}
    IZMeterReports* OpenZMeterWindow() override { return &ZMeter; }
};

// The main thread works `busyMs` at a time between two rounds of serving the
// worker, as a window that redraws a chart would.
void ServeBusily(int busyMs, std::chrono::milliseconds duration) {
    auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        auto busyEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMs);
        // Spins instead of sleeping, to keep the processor busy as real work would. With busyMs 0
        // only the serving is left; with 15 a round still fits within a 20 ms step.
        while (std::chrono::steady_clock::now() < busyEnd) {
        }
        CheckSynchronize(1);
    }
}

void BM_StreamAgainstSimulator(benchmark::State& state) {
    const int busyMs = static_cast<int>(state.range(0));
    const int comNumber = 9;
    const auto streamTime = std::chrono::milliseconds(5000);
    // Started outside the timed loop and stopped when the function returns, also on the early
    // returns.
    TSimProcess sim;
    if (!sim.Start(comNumber)) {
        state.SkipWithError("the simulator did not start (set KW4170SIM to its path)");
        return;
    }
    for (auto _ : state) {
        TQuietMainWindow main;
        auto* worker = new TComPortThead(&main, TConnectionSettings{comNumber, 115200});
        if (!worker->Found()) {
            // Not yet registered or started, so it is deleted directly here.
            delete worker;
            state.SkipWithError("the simulator was not found on the port");
            return;
        }
        RegisterDeviceWorker(worker);
        worker->Start();
        // The settings go ahead of the command that starts the measurement. The model in
        // TCountingZMeter holds only for the 20 ms step.
        PostDeviceCommand(dcZPolarity, "0");
        PostDeviceCommand(dcZStep, "0");
        PostDeviceCommand(dcZMeasure, "");
        auto start = std::chrono::steady_clock::now();
        ServeBusily(busyMs, streamTime);
        PostDeviceCommand(dcZStop, "");
        // Serves the worker until the measurement reports its end or an error. The limit counts
        // from the start: 10 s in all, of which streaming has used 5.
        while (main.ZMeter.PolarityEnds == 0 && main.ZMeter.Errors.empty() &&
               std::chrono::steady_clock::now() - start < streamTime + std::chrono::seconds(5))
            CheckSynchronize(5);
        // Includes the wait after the stop command, so the rate comes out slightly under the true
        // one.
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Terminate only asks. The main thread must go on serving, or a worker waiting in
        // Synchronize would never finish, and main must not go out of scope before it has.
        worker->Terminate();
        while (RegisteredDeviceWorker()) CheckSynchronize(5);

        state.counters["samples"] = main.ZMeter.Samples;
        state.counters["samples_per_s"] = main.ZMeter.Samples / seconds;
        state.counters["lost"] = main.ZMeter.Lost;
        state.counters["errors"] = static_cast<double>(main.ZMeter.Errors.size());
    }
}
// One iteration each with an idle and a busy main thread, as one already streams for 5 s. Wall
// time is what counts, since much of it is waiting.
BENCHMARK(BM_StreamAgainstSimulator)->Arg(0)->Arg(15)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
