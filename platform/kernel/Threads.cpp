// Threads: thread objects over std::thread, and the main thread's list of
// synchronised calls.
#include "platform/kernel/Threads.h"

#include "platform/kernel/ThreadQueue.h"
#include "platform/kernel/WinBase.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace {

struct SyncRequest {
    DWORD From = 0;  // the waiting thread
    const std::function<void()>* Method = nullptr;
    std::exception_ptr Error;
    bool Done = false;
    // A queued call: nobody waits for it, the request owns the method and
    // CheckSynchronize frees it.
    bool Queued = false;
    std::function<void()> Owned;
};

// One lock and one condition for both the synchronised calls and the ends of
// threads, so a main thread that joins a thread also wakes for its calls.
// Never destroyed: a self-freeing thread may still signal while the program
// exits.
struct SyncState {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<SyncRequest*> Pending;
    std::mutex WakeMutex;
    std::function<void()> WakeMainThread;
};
SyncState& Sync() {
    static SyncState& state = *new SyncState;
    return state;
}

// Threads whose synchronised call the main thread is running right now
// (nested loops may run several). Main thread only.
std::vector<DWORD> runningCallsOf;

const DWORD mainThreadId = GetCurrentThreadId();

void WakeMain() {
    std::function<void()> hook;
    {
        std::lock_guard lock(Sync().WakeMutex);
        hook = Sync().WakeMainThread;
    }
    if (hook) hook();
    if (auto queue = FindThreadQueue(mainThreadId)) queue->Wake();
}

bool OnMainThread() { return GetCurrentThreadId() == mainThreadId; }

}  // namespace

DWORD MainThreadID() { return mainThreadId; }

void SetWakeMainThread(std::function<void()> hook) {
    std::lock_guard lock(Sync().WakeMutex);
    Sync().WakeMainThread = std::move(hook);
}

bool SynchronizePending() {
    std::lock_guard lock(Sync().Mutex);
    return !Sync().Pending.empty();
}

bool CheckSynchronize(int Timeout) {
    if (!OnMainThread()) throw EThread("CheckSynchronize called off the main thread");
    std::deque<SyncRequest*> batch;
    {
        std::unique_lock lock(Sync().Mutex);
        if (Sync().Pending.empty() && Timeout > 0)
            Sync().Changed.wait_for(lock, std::chrono::milliseconds(Timeout), [] { return !Sync().Pending.empty(); });
        batch.swap(Sync().Pending);
    }
    std::exception_ptr queuedError;
    for (SyncRequest* request : batch) {
        runningCallsOf.push_back(request->From);
        try {
            (*request->Method)();
        } catch (...) {
            request->Error = std::current_exception();
        }
        runningCallsOf.pop_back();
        if (request->Queued) {
            if (request->Error && !queuedError) queuedError = request->Error;
            delete request;
            continue;
        }
        {
            std::lock_guard lock(Sync().Mutex);
            request->Done = true;
        }
        Sync().Changed.notify_all();
    }
    if (queuedError) std::rethrow_exception(queuedError);
    return !batch.empty();
}

// ---------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TThread)
void TThread::DescribeClass(TClassBuilder<TThread>&) {}

// What outlives a thread object that deleted itself: whether its thread has
// ended, and its result.
struct TThread::TRunState {
    // All guarded by the synchronisation lock.
    bool Launched = false;  // Start has stored the thread's handle
    bool Done = false;
    int ReturnValue = 0;
};

void TThread::Terminate() noexcept {
    FTerminated = true;
    if (FQueue) FQueue->Wake();
}

TThread::TThread(bool CreateSuspended)
    : ThreadID(NewThreadId()),
      FQueue(RegisterThreadQueue(ThreadID)),
      FState(std::make_shared<TRunState>()) {
    if (!CreateSuspended) {
        UnregisterThreadQueue(ThreadID);
        throw EThread("A thread is started by Start, not by its constructor");
    }
}

