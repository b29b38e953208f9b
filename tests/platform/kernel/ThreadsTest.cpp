// Thread objects: start, terminate and join; Synchronize and its exceptions;
// the end-of-thread handler on the main thread and self-freeing threads; the
// thread's message queue from construction on; misuse raising EThread.
// KW_TEST_LABEL_THREAD: also run under ThreadSanitizer.
#include "platform/kernel/Threads.h"

#include "platform/kernel/ThreadQueue.h"
#include "platform/kernel/WinBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A thread whose body is given by the test; Execute sees the thread's own
// protected calls through the reference it receives.
class TTestThread : public TThread {
public:
    using TBody = std::function<void(TTestThread&)>;
    explicit TTestThread(TBody body, std::atomic<int>* destroyed = nullptr)
        : TThread(true), FBody(std::move(body)), FDestroyed(destroyed) {}
    // Ends the thread before the body it runs goes away (the derived part dies
    // before TThread's destructor could wait).
    ~TTestThread() override {
        if (GetCurrentThreadId() != ThreadID) {
            Terminate();
            WaitFor();
        }
        if (FDestroyed) ++*FDestroyed;
    }

    void CallOnMain(const std::function<void()>& method) { Synchronize(method); }
    void QueueOnMain(std::function<void()> method) { Queue(std::move(method)); }
    void SetReturnValue(int value) { ReturnValue = value; }

protected:
    void Execute() override { FBody(*this); }

private:
    TBody FBody;
    std::atomic<int>* FDestroyed;
};

// Records the end-of-thread handler's call, as a window's method would.
class TTerminateSink : public TObject {
public:
    void ThreadDone(TObject* Sender) {
        ++Calls;
        OnMainThread = GetCurrentThreadId() == MainThreadID();
        Sender_ = Sender;
        if (auto* thread = dynamic_cast<TThread*>(Sender)) {
            Fatal = thread->FatalException();
            WasFinished = thread->Finished();
        }
    }
    int Calls = 0;
    bool OnMainThread = false;
    bool WasFinished = false;
    TObject* Sender_ = nullptr;
    std::exception_ptr Fatal;
};

// Serves synchronised calls until pred holds or the time runs out.
bool ServeUntil(const std::function<bool()>& pred, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        CheckSynchronize(10);
    }
    return true;
}

}  // namespace

TEST(Thread, IsCreatedSuspendedAndRunsExecuteAfterStart) {
    std::atomic<bool> ran{false};
    DWORD idInside = 0;
    TTestThread thread([&](TTestThread& self) {
        idInside = GetCurrentThreadId();
        ran = true;
        self.SetReturnValue(42);
    });
    EXPECT_TRUE(thread.Suspended());
    Sleep(20);
    EXPECT_FALSE(ran);
    thread.Start();
    EXPECT_EQ(thread.WaitFor(), 42);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(idInside, thread.ThreadID);  // the number fixed at construction
    EXPECT_NE(thread.ThreadID, MainThreadID());
}

TEST(Thread, TerminateEndsAPollingLoop) {
    std::atomic<int> turns{0};
    TTestThread thread([&](TTestThread& self) {
        while (!self.Terminated()) {
            ++turns;
            Sleep(1);
        }
    });
    thread.Start();
    ASSERT_TRUE(ServeUntil([&] { return turns > 3; }));
    thread.Terminate();
    thread.WaitFor();
    EXPECT_TRUE(thread.Terminated());
}

// A thread asleep in a wait for its queue, without a time limit, wakes for a
// posted message and for Terminate.
TEST(Thread, TerminateAndPostsWakeAThreadWaitingForItsQueue) {
    std::atomic<int> messages{0};
    std::atomic<bool> waiting{false};
    TTestThread thread([&](TTestThread& self) {
        while (!self.Terminated()) {
            waiting = true;
            if (MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLPOSTMESSAGE) != WAIT_OBJECT_0) return;
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ++messages;
        }
    });
    thread.Start();
    ASSERT_TRUE(ServeUntil([&] { return waiting.load(); }));
    ASSERT_TRUE(PostThreadMessageA(thread.ThreadID, WM_USER, 0, 0));
    ASSERT_TRUE(ServeUntil([&] { return messages == 1; }));
    const auto start = std::chrono::steady_clock::now();
    thread.Terminate();
    thread.WaitFor();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Terminate may come after the thread looked at Terminated() and before it
