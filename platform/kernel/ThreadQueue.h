// ThreadQueue: the message queue of one thread, a mutex-protected first-in
// first-out list of MSG. Any thread posts; the owning thread peeks, takes or
// waits with a time-out. A thread object's queue exists from the object's
// construction, so a post never has to be retried. The window layer uses the
// main thread's queue for its own loop.
#pragma once

#include "platform/rtl/WinTypes.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// Which messages a peek or wait looks for: window 0 = any, numbers 0..0 = any.
struct TMessageFilter {
    HWND Window = nullptr;
    UINT First = 0;
    UINT Last = 0;

    bool Matches(const MSG& msg) const;
};

class TThreadQueue {
public:
    explicit TThreadQueue(DWORD threadId);
    // Drops what is still queued (through the discard hook).
    ~TThreadQueue();
    TThreadQueue(const TThreadQueue&) = delete;
    TThreadQueue& operator=(const TThreadQueue&) = delete;

    DWORD ThreadId() const noexcept { return FThreadId; }

    // Appends the message (its time is stamped when 0), wakes a waiting owner
    // and then calls the wake-up hook. Never fails.
    void Post(const MSG& msg);
    // Post, but ahead of the first queued message that `behind` picks (at the
    // end when none): a message that answers one just taken overtakes what
    // came in after that one.
    void PostAhead(const MSG& msg, bool (*behind)(const MSG&));

    // The first matching message, taken out when remove is set; false when none.
    bool Peek(MSG& msg, bool remove, const TMessageFilter& filter = {});

    // Waits until a matching message is queued, Wake() is called or the time-out
    // (milliseconds, INFINITE = 0xFFFFFFFF) ran out; true when a matching
    // message is queued. The message stays in the queue.
    bool Wait(DWORD timeoutMs, const TMessageFilter& filter = {});

    // Wait and Peek in one: takes the first matching message within the time-out.
    bool Take(MSG& msg, DWORD timeoutMs, const TMessageFilter& filter = {});

    // Makes the current and the next Wait return without a message (used when
    // something other than a message needs the owning thread's attention).
    void Wake();

    std::size_t Count() const;

    // A descriptor that becomes readable on every Post and Wake, so the owning
    // thread can wait for its queue and for other descriptors in one poll.
    // Made on first use (-1 when the system has none to give); the queue
    // closes it. Once it is readable the owner calls TakeWakeSignal: it reads
    // the descriptor empty and tells whether a message is queued or Wake was
    // called (which it consumes, as a Wait does). False for the leftover
    // signal of a post whose message was already taken: the owner sleeps on.
    // A post after the read signals the descriptor again.
    int WakeDescriptor();
    bool TakeWakeSignal();

    // Drops every queued message through the discard hook.
    void Clear();

    // Called after every Post, on the posting thread, outside the queue's lock
    // (the window layer wakes its event loop with it).
    void SetWakeUpHook(std::function<void()> hook);
    // Called for every message dropped by Clear or the destructor, so messages
    // that carry an owned block (in lParam) free it.
    void SetDiscardHook(std::function<void(const MSG&)> hook);

private:
    bool TakeLocked(MSG& msg, bool remove, const TMessageFilter& filter);
    void Signal(int descriptor);

    const DWORD FThreadId;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<MSG> FMessages;
    bool FWoken = false;
    int FWakeDescriptor = -1;
    std::function<void()> FWakeUpHook;
    std::function<void(const MSG&)> FDiscardHook;
};

// Thread numbers: a thread object draws its number when it is constructed and
// its thread adopts it on start, so GetCurrentThreadId there returns it.
DWORD NewThreadId();
void AdoptThreadId(DWORD threadId);

// The registry of queues by thread number, used by PostThreadMessageA and the
// thread objects. A registered queue stays alive while someone holds it, even
// after it was unregistered.
std::shared_ptr<TThreadQueue> RegisterThreadQueue(DWORD threadId);
void UnregisterThreadQueue(DWORD threadId);
std::shared_ptr<TThreadQueue> FindThreadQueue(DWORD threadId);
// The calling thread's queue, created on first use for threads that are not
// thread objects (the main thread's exists from start-up).
std::shared_ptr<TThreadQueue> CurrentThreadQueue();
