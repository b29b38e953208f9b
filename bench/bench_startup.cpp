// Program start to the first painted main window, and the resident memory
// then: the tester program's start (application object, unit start-up, the
// main window read from its form, shown and painted) against a minimal Qt
// widgets program as the floor. Each start is a fresh process: the program
// runs itself as a child in either role and reports through a pipe.
//
//   bench_startup [runs]        (QT_QPA_PLATFORM as for the program)
#include "app/UnitMainV2.h"
#include "chart/engine/PlotProcs.h"
#include "controls/KwCommon.h"
#include "platform/rtl/Classes.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void Report(int fd) {
    const std::string text = std::to_string(ResidentKiB()) + "\n";
    (void)!write(fd, text.data(), text.size());
    close(fd);
}

int RunProgram(int fd) {
    FormatSettings.DecimalSeparator = '.';
    InitApplication();
    Application->Initialize();
    InitializeUnits({{"KwCommon", &InitKwCommon, nullptr},
                     {"PlotProcs", &PlotProcsInitialization, &PlotProcsFinalization}});
    Application->Title = "KW4170 Operation Programm";
    TForm_Main_* mainForm = nullptr;
    Application->CreateForm(mainForm);
    mainForm->Show();
    Application->ProcessMessages();
    FlushPaint();
    Report(fd);
    std::_Exit(0);
}

class PaintedWidget : public QWidget {
public:
    bool Painted = false;

protected:
    void paintEvent(QPaintEvent*) override { Painted = true; }
};

int RunQtFloor(int fd, int argc, char** argv) {
    QApplication app(argc, argv);
    PaintedWidget w;
    w.setWindowTitle("floor");
    w.resize(1000, 700);
    w.show();
    while (!w.Painted) app.processEvents(QEventLoop::WaitForMoreEvents);
    Report(fd);
    std::_Exit(0);
}

struct TSample {
    double Ms;
    long Kib;
};

TSample Start(const char* self, const char* role) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execl(self, self, role, fd.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(fds[1]);
    char buffer[64] = {};
    ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {std::chrono::duration<double, std::milli>(end - start).count(), n > 0 ? std::strtol(buffer, nullptr, 10) : -1};
}

TSample Summary(const char* name, std::vector<TSample> samples) {
    std::sort(samples.begin(), samples.end(), [](const TSample& a, const TSample& b) { return a.Ms < b.Ms; });
    const TSample median = samples[samples.size() / 2];
    std::printf("%-28s start to first paint: median %7.1f ms (min %7.1f)   resident: %6.1f MiB\n", name, median.Ms,
                samples.front().Ms, median.Kib / 1024.0);
    return median;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--program") == 0) return RunProgram(std::atoi(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--qt-floor") == 0) return RunQtFloor(std::atoi(argv[2]), 1, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::vector<TSample> program, floor;
    for (int i = 0; i < runs; ++i) {
        program.push_back(Start(argv[0], "--program"));
        floor.push_back(Start(argv[0], "--qt-floor"));
    }
    const TSample p = Summary("KW4170 main window", program);
    const TSample f = Summary("minimal Qt widgets window", floor);
    std::printf("ratio (program / floor): time %.2f, resident memory %.2f\n", p.Ms / std::max(0.001, f.Ms),
                static_cast<double>(p.Kib) / std::max(1L, f.Kib));
    return 0;
}
