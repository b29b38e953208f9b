// The per-thread message queue: order and completeness under concurrent posts,
// peeking with and without removal, timed waits, wake-ups, and the hooks.
// KW_TEST_LABEL_THREAD: also run under ThreadSanitizer.
#include "platform/kernel/ThreadQueue.h"
#include "platform/kernel/WinBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The defaults describe a thread message with no window and no payload, so a test names only the
// fields it later checks; wParam mostly serves as the tag that tells messages apart.
MSG Message(UINT number, WPARAM w = 0, LPARAM l = 0, HWND window = nullptr) {
    MSG m;
    m.hwnd = window;
    m.message = number;
    m.wParam = w;
    m.lParam = l;
    return m;
}

using Clock = std::chrono::steady_clock;

// The cast drops the fraction, so 59.9 ms counts as 59. The lower bounds below therefore sit a few
// milliseconds under the requested wait.
long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

TEST(ThreadQueue, ConcurrentPostsAreNeitherLostNorReorderedPerPoster) {
    TThreadQueue queue(1);
    constexpr int kPosters = 4;
    constexpr int kEach = 2000;
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&queue, p] {
            // wParam carries the poster's index and lParam its own running number, which lets the
            // receiver check each poster's order separately.
            for (int i = 0; i < kEach; ++i) queue.Post(Message(WM_USER + 1, static_cast<WPARAM>(p), i));
        });
    }
    // Slot p holds the lParam expected next from poster p. Posters may interleave freely: (0,0),
    // (2,0), (0,1) passes, while (0,1) before (0,0) fails.
    std::vector<LPARAM> next(kPosters, 0);
    int received = 0;
    MSG msg;
    // Receiving overlaps with the posting, and ends after 4 * 2000 = 8000 messages. The 5000 ms
    // limit on each Take turns a lost post into a failure instead of a hang.
    while (received < kPosters * kEach) {
        ASSERT_TRUE(queue.Take(msg, 5000)) << "a post was lost after " << received;
        // Must come before the lookup, because wParam is used as an index into next.
        ASSERT_LT(msg.wParam, static_cast<WPARAM>(kPosters));
        EXPECT_EQ(msg.lParam, next[msg.wParam]) << "poster " << msg.wParam;
        next[msg.wParam] = msg.lParam + 1;
        ++received;
    }
    for (auto& t : posters) t.join();
    // With all posters joined and 8000 messages taken, anything left over would be a duplicate.
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(ThreadQueue, PeekHonoursRemovalAndFilters) {
    TThreadQueue queue(1);
    HWND window = reinterpret_cast<HWND>(0x100);
    queue.Post(Message(10, 1));
    queue.Post(Message(20, 2, 0, window));
    queue.Post(Message(30, 3));

    struct Case {
        // Holds a window, then the first and last message number. A null window matches any
        // window, and 0, 0 sets no limit on the number.
        TMessageFilter Filter;
        bool Found;
        WPARAM First;
    };
    const Case cases[] = {
        {{}, true, 1},                    // anything: the oldest
        {{nullptr, 20, 30}, true, 2},     // by number range
        {{window, 0, 0}, true, 2},        // by window
        {{window, 30, 30}, false, 0},     // window and range must both match
        {{nullptr, 40, 50}, false, 0},
    };
    for (const Case& c : cases) {
        MSG msg;
        // Peeking without removal leaves all three messages for the next case; the count after the
        // loop confirms it.
        EXPECT_EQ(queue.Peek(msg, false, c.Filter), c.Found);
        if (c.Found) {
            EXPECT_EQ(msg.wParam, c.First);
        }
    }
    EXPECT_EQ(queue.Count(), 3u);

    MSG msg;
    // Takes the newest message from behind two older ones. Those must keep their order, so the
    // unfiltered peeks then give 1 and 2 before the queue is empty.
    ASSERT_TRUE(queue.Peek(msg, true, {nullptr, 30, 30}));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(queue.Peek(msg, true));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(queue.Peek(msg, true));
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_FALSE(queue.Peek(msg, true));
}

TEST(ThreadQueue, PostStampsTheTimeOnlyWhenMissing) {
    TThreadQueue queue(1);
    MSG stamped = Message(1);
    stamped.time = 12345;
    queue.Post(Message(1));
    queue.Post(stamped);
    MSG msg;
    ASSERT_TRUE(queue.Peek(msg, true));
    EXPECT_NE(msg.time, 0u);
    ASSERT_TRUE(queue.Peek(msg, true));
    EXPECT_EQ(msg.time, 12345u);
}

