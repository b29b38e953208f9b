// The kernel calls: the millisecond clock and its test hook, Sleep, the last
// error, and the message calls on the calling thread's queue.
// KW_TEST_LABEL_THREAD: also run under ThreadSanitizer.
#include "platform/kernel/WinBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Restores the system clock however a test ends.
struct ClockHookGuard {
    // An empty function takes the hook out, so the clock no longer calls into a lambda that refers
    // to a finished test's locals.
    ~ClockHookGuard() { SetTickCountHook({}); }
};

}  // namespace

TEST(Clock, HookDrivesBothClocksAndDwordDifferencesSurviveTheWrap) {
    ClockHookGuard guard;
    // The value is 0xFFFFFFFB, five ticks before the 32-bit count returns to zero. Adding 15 gives
    // 0x10000000A, whose low 32 bits are 10.
    std::atomic<ULONGLONG> now{0xFFFFFFFFull - 4};  // 49.7 days after start-up
    SetTickCountHook([&] { return now.load(); });

    const DWORD start32 = GetTickCount();
    const ULONGLONG start64 = GetTickCount64();
    EXPECT_EQ(start32, 0xFFFFFFFBu);
    now += 15;
    EXPECT_EQ(GetTickCount(), 10u);                      // wrapped
    // Unsigned subtraction works modulo 2^32, so 10 - 0xFFFFFFFB still gives the 15 ms that
    // passed. Comparing the two readings directly would put the later one first.
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - start32), 15u);
    EXPECT_EQ(GetTickCount64() - start64, 15u);          // the 64-bit clock does not wrap
    EXPECT_GT(GetTickCount64(), 0xFFFFFFFFull);

    SetTickCountHook({});
    EXPECT_NE(GetTickCount64(), now.load());             // back on the system clock
}

TEST(Clock, SystemClockIsMonotonicAndSleepWaitsAtLeastTheTime) {
    const ULONGLONG before = GetTickCount64();
    const auto realBefore = std::chrono::steady_clock::now();
    Sleep(30);
    const auto realSlept = std::chrono::steady_clock::now() - realBefore;
    const ULONGLONG after = GetTickCount64();
    EXPECT_GE(realSlept, std::chrono::milliseconds(30));
    // The lower bound leaves one millisecond for the tick count's whole steps. The upper one would
    // catch a clock counting in the wrong unit: in microseconds, 30 ms would read as 30000.
    EXPECT_GE(after - before, 29u);
    EXPECT_LT(after - before, 2000u);
    Sleep(0);  // only yields
}

TEST(LastError, IsKeptPerThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    // The start value is neither of the two error codes, so the check below passes only if the new
    // thread really read its own last error.
    DWORD other = 1234;
    std::thread([&] { other = GetLastError(); }).join();
    EXPECT_EQ(other, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(ThreadMessages, PeekAndGetFollowOrderFiltersAndRemoval) {
    const DWORD me = GetCurrentThreadId();
    ASSERT_NE(me, 0u);
    MSG msg;
    // Earlier tests may have left messages on this thread's queue. They are removed first because
    // the checks below depend on the exact order and number of messages.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }

    ASSERT_TRUE(PostThreadMessageA(me, WM_USER + 1, 7, 70));
    ASSERT_TRUE(PostThreadMessageA(me, WM_USER + 2, 8, 80));
    ASSERT_TRUE(PostThreadMessageA(me, WM_USER + 1, 9, 90));

    // Without removal the same message is seen again.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.lParam, 70);

    // A range picks the first matching message and leaves the others in order.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 8u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));

    // GetMessageA has three results: TRUE for a message, FALSE for WM_QUIT and -1 for an error.
    // The comparison is therefore with TRUE, since -1 would also pass as true.
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.wParam, 7u);
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

    ASSERT_TRUE(PostThreadMessageA(me, WM_QUIT, 0, 0));
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
}

TEST(ThreadMessages, PostingToAnUnknownThreadFails) {
    // The last error is cleared so that the code checked below can only come from the failed post.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(PostThreadMessageA(0xFFFFFF00u, WM_USER + 1, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST(ThreadMessages, GetMessageWaitsForAPostFromAnotherThread) {
    const DWORD me = GetCurrentThreadId();
    std::thread poster([me] {
        // The pause normally lets the receiver block first. If the post wins instead, the message
        // is already queued and the result is the same.
        Sleep(20);
        PostThreadMessageA(me, WM_USER + 5, 55, 0);
    });
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 5), TRUE);
    EXPECT_EQ(msg.wParam, 55u);
    poster.join();
}

TEST(MemoryStatus, TheSystemsFiguresHangTogether) {
    MEMORYSTATUS m;
    GlobalMemoryStatus(&m);
    EXPECT_EQ(m.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_GT(m.dwTotalPhys, 0u);
    EXPECT_LE(m.dwAvailPhys, m.dwTotalPhys);
    EXPECT_GE(m.dwTotalPageFile, m.dwTotalPhys) << "the page file holds the physical memory and the swap";
    EXPECT_LE(m.dwAvailPageFile, m.dwTotalPageFile);
    EXPECT_GE(m.dwAvailPageFile, m.dwAvailPhys);
    EXPECT_LE(m.dwMemoryLoad, 100u);
    GlobalMemoryStatus(nullptr);   // no record, nothing written

    SetMemoryStatusHook([](MEMORYSTATUS& s) {
        s.dwTotalPhys = 1000;
        s.dwAvailPhys = 250;
    });
    GlobalMemoryStatus(&m);
    // The hook sets no load, so the figure must be worked out after it has run: 750 of 1000 bytes
    // are in use, which is 75 percent.
    EXPECT_EQ(m.dwMemoryLoad, 75u);
    SetMemoryStatusHook({});
}
