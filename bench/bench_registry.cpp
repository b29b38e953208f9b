// The registry stand-in with a store of 60,000 values under one key: one value
// written (the store saved whole, atomically) and one value read, against
// QSettings keeping the same values in an INI file and saving it.
#include "platform/rtl/Registry.h"

#include "BenchRatio.h"

#include <QSettings>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int ValueCount = 60000;

std::string ScratchFolder() {
    static const std::string dir = [] {
        // A writable array, because mkdtemp replaces the X's in place. The static string keeps one
        // folder for the whole run, shared by our store and the peer's; if the folder can't be
        // made, /tmp itself is used.
        char pattern[] = "/tmp/kw-bench-reg-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

// A store of ValueCount integers under HKEY_CURRENT_USER\Software\Big.
void MakeStore() {
    // The store is written once per process, so later benchmarks find it as earlier ones left it,
    // including a changed v7.
    static bool made = false;
    if (made) return;
    made = true;
    const std::string file = ScratchFolder() + "/registry";
    std::ofstream out(file, std::ios::binary);
    out << "KW4170 registry 1\r\n[HKEY_CURRENT_USER\\Software\\Big]\r\n";
    for (int i = 0; i < ValueCount; ++i) out << "integer v" << i << "=" << i << "\r\n";
    // Closed here so that the buffered text is in the file before the registry is pointed at it;
    // the destructor would run only after that call.
    out.close();
    SetRegistryFileName(file.c_str());
}

void BM_RegistryWriteOneValue(benchmark::State& state) {
    MakeStore();
    TRegistry reg;
    reg.OpenKey("\\Software\\Big", false);
    int n = 0;
    // The counter gives each write in the loop a new value, so none repeats the one before.
    for (auto _ : state) reg.WriteInteger("v7", ++n);
}
BENCHMARK(BM_RegistryWriteOneValue)->Unit(benchmark::kMillisecond);

void BM_RegistryReadOneValue(benchmark::State& state) {
    MakeStore();
    TRegistry reg;
    reg.OpenKey("\\Software\\Big", false);
    // The name is that of the last value in the store, ValueCount - 1.
    for (auto _ : state) benchmark::DoNotOptimize(reg.ReadInteger("v59999"));
}
BENCHMARK(BM_RegistryReadOneValue)->Unit(benchmark::kMicrosecond);

QSettings& PeerSettings() {
    static QSettings* settings = [] {
        auto* s = new QSettings(QString::fromStdString(ScratchFolder() + "/peer.ini"), QSettings::IniFormat);
        // The group is left open, so the benchmarks' plain names "v7" and "v59999" resolve inside
        // it.
        s->beginGroup("Big");
        for (int i = 0; i < ValueCount; ++i) s->setValue(QString("v%1").arg(i), i);
        // Saves the initial values now, so the first timed sync has just its own change to deal
        // with.
        s->sync();
        return s;
    }();
    return *settings;
}

void BM_PeerWriteOneValue(benchmark::State& state) {
    QSettings& s = PeerSettings();
    int n = 0;
    for (auto _ : state) {
        s.setValue("v7", ++n);
        // Without this, QSettings would keep the change in memory and save it later, outside the
        // iteration.
        s.sync();
    }
}
BENCHMARK(BM_PeerWriteOneValue)->Unit(benchmark::kMillisecond);

void BM_PeerReadOneValue(benchmark::State& state) {
    QSettings& s = PeerSettings();
    for (auto _ : state) benchmark::DoNotOptimize(s.value("v59999").toInt());
}
BENCHMARK(BM_PeerReadOneValue)->Unit(benchmark::kMicrosecond);

}  // namespace

KW_BENCHMARK_MAIN_WITH_RATIOS({{"BM_RegistryWriteOneValue", "BM_PeerWriteOneValue"},
                               {"BM_RegistryReadOneValue", "BM_PeerReadOneValue"}})
