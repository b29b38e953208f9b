// XDisplay: a test on a real X server. The test starts a virtual display
// (Xvfb) of its own, a window manager on it where asked, and runs itself
// again as a child on that display, where the windowing system talks to the
// X server; the child drives real input with xdotool. Waits are generous (a
// loaded machine starts a server slowly) and end in a skip, never a failure,
// when the display or the window manager does not come up.
#pragma once

#include "platform/win/WinUser.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace xdisplay {

// The environment variable that marks the child run on the display.
inline const char* const ChildRole = "KW_X_DISPLAY_CHILD";

inline bool InChild() { return std::getenv(ChildRole) != nullptr; }

inline bool Installed(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A shell command's standard output, its last line end removed.
inline std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) text += buffer.data();
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Polls until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Runs the program's loop until the condition holds or the time is up. Each
// turn takes every message waiting and then the windowing system's events
// (a window that wakes the loop with a timer is still told where the window
// manager put it).
inline bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        WaitMessage();
    }
    return true;
}

// Runs the loop until the window's rectangle has stayed the same a while
// (the window manager and the layer agree where it is); that rectangle.
inline RECT Settled(HWND wnd) {
    RECT last{};
    for (int i = 0; i < 75; ++i) {
        PumpUntil([] { return false; }, std::chrono::milliseconds(400));
        RECT now;
        GetWindowRect(wnd, &now);
        if (EqualRect(&now, &last)) break;
        last = now;
    }
    return last;
}

// A process of the test's own, ended and waited for when it goes.
struct Process {
    pid_t Pid = -1;
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
};

// A virtual X display (the number Xvfb picks) with, when named, a window
// manager on it.
class Display {
public:
    // False when no server answered (or the window manager did not start).
    bool Start(const std::string& windowManager = "") {
        // The server comes from the tests' shared start-up, which waits for
        // it as long as a loaded machine needs.
        const std::string script = (TestDataFolder().parent_path() / "support" / "StartXvfb.sh").string();
        const std::string line = Output("bash '" + script + "' 1024x768x24 2>/dev/null");
        int number = -1, server = -1;
        if (std::sscanf(line.c_str(), "%d %d", &number, &server) != 2) return false;
        FServer.Pid = server;
        FName = ":" + std::to_string(number);
        if (windowManager.empty()) return true;
        FManager.Pid = fork();
        if (FManager.Pid == 0) {
            setenv("DISPLAY", FName.c_str(), 1);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execlp(windowManager.c_str(), windowManager.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // A window manager with the desktop conventions names itself on the
        // root window; twm sets the root's colour priorities once it runs.
        const std::string ready = windowManager == "twm" ? "xprop -root _MIT_PRIORITY_COLORS | grep -q CARDINAL"
                                                         : "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'";
        if (!WaitFor([&] { return Succeeds(ready); }, std::chrono::seconds(60))) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return true;
    }

    // Runs this test again as the child on the display; its exit status.
    int RunChild(const std::string& test) const {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", FName.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv(ChildRole, "1", 1);
            // What Qt's X and desktop-bus libraries keep till the exit is no leak of ours.
            const char* asan = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
            const std::string filter = "--gtest_filter=" + test;
            execl("/proc/self/exe", "self", filter.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

private:
    bool Succeeds(const std::string& command) const {
        return std::system(("DISPLAY=" + FName + " " + command + " >/dev/null 2>&1").c_str()) == 0;
    }
    Process FServer;
    Process FManager;
    std::string FName;
};

// The parent's side of a test on X: this test run as a child on a fresh
// display under the window manager ("" for none). Not run (Why says why)
// without the tools or when no display came up in three tries.
struct ChildRun {
    bool Ran = false;
    int Status = 0;
    std::string Why;
};

inline ChildRun RunOnX(const std::string& windowManager) {
    ChildRun run;
    for (const std::string tool : {"Xvfb", "xprop", "xdotool", windowManager.c_str()})
        if (!tool.empty() && !Installed(tool)) {
            run.Why = tool + " is not installed";
            return run;
        }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A display that failed at once is tried again; one that kept the start-up
    // waiting its whole time is not (the test's own time limit).
    const auto begun = std::chrono::steady_clock::now();
    for (int i = 0; i < 3 && !run.Ran && std::chrono::steady_clock::now() - begun < std::chrono::seconds(30); ++i) {
        Display display;
        if (!display.Start(windowManager)) continue;
        run.Ran = true;
        run.Status = display.RunChild(name);
    }
    if (!run.Ran) run.Why = "no X display came up" + (windowManager.empty() ? "" : " with " + windowManager);
    return run;
}

}  // namespace xdisplay
