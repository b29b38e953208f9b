// ThreadQueue: the per-thread message FIFO and the registry that finds a queue
// by thread number.
#include "platform/kernel/ThreadQueue.h"

#include "platform/kernel/WinBase.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include <sys/eventfd.h>
#include <unistd.h>

// Passes messages between threads: a poster looks up the receiver's queue by thread number,
// inserts under the queue's mutex, then wakes the receiver. The receiver can sleep on the
// condition variable through Wait or Take, or poll an eventfd and then call TakeWakeSignal. FWoken
// carries a wake that has no message, under the same mutex as the list. Hooks run after that mutex
// is released, so they may call back into a queue. The registry has its own lock and shares
// ownership, so a queue found there outlives its removal.
bool TMessageFilter::Matches(const MSG& msg) const {
    if (Window && msg.hwnd != Window) return false;
    // This test must precede the range check, where 0..0 would admit message number 0 alone.
    if (First == 0 && Last == 0) return true;
    return msg.message >= First && msg.message <= Last;
}

TThreadQueue::TThreadQueue(DWORD threadId) : FThreadId(threadId) {}

TThreadQueue::~TThreadQueue() {
    Clear();
    if (FWakeDescriptor >= 0) ::close(FWakeDescriptor);
}

// Adds 1 to the eventfd counter; a negative descriptor means there is none to signal.
void TThreadQueue::Signal(int descriptor) {
    if (descriptor < 0) return;
    const std::uint64_t one = 1;
    ssize_t n;
    do {
        n = ::write(descriptor, &one, sizeof one);
    } while (n < 0 && errno == EINTR);
    // EAGAIN: the counter is full, so it is readable already.
}

void TThreadQueue::Post(const MSG& msg) { PostAhead(msg, nullptr); }

void TThreadQueue::PostAhead(const MSG& msg, bool (*behind)(const MSG&)) {
    std::function<void()> hook;
    int descriptor;
    {
        std::lock_guard lock(FMutex);
        auto at = behind ? std::find_if(FMessages.begin(), FMessages.end(), behind) : FMessages.end();
        at = FMessages.insert(at, msg);
        if (at->time == 0) at->time = GetTickCount();
        // The hook is copied under the lock and called after it, since FMutex is not recursive. A
        // hook replaced meanwhile may therefore still run once.
        hook = FWakeUpHook;
        descriptor = FWakeDescriptor;
    }
    FChanged.notify_all();
    // The descriptor lives as long as the queue, which the poster holds.
    Signal(descriptor);
    if (hook) hook();
}

int TThreadQueue::WakeDescriptor() {
    std::lock_guard lock(FMutex);
    // Non-blocking, so TakeWakeSignal's read returns at once when the counter is 0. A failure
    // leaves -1, and the next call tries again.
    if (FWakeDescriptor < 0) FWakeDescriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return FWakeDescriptor;
}

bool TThreadQueue::TakeWakeSignal() {
    int descriptor;
    {
        std::lock_guard lock(FMutex);
        descriptor = FWakeDescriptor;
    }
    if (descriptor >= 0) {
        std::uint64_t count;
        ssize_t n;
        do {
            // One read resets the whole counter: after three posts it yields 3, and the descriptor
            // is no longer readable.
            n = ::read(descriptor, &count, sizeof count);
        } while (n < 0 && errno == EINTR);
    }
    // Looked at after the read: a post that the read took the signal of has
    // its message in the queue by now.
    std::lock_guard lock(FMutex);
    // FWoken is consumed only when the list is empty; with a message queued it stays set for a
    // later call.
    return !FMessages.empty() || std::exchange(FWoken, false);
}

// The caller must hold FMutex. Scans from the front and leaves msg untouched when nothing matches.
bool TThreadQueue::TakeLocked(MSG& msg, bool remove, const TMessageFilter& filter) {
    for (auto it = FMessages.begin(); it != FMessages.end(); ++it) {
        if (!filter.Matches(*it)) continue;
        msg = *it;
        if (remove) FMessages.erase(it);
        return true;
    }
    return false;
}

bool TThreadQueue::Peek(MSG& msg, bool remove, const TMessageFilter& filter) {
    std::lock_guard lock(FMutex);
    return TakeLocked(msg, remove, filter);
}