TThread::~TThread() {
    if (FThread.joinable()) {
        if (FThread.get_id() == std::this_thread::get_id()) {
            FThread.detach();
        } else {
            Terminate();
            WaitFor();
            FThread.join();
        }
    }
    {
        // Queued calls of this thread that have not run yet go with it.
        std::lock_guard lock(Sync().Mutex);
        auto& pending = Sync().Pending;
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [this](SyncRequest* r) {
                                         if (!r->Queued || r->From != ThreadID) return false;
                                         delete r;
                                         return true;
                                     }),
                      pending.end());
    }
    UnregisterThreadQueue(ThreadID);
}

void TThread::Start() {
    if (FStarted) throw EThread("Cannot call Start on a running or finished thread");
    FStarted = true;
    try {
        FThread = std::thread(&TThread::Run, this, FState);
    } catch (const std::system_error& e) {
        FStarted = false;
        throw EThread(AnsiString("Thread creation error: ") + e.what());
    }
    {
        std::lock_guard lock(Sync().Mutex);
        FState->Launched = true;
    }
    Sync().Changed.notify_all();
}

void TThread::Run(TThread* self, std::shared_ptr<TRunState> state) {
    AdoptThreadId(self->ThreadID);
    {
        // A thread that frees itself must not do so before Start is done
        // with the object.
        std::unique_lock lock(Sync().Mutex);
        Sync().Changed.wait(lock, [&] { return state->Launched; });
    }
    try {
        if (!self->Terminated()) self->Execute();
    } catch (...) {
        self->FFatalException = std::current_exception();
    }
    self->FFinished = true;
    const bool freeThread = self->FreeOnTerminate;
    try {
        self->DoTerminate();
    } catch (...) {
        // A failing end-of-thread handler cannot be reported anywhere better.
    }
    {
        std::lock_guard lock(Sync().Mutex);
        state->ReturnValue = self->ReturnValue;
    }
    if (freeThread) delete self;
    {
        std::lock_guard lock(Sync().Mutex);
        state->Done = true;
    }
    Sync().Changed.notify_all();
}

int TThread::WaitFor() {
    if (!FStarted) return ReturnValue;
    if (GetCurrentThreadId() == ThreadID) throw EThread("A thread cannot wait for itself");
    std::shared_ptr<TRunState> state = FState;
    const bool serveMain = OnMainThread();
    // That thread waits for the very call we are in: waiting for it would hang.
    if (serveMain && std::find(runningCallsOf.begin(), runningCallsOf.end(), ThreadID) != runningCallsOf.end())
        throw EThread("A thread cannot be waited for inside its own synchronised call");
    std::unique_lock lock(Sync().Mutex);
    while (!state->Done) {
        if (serveMain && !Sync().Pending.empty()) {
            lock.unlock();
            CheckSynchronize();
            lock.lock();
            continue;
        }
        Sync().Changed.wait(lock);
    }
    return state->ReturnValue;
}

void TThread::Synchronize(const std::function<void()>& method) {
    if (OnMainThread()) {
        method();
        return;
    }
    SyncRequest request;
    request.From = ThreadID;
    request.Method = &method;
    {
        std::lock_guard lock(Sync().Mutex);
        Sync().Pending.push_back(&request);
    }
    Sync().Changed.notify_all();
    WakeMain();
    {
        std::unique_lock lock(Sync().Mutex);
        Sync().Changed.wait(lock, [&] { return request.Done; });
    }
    if (request.Error) std::rethrow_exception(request.Error);
}

void TThread::Queue(std::function<void()> method) {
    if (OnMainThread()) {
        method();
        return;
    }
    auto* request = new SyncRequest;
    request->From = ThreadID;
    request->Queued = true;
    request->Owned = std::move(method);
    request->Method = &request->Owned;
    {
        std::lock_guard lock(Sync().Mutex);
        Sync().Pending.push_back(request);
    }
    Sync().Changed.notify_all();
    WakeMain();
}

void TThread::DoTerminate() {
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}