// went to sleep: the wait still ends at once, not when its time runs out.
// And a post whose message the thread took before the wait leaves no signal
// that ends the next wait early.
TEST(Thread, TerminateJustBeforeTheWaitEndsItAndATakenMessageDoesNot) {
    std::atomic<int> step{0};
    std::atomic<DWORD> staleWait{0}, wait{0};
    std::atomic<long long> staleMs{0}, waitMs{0};
    auto timed = [](std::atomic<DWORD>& result, std::atomic<long long>& ms, DWORD limit) {
        const auto start = std::chrono::steady_clock::now();
        result = MsgWaitForMultipleObjects(0, nullptr, FALSE, limit, QS_ALLPOSTMESSAGE);
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };
    TTestThread thread([&](TTestThread& self) {
        MSG msg;
        while (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) Sleep(1);   // taken without a wait
        timed(staleWait, staleMs, 200);
        if (self.Terminated()) return;
        step = 1;
        while (step != 2) Sleep(1);   // Terminate comes now
        timed(wait, waitMs, 5000);
    });
    thread.Start();
    ASSERT_TRUE(PostThreadMessageA(thread.ThreadID, WM_USER, 0, 0));
    ASSERT_TRUE(ServeUntil([&] { return step == 1; }));
    thread.Terminate();
    step = 2;
    thread.WaitFor();
    EXPECT_EQ(staleWait.load(), WAIT_TIMEOUT);
    EXPECT_GE(staleMs.load(), 190);
    EXPECT_EQ(wait.load(), WAIT_OBJECT_0);
    EXPECT_LT(waitMs.load(), 1000);
}

