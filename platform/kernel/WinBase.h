// WinBase: the kernel part of the operating-system layer: the millisecond clock,
// Sleep, thread identities, the threads' message queues, the memory status and
// the serial port calls (over POSIX termios and poll).
#pragma once

#include "platform/rtl/WinTypes.h"

#include <cstdint>
#include <functional>

using ULONGLONG = std::uint64_t;
using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;
using LPCSTR = const char*;
using LPMSG = MSG*;
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD MAXDWORD = 0xFFFFFFFF;

// ---------------------------------------------------------------------------
// Last error of the calling thread.

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
constexpr DWORD ERROR_TIMEOUT = 1460;

DWORD GetLastError();
void SetLastError(DWORD error);

// ---------------------------------------------------------------------------
// Locale information. The program runs with one fixed locale (see the format
// settings), whose week starts on Monday.

using LCID = DWORD;
using LCTYPE = DWORD;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x100C;   // "0" = Monday .. "6" = Sunday
// Copies the value with its terminating zero into Data and returns the count
// of characters written; with Size 0 returns the count needed; 0 for an
// unknown item or a buffer too small.
int GetLocaleInfo(LCID Locale, LCTYPE LCType, char* Data, int Size);

// ---------------------------------------------------------------------------
// Clock and sleep.

// Milliseconds of a monotonic 64-bit clock (it never wraps and does not follow
// changes of the wall clock, so waits across midnight behave).
ULONGLONG GetTickCount64();
// The low 32 bits of GetTickCount64: differences taken as DWORD stay right
// across its wrap after 49.7 days.
DWORD GetTickCount();

// Test hook: while set, both clocks read this function instead of the system
// clock (tests drive timers and time limits with it). An empty function puts
// the system clock back.
void SetTickCountHook(std::function<ULONGLONG()> hook);

void Sleep(DWORD milliseconds);

// ---------------------------------------------------------------------------
// The memory of the system in bytes. The page file is what may be committed:
// the physical memory and the swap space together; the available part is the
// memory the system can still hand out without swapping out (MemAvailable)
// plus the free swap. The sizes are 64-bit, so dwLength is the record's own
// size; the virtual address space is not measured (0).
using SIZE_T = std::uint64_t;
struct MEMORYSTATUS {
    DWORD dwLength = 0;
    DWORD dwMemoryLoad = 0;   // percent of the physical memory in use
    SIZE_T dwTotalPhys = 0;
    SIZE_T dwAvailPhys = 0;
    SIZE_T dwTotalPageFile = 0;
    SIZE_T dwAvailPageFile = 0;
    SIZE_T dwTotalVirtual = 0;
    SIZE_T dwAvailVirtual = 0;
};
void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer);
// Tests put their own figures in place of the system's (an empty hook ends that).
void SetMemoryStatusHook(std::function<void(MEMORYSTATUS&)> hook);

// ---------------------------------------------------------------------------
// Thread identities and the threads' message queues.

// This layer's own thread numbers (never 0). A thread object gets its number
// when it is constructed, before its thread runs, so its queue can take posts
// at once; other threads get one on first use.
DWORD GetCurrentThreadId();

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_USER = 0x0400;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Queues a message for the thread (window handle 0). Fails only when no thread
// with that number exists (ERROR_INVALID_THREAD_ID); the caller then still owns
// whatever lParam points to.
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
inline BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PostThreadMessageA(threadId, msg, wParam, lParam);
}

// Looks at the calling thread's queue without waiting: the first message whose
// window matches hWnd (0 = any) and whose number lies in [filterMin, filterMax]
// (both 0 = any). PM_REMOVE takes it out of the queue. (The window layer's
// PeekMessage and GetMessage use the same queue and add painting and timers.)
BOOL PeekMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg);

// Waits for and removes the next matching message of the calling thread's
// queue. Returns 0 for WM_QUIT, -1 for a null msg, else nonzero.
BOOL GetMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax);