bool TThreadQueue::Wait(DWORD timeoutMs, const TMessageFilter& filter) {
    MSG unused;
    std::unique_lock lock(FMutex);
    auto ready = [&] { return FWoken || TakeLocked(unused, false, filter); };
    if (timeoutMs == INFINITE) {
        FChanged.wait(lock, ready);
    } else {
        // A time-out of 0 checks the condition without sleeping.
        FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    // Cleared whatever ended the wait, so several Wake calls before one wait count as one.
    FWoken = false;
    return TakeLocked(unused, false, filter);
}

bool TThreadQueue::Take(MSG& msg, DWORD timeoutMs, const TMessageFilter& filter) {
    std::unique_lock lock(FMutex);
    auto ready = [&] { return FWoken || TakeLocked(msg, false, filter); };
    if (timeoutMs == INFINITE) {
        FChanged.wait(lock, ready);
    } else {
        FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    FWoken = false;
    // Removal happens under the lock that the wait reacquired, so no other taker can slip in
    // between. After a Wake without a match this returns false, even with INFINITE.
    return TakeLocked(msg, true, filter);
}

void TThreadQueue::Wake() {
    int descriptor;
    {
        std::lock_guard lock(FMutex);
        // Set under the lock, so a waiter cannot miss it between testing its condition and falling
        // asleep.
        FWoken = true;
        descriptor = FWakeDescriptor;
    }
    FChanged.notify_all();
    Signal(descriptor);
}

std::size_t TThreadQueue::Count() const {
    std::lock_guard lock(FMutex);
    return FMessages.size();
}

void TThreadQueue::Clear() {
    std::deque<MSG> dropped;
    std::function<void(const MSG&)> discard;
    {
        std::lock_guard lock(FMutex);
        // Swapping empties the queue in one step; messages posted while the discard hook runs stay
        // queued.
        dropped.swap(FMessages);
        discard = FDiscardHook;
    }
    if (discard) {
        for (const MSG& msg : dropped) discard(msg);
    }
}

void TThreadQueue::SetWakeUpHook(std::function<void()> hook) {
    std::lock_guard lock(FMutex);
    FWakeUpHook = std::move(hook);
}

void TThreadQueue::SetDiscardHook(std::function<void(const MSG&)> hook) {
    std::lock_guard lock(FMutex);
    FDiscardHook = std::move(hook);
}

// ---------------------------------------------------------------------------

namespace {

struct QueueRegistry {
    std::mutex Mutex;
    std::unordered_map<DWORD, std::shared_ptr<TThreadQueue>> Queues;
};

// Never destroyed: threads may unregister while the program exits.
QueueRegistry& Registry() {
    static QueueRegistry& registry = *new QueueRegistry;
    return registry;
}

// Removes a queue that CurrentThreadQueue created when its thread ends.
struct ImplicitQueueGuard {
    // 0 means nothing to unregister; NewThreadId skips that number.
    DWORD ThreadId = 0;
    ~ImplicitQueueGuard() {
        if (ThreadId) UnregisterThreadQueue(ThreadId);
    }
};
thread_local ImplicitQueueGuard implicitQueue;

// The main thread's queue exists before anyone posts to it.
[[maybe_unused]] const bool mainQueueCreated = (CurrentThreadQueue(), true);

}  // namespace

std::shared_ptr<TThreadQueue> RegisterThreadQueue(DWORD threadId) {
    QueueRegistry& registry = Registry();
    std::lock_guard lock(registry.Mutex);
    auto& slot = registry.Queues[threadId];
    // Registering a number twice returns the existing queue with its messages.
    if (!slot) slot = std::make_shared<TThreadQueue>(threadId);
    return slot;
}

void UnregisterThreadQueue(DWORD threadId) {
    std::shared_ptr<TThreadQueue> queue;
    {
        QueueRegistry& registry = Registry();
        std::lock_guard lock(registry.Mutex);
        auto it = registry.Queues.find(threadId);
        if (it == registry.Queues.end()) return;
        queue = std::move(it->second);
        registry.Queues.erase(it);
    }
    // The last holder's release (maybe this one) drops the leftovers, outside
    // the registry lock, since discard hooks may post elsewhere.
    queue.reset();
}

std::shared_ptr<TThreadQueue> FindThreadQueue(DWORD threadId) {
    QueueRegistry& registry = Registry();
    std::lock_guard lock(registry.Mutex);
    auto it = registry.Queues.find(threadId);
    return it == registry.Queues.end() ? nullptr : it->second;
}

std::shared_ptr<TThreadQueue> CurrentThreadQueue() {
    const DWORD id = GetCurrentThreadId();
    if (auto queue = FindThreadQueue(id)) return queue;
    // Reached only when no queue is registered, so the guard leaves a thread object's queue to its
    // owner.
    implicitQueue.ThreadId = id;
    return RegisterThreadQueue(id);
}