TEST(Thread, SynchronizedCallsRunOnTheMainThreadInOrderWhileTheWorkerWaits) {
    std::vector<int> seen;  // touched only on the main thread
    std::atomic<int> afterCalls{0};
    bool allOnMain = true;
    TTestThread thread([&](TTestThread& self) {
        for (int i = 0; i < 20; ++i) {
            self.CallOnMain([&, i] {
                allOnMain = allOnMain && GetCurrentThreadId() == MainThreadID();
                // The worker is blocked: it has not moved past this call.
                EXPECT_EQ(afterCalls.load(), i);
                seen.push_back(i);
            });
            ++afterCalls;
        }
    });
    thread.Start();
    ASSERT_TRUE(ServeUntil([&] { return thread.Finished(); }));
    thread.WaitFor();
    ASSERT_EQ(seen.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(seen[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST(Thread, ANestedLoopInsideASynchronizedCallServesOtherThreads) {
    // A synchronised call that opens a modal loop (a message box) must not
    // stall a second thread that hands something over meanwhile.
    std::atomic<bool> secondDelivered{false};
    bool modalSawIt = false;
    TTestThread second([&](TTestThread& self) { self.CallOnMain([&] { secondDelivered = true; }); });
    TTestThread first([&](TTestThread& self) {
        self.CallOnMain([&] {
            second.Start();
            modalSawIt = ServeUntil([&] { return secondDelivered.load(); });  // the modal loop
        });
    });
    first.Start();
    first.WaitFor();
    second.WaitFor();
    EXPECT_TRUE(modalSawIt);
}

TEST(Thread, ExceptionInASynchronizedCallIsRaisedAgainInTheWorker) {
    AnsiString caught;
    bool mainSawIt = false;
    TTestThread thread([&](TTestThread& self) {
        try {
            self.CallOnMain([] { throw EThread("from the main thread"); });
        } catch (const EThread& e) {
            caught = e.Message;
        }
    });
    thread.Start();
    // The main thread's loop never sees the exception.
    ASSERT_NO_THROW(mainSawIt = !ServeUntil([&] { return thread.Finished(); }));
    EXPECT_FALSE(mainSawIt);
    thread.WaitFor();
    EXPECT_EQ(caught, "from the main thread");
}

TEST(Thread, WaitForOnTheMainThreadKeepsServingSynchronize) {
    // A worker that hands results over until it is told to stop, joined from
    // the main thread without any other loop running: no deadlock.
    std::atomic<int> delivered{0};
    TTestThread thread([&](TTestThread& self) {
        for (int i = 0; i < 50; ++i) self.CallOnMain([&] { ++delivered; });
    });
    thread.Start();
    thread.WaitFor();
    EXPECT_EQ(delivered, 50);
}

TEST(Thread, EndOfThreadHandlerRunsOnTheMainThreadAndAFreeingThreadDeletesItself) {
    std::atomic<int> destroyed{0};
    TTerminateSink sink;
    auto* thread = new TTestThread([](TTestThread&) {}, &destroyed);
    thread->FreeOnTerminate = true;
    thread->OnTerminate = TNotifyEvent(&sink, &TTerminateSink::ThreadDone);
    thread->Start();
    ASSERT_TRUE(ServeUntil([&] { return destroyed == 1; }));
    EXPECT_EQ(sink.Calls, 1);
    EXPECT_TRUE(sink.OnMainThread);
    EXPECT_TRUE(sink.WasFinished);
    EXPECT_EQ(sink.Sender_, static_cast<TObject*>(thread));
    EXPECT_FALSE(sink.Fatal);
}

TEST(Thread, JoiningASelfFreeingThreadIsSafe) {
    // The window's close: terminate, then wait while the end-of-thread
    // handler (a synchronised call) and the self-deletion happen.
    std::atomic<int> destroyed{0};
    TTerminateSink sink;
    auto* thread = new TTestThread(
        [](TTestThread& self) {
            while (!self.Terminated()) Sleep(1);
        },
        &destroyed);
    thread->FreeOnTerminate = true;
    thread->OnTerminate = TNotifyEvent(&sink, &TTerminateSink::ThreadDone);
    thread->Start();
    thread->Terminate();
    thread->WaitFor();
    EXPECT_EQ(sink.Calls, 1);
    EXPECT_EQ(destroyed, 1);
}

TEST(Thread, AnExceptionEscapingExecuteEndsTheThreadAndIsReported) {
    TTerminateSink sink;
    TTestThread thread([](TTestThread&) { throw std::runtime_error("reply did not convert"); });
    thread.OnTerminate = TNotifyEvent(&sink, &TTerminateSink::ThreadDone);
    thread.Start();
    thread.WaitFor();
    ASSERT_EQ(sink.Calls, 1);
    ASSERT_TRUE(sink.Fatal);
    EXPECT_THROW(std::rethrow_exception(sink.Fatal), std::runtime_error);
    EXPECT_TRUE(thread.FatalException() == sink.Fatal);
}

TEST(Thread, DeletingARunningThreadTerminatesAndJoinsIt) {
    std::atomic<bool> running{false};
    std::atomic<bool> ended{false};
    auto* thread = new TTestThread([&](TTestThread& self) {
        running = true;
        while (!self.Terminated()) Sleep(1);
        self.CallOnMain([] {});  // still served while being deleted
        ended = true;
    });
    thread->Start();
    while (!running) Sleep(1);
    delete thread;
    EXPECT_TRUE(ended);
}

TEST(Thread, QueueTakesPostsFromConstructionAndDropsLeftoversWhenFreed) {
    std::vector<WPARAM> received;
    std::vector<WPARAM> dropped;
    {
        TTestThread thread([&](TTestThread& self) {
            MSG msg;
            while (received.size() < 2) {
                if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) received.push_back(msg.wParam);
                else Sleep(1);
            }
        });
        thread.MessageQueue()->SetDiscardHook([&](const MSG& m) { dropped.push_back(m.wParam); });
        // Posted before the thread runs: nothing is lost and nothing needs a retry.
        for (WPARAM code : {1u, 2u, 3u, 4u}) EXPECT_TRUE(PostThreadMessageA(thread.ThreadID, WM_USER + 1, code, 0));
        thread.Start();
        thread.WaitFor();
    }
    EXPECT_EQ(received, (std::vector<WPARAM>{1, 2}));
    EXPECT_EQ(dropped, (std::vector<WPARAM>{3, 4}));
}

TEST(Thread, PostingToAFreedThreadFails) {
    DWORD id;
    {
        TTestThread thread([](TTestThread&) {});
        id = thread.ThreadID;
    }
    EXPECT_FALSE(PostThreadMessageA(id, WM_USER + 1, 0, 0));
}

TEST(Thread, WakeHookAndMainQueueAreWokenWhenACallWaits) {
    std::atomic<int> wakes{0};
    SetWakeMainThread([&] { ++wakes; });
    CurrentThreadQueue()->Wait(0);  // use up a wake left by earlier calls
    TTestThread thread([](TTestThread& self) { self.CallOnMain([] {}); });
    thread.Start();
    // A main loop blocked on its own queue returns for the call.
    CurrentThreadQueue()->Wait(INFINITE);
    EXPECT_TRUE(CheckSynchronize(5000));
    thread.WaitFor();
    SetWakeMainThread({});
    EXPECT_EQ(wakes, 1);
}

TEST(Thread, MisuseRaisesEThread) {
    struct TStartsItself : TThread {
        TStartsItself() : TThread(false) {}
        void Execute() override {}
    };
    EXPECT_THROW(TStartsItself{}, EThread);

    TTestThread twice([](TTestThread&) {});
    twice.Start();
    EXPECT_THROW(twice.Start(), EThread);
    twice.WaitFor();

    bool offMainRaised = false;
    std::thread([&] {
        try {
            CheckSynchronize();
        } catch (const EThread&) {
            offMainRaised = true;
        }
    }).join();
    EXPECT_TRUE(offMainRaised);

    AnsiString selfWait;
    TTestThread waitsForItself([&](TTestThread& self) {
        try {
            self.WaitFor();
        } catch (const EThread& e) {
            selfWait = e.Message;
        }
    });
    waitsForItself.Start();
    waitsForItself.WaitFor();
    EXPECT_FALSE(selfWait.IsEmpty());

    // Waiting for a thread inside its own synchronised call would hang.
    AnsiString waitInsideCall;
    TTestThread handsOver([&](TTestThread& self) {
        self.CallOnMain([&] {
            try {
                self.WaitFor();
            } catch (const EThread& e) {
                waitInsideCall = e.Message;
            }
        });
    });
    handsOver.Start();
    handsOver.WaitFor();
    EXPECT_FALSE(waitInsideCall.IsEmpty());

    TTestThread neverStarted([](TTestThread&) {});
    EXPECT_EQ(neverStarted.WaitFor(), 0);  // returns at once
}

TEST(Thread, CheckSynchronizeWaitsUpToItsTimeOut) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CheckSynchronize(40));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(35));

    TTestThread thread([](TTestThread& self) {
        Sleep(20);
        self.CallOnMain([] {});
    });
    thread.Start();
    EXPECT_TRUE(CheckSynchronize(5000));
    thread.WaitFor();
}

