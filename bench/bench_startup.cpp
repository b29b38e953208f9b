// Program start to the main window's first paint on the screen, and the
// peak resident memory by then: the tester program's start (application object, unit start-up, the
// main window read from its form, shown maximised and painted) against a
// minimal Qt widgets program as the floor (bench_startup_floor, built without
// this system's libraries; one window of the screen's working size, shown
// maximised too, so both wait for the same window manager), with the
// number of times the main window was painted by then (once is right). Wall
// time and the processor time the process used by then are both given: on a
// loaded machine the wall time varies most. And the first text a process draws: one
// TextOut on a fresh back buffer against QPainter::drawText with the same
// bundled face on an image, the application object made beforehand in both,
// our first TextOut 50 ms after the application object (as the program reads
// its forms first), and the first text turned by 45 degrees.
// Each start is a fresh process: the program runs itself as a child in each
// role and reports through a pipe.
//
//   bench_startup [runs]        (QT_QPA_PLATFORM as for the program)
#include "BenchProcess.h"

#include "app/UnitAdv.h"
#include "app/UnitMainV2.h"
#include "app/UnitZmeter.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/engine/PlotProcs.h"
#include "controls/KwCommon.h"
#include "platform/gdi/GdiQt.h"
#include "platform/rtl/Classes.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A child's answer: its peak resident memory, one figure of its role and the
// processor time it used.
void Report(int fd, double figure = 0, bool last = true) {
    const std::string text =
        std::to_string(PeakResidentKiB()) + " " + std::to_string(figure) + " " + std::to_string(CpuMs()) + "\n";
    (void)!write(fd, text.data(), text.size());
    if (last) close(fd);
}

int gAnswerFd = -1;
int gMainPaints = 0;

// Counts the main window's paints.
LRESULT CountPaints(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    const LRESULT result = DefSubclassProc(wnd, msg, wp, lp);
    if (msg == WM_PAINT) ++gMainPaints;
    return result;
}