// ---------------------------------------------------------------------------
// Waiting for handles and messages.

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
constexpr DWORD QS_ALLINPUT = 0x04FF;

// Sleeps until one of the handles is signalled, the calling thread's queue
// holds a message, or the time-out (milliseconds, INFINITE) runs out, without
// using the processor meanwhile. A serial port is signalled while bytes wait
// to be read (unless its event mask leaves EV_RXCHAR out, see SetCommMask)
// and once its device has gone away (a read would then fail at once).
// Returns WAIT_OBJECT_0 + i for the first signalled handle, WAIT_OBJECT_0 +
// nCount for the queue (a message already queued counts, and so does a
// TThreadQueue::Wake, also one that came just before the wait), WAIT_TIMEOUT,
// or WAIT_FAILED for a handle that is not open, more than 63 handles or
// fWaitAll (not served here). dwWakeMask 0 leaves the queue out of the wait.
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask);

// ---------------------------------------------------------------------------
// Serial ports.
//
// CreateFileA opens "COMn" (also written "\\.\COMn"), n >= 1. The device is a
// link named COMn in the ports folder ($KW4170_PORTS_DIR, else
// $XDG_CONFIG_HOME/kw4170/ports, else ~/.config/kw4170/ports), else
// /dev/ttyS(n-1). The port is opened exclusively and in raw mode; other names
// are not served here.

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
inline HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                         LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                         DWORD flagsAndAttributes, HANDLE templateFile) {
    return CreateFileA(fileName, desiredAccess, shareMode, security, creationDisposition,
                       flagsAndAttributes, templateFile);
}

// Closing 0, INVALID_HANDLE_VALUE or an already closed handle fails with
// ERROR_INVALID_HANDLE and does nothing else.
BOOL CloseHandle(HANDLE handle);

// Reads follow the port's COMMTIMEOUTS. When the device has gone away (hang-up,
// unplugged adapter) the read fails, but only after the time it was allowed to
// wait, so a caller that retries until its own limit does not spin.
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped);
// Takes bytes the port has already received ahead of the caller, without
// waiting and without asking the device: at most bytesToRead, ending with the
// first `last` among them; the bytes after it stay for the next read. The count
// taken, 0 when none is at hand (ReadFile then waits for more) or the handle
// is not open. Lets a caller read a line or wait for a byte a chunk at a time.
DWORD ReadReceived(HANDLE handle, LPVOID buffer, DWORD bytesToRead, char last);
// A write that cannot finish within the write time-outs fails with
// ERROR_TIMEOUT; bytesWritten tells how much went out.
BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;

constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;

constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_TOGGLE = 3;

constexpr DWORD CBR_110 = 110;
constexpr DWORD CBR_300 = 300;
constexpr DWORD CBR_600 = 600;
constexpr DWORD CBR_1200 = 1200;
constexpr DWORD CBR_2400 = 2400;
constexpr DWORD CBR_4800 = 4800;
constexpr DWORD CBR_9600 = 9600;
constexpr DWORD CBR_19200 = 19200;
constexpr DWORD CBR_38400 = 38400;
constexpr DWORD CBR_57600 = 57600;
constexpr DWORD CBR_115200 = 115200;