namespace {
bool WaitUntil(const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
}  // namespace

// Queued calls: the thread goes on at once, and the main thread runs them in
// order with the synchronised ones.
TEST(Threads, QueuedCallsDoNotWaitAndKeepTheirOrder) {
    std::vector<int> order;
    std::atomic<bool> queuedBoth{false};
    TTestThread thread([&](TTestThread& self) {
        self.QueueOnMain([&] { order.push_back(1); });
        self.QueueOnMain([&] { order.push_back(2); });
        queuedBoth = true;   // reached while the main thread has run nothing
        self.CallOnMain([&] { order.push_back(3); });
    });
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return queuedBoth.load(); }));
    EXPECT_TRUE(order.empty());
    thread.WaitFor();   // serves the calls while it waits
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Calls not yet run when the thread object goes are dropped with it.
TEST(Threads, QueuedCallsGoWithTheThreadObject) {
    int runs = 0;
    {
        TTestThread thread([&](TTestThread& self) { self.QueueOnMain([&] { ++runs; }); });
        thread.Start();
        ASSERT_TRUE(WaitUntil([&] { return thread.Finished(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(SynchronizePending());
    }
    EXPECT_FALSE(SynchronizePending());
    CheckSynchronize();
    EXPECT_EQ(runs, 0);
}

TEST(Threads, AQueuedCallsExceptionComesOutOfCheckSynchronizeAfterTheOthers) {
    std::vector<int> order;
    TTestThread thread([&](TTestThread& self) {
        self.QueueOnMain([] { throw std::runtime_error("queued"); });
        self.QueueOnMain([&] { order.push_back(2); });
    });
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return thread.Finished(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_THROW(CheckSynchronize(), std::runtime_error);
    EXPECT_EQ(order, std::vector<int>{2});
    thread.WaitFor();
}
