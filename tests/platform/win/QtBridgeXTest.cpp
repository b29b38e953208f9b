// The windowing system on a real X server: a virtual display (Xvfb) that the
// test starts itself, without a window manager and under one that maximises
// windows (openbox, when installed). The test runs itself again as a child on
// that display, where Qt talks to the X server and the back buffer goes to the
// window directly. Skipped where Xvfb is not installed.
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include "support/TestFiles.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char* const kChildRole = "KW_BRIDGE_X_CHILD";

bool Installed(const char* tool) {
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A process of the test's own, ended and waited for when it goes.
struct Child {
    pid_t Pid = -1;
    ~Child() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
};

// A virtual X display of its own, started by the tests' shared start-up
// (tests/support/StartXvfb.sh), which waits for it as long as a loaded machine
// needs; ended when it goes. Why, when none started.
struct VirtualDisplay {
    pid_t Server = -1;
    std::string Name;
    std::string Why;
    bool Start() {
        const std::string script = (TestDataFolder().parent_path() / "support" / "StartXvfb.sh").string();
        const std::string command = "bash '" + script + "' 1024x768x24 2>&1";
        FILE* out = popen(command.c_str(), "r");
        if (!out) {
            Why = "the X start-up could not be run";
            return false;
        }
        char line[256] = {};
        const bool read = std::fgets(line, sizeof line, out) != nullptr;
        const int status = pclose(out);
        int number = -1;
        if (status == 0 && read && std::sscanf(line, "%d %d", &number, &Server) == 2) {
            Name = ":" + std::to_string(number);
            return true;
        }
        Server = -1;
        Why = read ? line : "no X server started";
        return false;
    }
    ~VirtualDisplay() {
        if (Server <= 0) return;
        kill(Server, SIGTERM);   // not our child: wait till it is gone, a while at most
        for (int i = 0; i < 100 && kill(Server, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};

// Runs this test again as the child on the display; its exit status.
int RunChild(const std::string& display, const char* test) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv(kChildRole, "1", 1);
        // What Qt's X and desktop-bus libraries keep till the exit is no leak of ours.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        const std::string filter = std::string("--gtest_filter=") + test;
        execl("/proc/self/exe", "self", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

bool WindowManagerReady(const std::string& display) {
    const std::string command = "DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
    return std::system(command.c_str()) == 0;
}

// twm names no supporting window; it sets the root's colour priorities once it runs.
bool TwmReady(const std::string& display) {
    const std::string command = "DISPLAY=" + display + " xprop -root _MIT_PRIORITY_COLORS 2>/dev/null | grep -q CARDINAL";
    return std::system(command.c_str()) == 0;
}

LRESULT PaintedProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) return DefWindowProc(wnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT rc;
    GetClientRect(wnd, &rc);
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    EndPaint(wnd, &ps);
    return 0;
}

QWidget* QtWindowOf(HWND wnd) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->isWindow() && w->property("kwWindow").value<quintptr>() == reinterpret_cast<quintptr>(wnd)) return w;
    return nullptr;
}

}  // namespace

// A window shown maximised is put on the screen once: Qt exposes it when it
// is mapped and again for the X server's own expose of that mapping, which
// the first put already answered; and where the window manager does not
// maximise (twm), the frame is fitted into the work area at the first expose,
// so the resize that follows brings nothing new to put. Counted over the
// start and half a second after it, when a second put came 50 to 400 ms
// after the first; then the screen shows the painted window to its corners.
TEST(QtBridgeOnX, AMaximisedWindowIsPutOnTheScreenOnce) {
    if (std::getenv(kChildRole)) {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        WNDCLASS wc;
        wc.lpfnWndProc = PaintedProc;
        wc.lpszClassName = "KwBridgeXTest";
        RegisterClass(&wc);
        HWND wnd = CreateWindowEx(0, "KwBridgeXTest", "put once", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
        ShowWindow(wnd, SW_SHOWMAXIMIZED);
        QWidget* qt = QtWindowOf(wnd);
        ASSERT_TRUE(qt);
        const auto start = std::chrono::steady_clock::now();
        int putsAtFirst = 0;
        std::chrono::steady_clock::time_point first;
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (putsAtFirst == 0 && qt->property("kwScreenPuts").toInt() > 0) {
                putsAtFirst = qt->property("kwScreenPuts").toInt();
                first = now;
            }
            if (putsAtFirst ? now - first > std::chrono::milliseconds(500) : now - start > std::chrono::seconds(60))
                break;
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
            QApplication::processEvents();
            PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);   // the idle point
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(putsAtFirst, 1);
        EXPECT_EQ(qt->property("kwScreenPuts").toInt(), 1) << "the whole window put again";
        RECT r;
        GetWindowRect(wnd, &r);
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(qt->winId()).toImage();
        EXPECT_EQ(shown.width(), r.right - r.left);
        EXPECT_EQ(shown.height(), r.bottom - r.top);
        for (const QPoint& p : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1)})
            EXPECT_EQ(shown.pixel(p) & 0xFFFFFFu, 0x008000u) << p.x() << ", " << p.y();
        DestroyWindow(wnd);
        return;
    }
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    const char* test = "QtBridgeOnX.AMaximisedWindowIsPutOnTheScreenOnce";
    // A window manager's maximising can come after the first put on a loaded
    // machine (a real second put at the new size): each case gets three tries
    // on fresh displays. The fault this guards against puts twice every time.
    // A display or a window manager that does not come up is the machine's
    // state, not the program's: the case is skipped with the reason.
    std::string skipped;
    int ran = 0;
    const auto tries = [&](const char* wm, const std::function<bool(const std::string&)>& ready) {
        int status = 1;
        for (int i = 0; i < 3 && status != 0; ++i) {
            VirtualDisplay display;
            if (!display.Start()) {
                skipped += std::string(wm) + ": " + display.Why + "\n";
                return 0;
            }
            Child manager;
            if (*wm) {
                manager.Pid = fork();
                if (manager.Pid == 0) {
                    setenv("DISPLAY", display.Name.c_str(), 1);
                    freopen("/dev/null", "w", stderr);
                    execlp(wm, wm, static_cast<char*>(nullptr));
                    _exit(127);
                }
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
                while (!ready(display.Name) && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (!ready(display.Name)) {
                    skipped += std::string(wm) + " did not come up on " + display.Name + "\n";
                    return 0;
                }
            }
            status = RunChild(display.Name, test);
        }
        ++ran;
        return status;
    };
    EXPECT_EQ(tries("", [](const std::string&) { return true; }), 0) << "without a window manager";
    if (Installed("openbox") && Installed("xprop")) {
        EXPECT_EQ(tries("openbox", WindowManagerReady), 0) << "under openbox";
    }
    if (Installed("twm") && Installed("xprop")) {
        EXPECT_EQ(tries("twm", TwmReady), 0) << "under twm";
    }
    if (ran == 0) GTEST_SKIP() << skipped;
    if (!skipped.empty()) std::printf("not run: %s", skipped.c_str());
}