// The windowing system's side: how often the main window's pixels were
// copied for the screen by Qt (its paint events of top-level windows, which
// fill Qt's backing store; only the main window is shown at start), and the
// first time the window was shown on the screen. Where the back buffer goes
// to the X window directly, the expose puts it there without a Qt paint
// event. Once that first expose or paint is done, the start answers: the
// floor answers at the same point, its first paint.
class TScreenPaints : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const bool paint = e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow();
        const bool expose = e->type() == QEvent::Expose && o->isWindowType() && static_cast<QWindow*>(o)->isExposed();
        if (paint) ++Count;
        if ((paint || expose) && !FAnswered) {
            FAnswered = true;
            QMetaObject::invokeMethod(this, [] { Report(gAnswerFd, 0, false); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool FAnswered = false;
};

int gSettleTicks = 0;
void Settle(HWND, UINT, UINT_PTR, DWORD) {
    if (++gSettleTicks == 10) Application->Terminate();
}

// The program's own start (as its entry does it), then half a second of its
// message loop to see whether anything paints the main window again.
int RunProgram(int fd) {
    gAnswerFd = fd;
    FormatSettings.DecimalSeparator = '.';
    InitApplication();
    Application->Initialize();
    InitializeUnits({{"KwCommon", &InitKwCommon, nullptr},
                     {"PlotProcs", &PlotProcsInitialization, &PlotProcsFinalization},
                     {"Chart", &ChartInitialization, &ChartFinalization},
                     {"PlotEngine", &PlotEngineInitialization, &PlotEngineFinalization},
                     {"PlotFunctions", &PlotFunctionsInitialization, &PlotFunctionsFinalization}});
    RegisterClasses({TForm_ZMeter::StaticClass()});
    RegisterAdvWindow();
    Application->Title = "KW4170 Operation Programm";
    TForm_Main_* mainForm = nullptr;
    Application->CreateForm(mainForm);
    TForm* history = nullptr;
    Application->CreateForm(history);
    auto* memo = new TMemo(history);
    memo->SetParent(history);
    memo->SetAlign(alClient);
    SetWindowSubclass(mainForm->Handle(), &CountPaints, 1, 0);
    // Made before anything is shown (the application object exists by now).
    TScreenPaints screen;
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(&screen);
    SetTimer(nullptr, 0, 50, &Settle);
    Application->Run();
    // The largest of the counts: WM_PAINT of the main window, its Qt paint
    // events, and the puts of a window's back buffer on the screen (on X
    // the buffer goes to the window without a paint event of Qt's).
    int puts = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) puts = std::max(puts, w->property("kwScreenPuts").toInt());
    Report(fd, std::max({gMainPaints, screen.Count, puts}));
    std::_Exit(0);
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// settledMs: how long after the application object the text is drawn (the
// program reads its forms in between); escapement: the text's angle in
// tenths of a degree.
int RunFirstText(int fd, int settledMs, int escapement = 0) {
    EnsureGdiQtApplication();
    GdiSurface* surface = CreateGdiSurface(400, 300);
    HDC dc = CreateSurfaceDC(surface, POINT{0, 0}, nullptr);
    if (escapement != 0)
        SelectObject(dc, CreateFont(-13, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    if (settledMs > 0) usleep(useconds_t(settledMs) * 1000);
    const auto start = std::chrono::steady_clock::now();
    TextOut(dc, 10, 10, "Current 1.234 A", 15);
    Report(fd, MsSince(start));
    std::_Exit(0);
}

int RunQtFirstText(int fd, int argc, char** argv) {
    QApplication app(argc, argv);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto start = std::chrono::steady_clock::now();
    QFile file(QStringLiteral(KW_BUNDLED_FONT));
    const int id = file.open(QIODevice::ReadOnly) ? QFontDatabase::addApplicationFontFromData(file.readAll()) : -1;
    QFont font(id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QStringLiteral("Sans"));
    font.setPixelSize(13);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(10, 23, QStringLiteral("Current 1.234 A"));
    Report(fd, MsSince(start));
    std::_Exit(0);
}

struct TSample {
    double Ms;      // from the start of the process to its answer
    long Kib;
    double Figure;  // the role's own figure
    double CpuMs;   // processor time of the process by its answer
};

// role: a role of this program, or null to run the floor program.
TSample Start(const char* self, const char* role) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        if (role)
            execl(self, self, role, fd.c_str(), static_cast<char*>(nullptr));
        else
            execl(KW_STARTUP_FLOOR, KW_STARTUP_FLOOR, fd.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(fds[1]);
    char buffer[128] = {};
    ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    const auto end = std::chrono::steady_clock::now();
    // A role may answer twice: the last line holds its figure.
    for (ssize_t more; n > 0 && n < ssize_t(sizeof buffer) - 1 &&
                       (more = read(fds[0], buffer + n, sizeof buffer - 1 - size_t(n))) > 0;)
        n += more;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    char* rest = buffer;
    const long kib = n > 0 ? std::strtol(buffer, &rest, 10) : -1;
    double figure = n > 0 ? std::strtod(rest, &rest) : -1;
    const double cpu = n > 0 ? std::strtod(rest, nullptr) : -1;
    if (const char* second = n > 0 ? std::strchr(buffer, '\n') : nullptr; second && second[1])
        figure = std::strtod(std::strchr(second + 1, ' ') ? std::strchr(second + 1, ' ') : second + 1, nullptr);
    return {std::chrono::duration<double, std::milli>(end - start).count(), kib, figure, cpu};
}

TSample Summary(const char* name, std::vector<TSample> samples) {
    std::sort(samples.begin(), samples.end(), [](const TSample& a, const TSample& b) { return a.Ms < b.Ms; });
    const TSample median = samples[samples.size() / 2];
    std::vector<double> cpu;
    for (const TSample& s : samples) cpu.push_back(s.CpuMs);
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-28s start to first paint: median %7.1f ms (min %7.1f), processor %6.1f ms   peak resident: %6.1f MiB\n",
                name, median.Ms, samples.front().Ms, cpu[cpu.size() / 2], median.Kib / 1024.0);
    return {median.Ms, median.Kib, median.Figure, cpu[cpu.size() / 2]};
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string a, b, c;
    file >> a >> b >> c;
    return a + " " + b + " " + c;
}

double MedianFigure(std::vector<TSample> samples) {
    std::sort(samples.begin(), samples.end(), [](const TSample& a, const TSample& b) { return a.Figure < b.Figure; });
    return samples[samples.size() / 2].Figure;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--program") == 0) return RunProgram(std::atoi(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--first-text") == 0) return RunFirstText(std::atoi(argv[2]), 0);
    if (argc == 3 && std::strcmp(argv[1], "--first-text-settled") == 0) return RunFirstText(std::atoi(argv[2]), 50);
    if (argc == 3 && std::strcmp(argv[1], "--first-turned-text") == 0) return RunFirstText(std::atoi(argv[2]), 0, 450);
    if (argc == 3 && std::strcmp(argv[1], "--qt-first-text") == 0) return RunQtFirstText(std::atoi(argv[2]), 1, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::vector<TSample> program, floor, text, settledText, turnedText, qtText;
    const std::string loadBefore = LoadAverage();
    for (int i = 0; i < runs; ++i) {
        program.push_back(Start(argv[0], "--program"));
        floor.push_back(Start(argv[0], nullptr));
        text.push_back(Start(argv[0], "--first-text"));
        settledText.push_back(Start(argv[0], "--first-text-settled"));
        turnedText.push_back(Start(argv[0], "--first-turned-text"));
        qtText.push_back(Start(argv[0], "--qt-first-text"));
    }
    std::printf("load average (1, 5, 15 min) before: %s, after: %s\n", loadBefore.c_str(), LoadAverage().c_str());
    const TSample p = Summary("KW4170 main window", program);
    const TSample f = Summary("minimal Qt widgets window", floor);
    std::printf("ratio (program / floor): time %.2f, processor time %.2f, peak resident memory %.2f\n",
                p.Ms / std::max(0.001, f.Ms), p.CpuMs / std::max(0.001, f.CpuMs),
                static_cast<double>(p.Kib) / std::max(1L, f.Kib));
    const auto most = std::max_element(program.begin(), program.end(),
                                       [](const TSample& a, const TSample& b) { return a.Figure < b.Figure; });
    std::printf("main window painted at start: %.0f time(s) (most in %d runs)\n", most->Figure, runs);
    const double t = MedianFigure(text), q = MedianFigure(qtText);
    std::printf("first text in a process: TextOut median %.2f ms, Qt drawText median %.2f ms, ratio %.2f\n", t, q,
                t / std::max(0.001, q));
    std::printf("first text 50 ms after the application object: TextOut median %.2f ms\n", MedianFigure(settledText));
    std::printf("first text turned by 45 degrees in a process: TextOut median %.2f ms\n", MedianFigure(turnedText));
    return 0;
}