// Line settings of a serial port.
struct DCB {
    DWORD DCBlength = sizeof(DCB);
    DWORD BaudRate = 0;
    DWORD fBinary : 1 = 1;
    DWORD fParity : 1 = 0;            // check parity of received bytes
    DWORD fOutxCtsFlow : 1 = 0;
    DWORD fOutxDsrFlow : 1 = 0;
    DWORD fDtrControl : 2 = DTR_CONTROL_ENABLE;
    DWORD fDsrSensitivity : 1 = 0;
    DWORD fTXContinueOnXoff : 1 = 0;
    DWORD fOutX : 1 = 0;              // XON/XOFF when sending
    DWORD fInX : 1 = 0;               // XON/XOFF when receiving
    DWORD fErrorChar : 1 = 0;
    DWORD fNull : 1 = 0;
    DWORD fRtsControl : 2 = RTS_CONTROL_ENABLE;
    DWORD fAbortOnError : 1 = 0;
    DWORD fDummy2 : 17 = 0;
    WORD wReserved = 0;
    WORD XonLim = 0;
    WORD XoffLim = 0;
    BYTE ByteSize = 8;
    BYTE Parity = NOPARITY;
    BYTE StopBits = ONESTOPBIT;
    char XonChar = 0x11;
    char XoffChar = 0x13;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    WORD wReserved1 = 0;
};
using LPDCB = DCB*;

BOOL GetCommState(HANDLE handle, LPDCB dcb);
// Applies rate, data bits, parity, stop bits and flow control; hardware flow
// control (both directions, the line has one switch) is on exactly when
// fOutxCtsFlow is, RTS_CONTROL_HANDSHAKE alone leaves RTS as it is. The rate must be
// one of the standard rates 110 ... 921600; any other rate, byte size or parity
// fails with ERROR_INVALID_PARAMETER and leaves the port as it was.
BOOL SetCommState(HANDLE handle, LPDCB dcb);

// Read and write time-outs in milliseconds. A read of n bytes ends when n bytes
// came, when ReadTotalTimeoutMultiplier * n + ReadTotalTimeoutConstant ran out
// (if either is nonzero), or when more than ReadIntervalTimeout passed between
// two bytes (if nonzero). ReadIntervalTimeout = MAXDWORD with both totals 0
// returns at once with what is waiting; all 0 waits until n bytes came.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout = 0;
    DWORD ReadTotalTimeoutMultiplier = 0;
    DWORD ReadTotalTimeoutConstant = 0;
    DWORD WriteTotalTimeoutMultiplier = 0;
    DWORD WriteTotalTimeoutConstant = 0;
};
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;

BOOL SetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts);
BOOL GetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts);

constexpr DWORD PURGE_TXABORT = 0x0001;
constexpr DWORD PURGE_RXABORT = 0x0002;
constexpr DWORD PURGE_TXCLEAR = 0x0004;
constexpr DWORD PURGE_RXCLEAR = 0x0008;

// Discards bytes received and not yet read (RXCLEAR) and bytes written and not
// yet sent (TXCLEAR). Nothing is pending here, so the ABORT flags do nothing.
BOOL PurgeComm(HANDLE handle, DWORD flags);

// State of a port's queues.
struct COMSTAT {
    DWORD fCtsHold : 1 = 0;
    DWORD fDsrHold : 1 = 0;
    DWORD fRlsdHold : 1 = 0;
    DWORD fXoffHold : 1 = 0;
    DWORD fXoffSent : 1 = 0;
    DWORD fEof : 1 = 0;
    DWORD fTxim : 1 = 0;
    DWORD fReserved : 25 = 0;
    DWORD cbInQue = 0;     // bytes received and waiting to be read
    DWORD cbOutQue = 0;    // bytes written and not yet sent
};
using LPCOMSTAT = COMSTAT*;

// What a wait on a port (MsgWaitForMultipleObjects) watches besides the
// device going away, which it always does: EV_RXCHAR, bytes to read. A port
// opens with EV_RXCHAR; a thread that reads only in its own exchanges leaves
// it out, so bytes that come between them do not wake it.
constexpr DWORD EV_RXCHAR = 0x0001;
BOOL SetCommMask(HANDLE handle, DWORD eventMask);
BOOL GetCommMask(HANDLE handle, LPDWORD eventMask);

// Reports the waiting bytes; errors is set to 0 (line errors are not tracked).
// Fails once the device has gone away and nothing is left to read.
BOOL ClearCommError(HANDLE handle, LPDWORD errors, LPCOMSTAT stat);