TEST(ThreadQueue, WaitTimesOutWithoutAMessageAndWakesPromptlyForOne) {
    TThreadQueue queue(1);

    auto start = Clock::now();
    EXPECT_FALSE(queue.Wait(60));
    EXPECT_GE(MillisecondsSince(start), 55);

    // A message that does not match the filter does not end the wait.
    queue.Post(Message(5));
    start = Clock::now();
    EXPECT_FALSE(queue.Wait(40, {nullptr, 6, 6}));
    EXPECT_GE(MillisecondsSince(start), 35);

    std::thread poster([&] {
        Sleep(30);
        queue.Post(Message(6, 66));
    });
    start = Clock::now();
    MSG msg;
    // With INFINITE, only the message numbered 6 can end this successfully; the 5 queued earlier
    // must be passed over.
    ASSERT_TRUE(queue.Take(msg, INFINITE, {nullptr, 6, 6}));
    EXPECT_EQ(msg.wParam, 66u);
    EXPECT_LT(MillisecondsSince(start), 2000);
    poster.join();
    EXPECT_EQ(queue.Count(), 1u);  // the unmatched message is still there
}

TEST(ThreadQueue, WakeEndsAWaitWithoutAMessage) {
    TThreadQueue queue(1);
    std::thread waker([&] {
        Sleep(30);
        queue.Wake();
    });
    const auto start = Clock::now();
    // A wake returns false just as a time-out does, so the result alone cannot tell them apart.
    // Here no time-out exists, which leaves the wake as the cause.
    EXPECT_FALSE(queue.Wait(INFINITE));
    EXPECT_LT(MillisecondsSince(start), 5000);
    waker.join();

    // A wake that comes before the wait is not lost either, and is used up.
    queue.Wake();
    EXPECT_FALSE(queue.Wait(INFINITE));
    const auto again = Clock::now();
    // The wait before this one consumed the wake. If it stayed set, this call would return at once
    // instead of lasting its 30 ms.
    EXPECT_FALSE(queue.Wait(30));
    EXPECT_GE(MillisecondsSince(again), 25);
}

TEST(ThreadQueue, WakeUpHookRunsAfterEachPostAndSeesTheMessage) {
    TThreadQueue queue(1);
    int calls = 0;
    std::size_t countSeen = 0;
    queue.SetWakeUpHook([&] {
        ++calls;
        countSeen = queue.Count();  // the hook runs outside the queue's lock
    });
    queue.Post(Message(1));
    queue.Post(Message(2));
    // Checked straight after the posts without any waiting, so the hook has to run before Post
    // returns.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(countSeen, 2u);
}

TEST(ThreadQueue, DroppedMessagesGoThroughTheDiscardHook) {
    // Messages that own a heap block must not leak it when they are dropped.
    std::vector<LPARAM> discarded;
    {
        // The inner block destroys the queue while messages 2 and 3 are still in it. The list
        // lives outside because the hook writes to it during that destruction.
        TThreadQueue queue(1);
        queue.SetDiscardHook([&](const MSG& m) {
            // lParam carries the block's address as an integer, and the hook is what frees it. The
            // cast back to char* has to match the new char[80] at the posts.
            delete[] reinterpret_cast<char*>(m.lParam);
            discarded.push_back(m.wParam);
        });
        queue.Post(Message(WM_USER + 1, 1, reinterpret_cast<LPARAM>(new char[80])));
        queue.Clear();
        EXPECT_EQ(queue.Count(), 0u);
        queue.Post(Message(WM_USER + 1, 2, reinterpret_cast<LPARAM>(new char[80])));
        queue.Post(Message(WM_USER + 1, 3, reinterpret_cast<LPARAM>(new char[80])));
    }
    EXPECT_EQ(discarded, (std::vector<LPARAM>{1, 2, 3}));
}

TEST(ThreadQueue, RegistryFindsQueuesAndKeepsHeldOnesAlive) {
    const DWORD id = NewThreadId();
    EXPECT_EQ(FindThreadQueue(id), nullptr);
    std::shared_ptr<TThreadQueue> queue = RegisterThreadQueue(id);
    EXPECT_EQ(RegisterThreadQueue(id), queue);  // one queue per thread
    EXPECT_EQ(FindThreadQueue(id), queue);
    EXPECT_TRUE(PostThreadMessageA(id, WM_USER, 1, 0));
    UnregisterThreadQueue(id);
    EXPECT_EQ(FindThreadQueue(id), nullptr);
    EXPECT_FALSE(PostThreadMessageA(id, WM_USER, 2, 0));
    // Only the first post counts: the second was refused because the id no longer led to a queue,
    // even though the queue itself still exists.
    EXPECT_EQ(queue->Count(), 1u);  // the holder still has it
}

TEST(ThreadQueue, CurrentThreadQueueIsPerThreadAndGoesWithTheThread) {
    std::shared_ptr<TThreadQueue> mine = CurrentThreadQueue();
    EXPECT_EQ(mine->ThreadId(), GetCurrentThreadId());
    DWORD otherId = 0;
    std::shared_ptr<TThreadQueue> others;
    // Joining at once makes both captured values complete before they are read, with no lock
    // needed.
    std::thread([&] {
        others = CurrentThreadQueue();
        otherId = GetCurrentThreadId();
    }).join();
    ASSERT_NE(others, nullptr);
    EXPECT_NE(others, mine);
    EXPECT_NE(otherId, GetCurrentThreadId());
    // The lookup fails although others still holds the queue, so leaving the registry does not
    // depend on the last reference going away.
    EXPECT_EQ(FindThreadQueue(otherId), nullptr);  // unregistered when its thread ended
}
