// Threads: the class library's thread object and its hand-over to the main
// thread. A TThread is created suspended and runs Execute on a thread of its own
// once started; Synchronize runs a call on the main thread while the thread
// waits; the main thread's loops serve those calls through CheckSynchronize.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/WinTypes.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

class TThreadQueue;

// Misuse of a thread object (starting it twice, waiting for itself, serving
// synchronised calls off the main thread).
class EThread : public Exception {
public:
    using Exception::Exception;
};

class TThread : public TObject {
    KW_CLASS(TThread, TObject)
public:
    // A thread object never starts from its constructor (its derived part would
    // not exist yet): it is always created suspended and runs after Start().
    // CreateSuspended = false is refused with EThread.
    explicit TThread(bool CreateSuspended = true);
    // Deleting a thread that still runs terminates it and waits for it first.
    // A derived class whose destructor frees what Execute uses must not be
    // deleted while running: Terminate and WaitFor it before, or let it free
    // itself (FreeOnTerminate).
    ~TThread() override;

    void Start();
    void Resume() { Start(); }
    // Asks Execute to end; it polls Terminated(). A thread asleep in a wait
    // for its message queue (MsgWaitForMultipleObjects) wakes to see it.
    void Terminate() noexcept;
    bool Terminated() const noexcept { return FTerminated; }

    // Waits until the thread has ended and returns its ReturnValue. On the main
    // thread it keeps running synchronised calls meanwhile, so a thread that
    // hands something over while being joined cannot deadlock. Safe with
    // FreeOnTerminate: it does not touch the object once the thread ended.
    // Returns at once for a thread that was never started.
    int WaitFor();

    bool Finished() const noexcept { return FFinished; }
    bool Suspended() const noexcept { return !FStarted; }

    // The thread's number, fixed at construction, so its message queue takes
    // posts before the thread runs.
    const DWORD ThreadID;

    // Set both before Start. When the thread ends, OnTerminate runs on the main
    // thread (Sender = this thread), then the object deletes itself when
    // FreeOnTerminate is set.
    bool FreeOnTerminate = false;
    TNotifyEvent OnTerminate;

    // The exception that escaped Execute, if any; the thread ended because of it.
    // Read it in OnTerminate to report the failure.
    std::exception_ptr FatalException() const { return FFatalException; }

    // This thread's message queue (PostThreadMessageA reaches it by ThreadID).
    std::shared_ptr<TThreadQueue> MessageQueue() const { return FQueue; }

protected:
    virtual void Execute() = 0;
    // Runs method on the main thread and waits until it has run there. An
    // exception the method raises is raised again here, in this thread. Called
    // on the main thread itself, it just runs the method.
    void Synchronize(const std::function<void()>& method);
    // Runs method on the main thread without waiting for it, in order with
    // the synchronised calls. Calls still waiting when the thread object goes
    // are dropped. An exception the method raises comes out of the
    // CheckSynchronize (or WaitFor) that ran it, after the rest of its calls.
    // Called on the main thread itself, it just runs the method.
    void Queue(std::function<void()> method);
    // Runs OnTerminate through Synchronize.
    virtual void DoTerminate();

    int ReturnValue = 0;

private:
    struct TRunState;
    static void Run(TThread* self, std::shared_ptr<TRunState> state);

    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    bool FStarted = false;
    std::exception_ptr FFatalException;
    std::shared_ptr<TThreadQueue> FQueue;
    std::shared_ptr<TRunState> FState;
    std::thread FThread;
};

// The number of the thread that started the program.
DWORD MainThreadID();

// Runs the synchronised calls waiting for the main thread, in the order they
// came; with a time-out (ms) first waits that long for one to arrive. True when
// any ran. Every loop of the main thread (also modal loops) calls it. Raises
// EThread off the main thread.
bool CheckSynchronize(int Timeout = 0);

// True when a worker's synchronised call waits for the main thread.
bool SynchronizePending();

// Called (on the thread that calls Synchronize) whenever a call starts waiting
// for the main thread: the window layer wakes its event loop with it so
// CheckSynchronize runs promptly. The main thread's message queue is woken
// in any case.
void SetWakeMainThread(std::function<void()> hook);
