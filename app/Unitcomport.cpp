// Unitcomport: serial port routines over the platform's serial calls.
#include "app/Unitcomport.h"

#include "platform/rtl/SysUtils.h"
#include "platform/kernel/WinBase.h"

#include <algorithm>

namespace {

constexpr char CR = '\r';
constexpr char Prompt = '>';
constexpr DWORD PortTimeoutMs = 1000;

// A wait measured on the 64-bit monotonic clock, so no wrap ends it early or late.
class TWait {
public:
    explicit TWait(unsigned limitMs) : FStart(GetTickCount64()), FLimit(limitMs) {}
    bool RanOut() const { return GetTickCount64() - FStart > FLimit; }

private:
    ULONGLONG FStart;
    ULONGLONG FLimit;
};

void WriteByte(HANDLE port, char c) {
    DWORD written = 0;
    WriteFile(port, &c, 1, &written, nullptr);   // a byte that did not go out shows as a missing echo
}

// One byte within the port's time-outs. False when the port failed: the device
// has gone away and no wait should go on polling it.
bool ReadByte(HANDLE port, char& c, bool& got) {
    DWORD count = 0;
    if (!ReadFile(port, &c, 1, &count, nullptr)) {
        got = false;
        return false;
    }
    got = count == 1;
    return true;
}

// The bytes that have arrived, up to and including `last`, at most `capacity`
// (> 0); when none is at hand, waits within the port's time-outs for one. The
// count read (0 when none came in time), -1 when the port failed. Taking what
// has arrived a chunk at a time keeps a line from costing a call and a clock
// reading per byte.
int ReadChunk(HANDLE port, char* out, DWORD capacity, char last) {
    if (const DWORD n = ReadReceived(port, out, capacity, last)) return static_cast<int>(n);
    bool got;
    if (!ReadByte(port, out[0], got)) return -1;
    return got ? 1 : 0;
}

// Reads bytes until `awaited` comes or the wait runs out; true when it came.
bool AwaitByte(HANDLE port, char awaited, const TWait& wait) {
    char chunk[256];
    for (;;) {
        const int n = ReadChunk(port, chunk, sizeof chunk, awaited);
        if (n < 0) return false;
        if (n > 0 && chunk[n - 1] == awaited) return true;
        if (wait.RanOut()) return false;
    }
}

AnsiString ReadLine(HANDLE port, unsigned limitMs) {
    TWait wait(limitMs);
    std::string text;
    text.reserve(128);   // a readings line, without growing byte by byte
    char chunk[256];
    for (;;) {
        // One byte more than a line may hold tells a line too long.
        const DWORD room = static_cast<DWORD>(std::min<std::size_t>(sizeof chunk, static_cast<std::size_t>(MaxReplyLine) + 1 - text.size()));
        const int n = ReadChunk(port, chunk, room, CR);
        if (n < 0) return AnsiString();
        text.append(chunk, static_cast<std::size_t>(n));
        if (static_cast<int>(text.size()) > MaxReplyLine) return AnsiString();
        if (wait.RanOut()) return AnsiString();
        if (n > 0 && chunk[n - 1] == CR) break;
    }
    return AnsiString(std::move(text));
}

}  // namespace

HANDLE OpenComPort(int port, int baudRate) {
    AnsiString name = "COM" + IntToStr(port);
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return h;
    COMMTIMEOUTS timeouts;
    timeouts.ReadIntervalTimeout = PortTimeoutMs;
    timeouts.ReadTotalTimeoutMultiplier = PortTimeoutMs;
    timeouts.ReadTotalTimeoutConstant = PortTimeoutMs;
    timeouts.WriteTotalTimeoutMultiplier = PortTimeoutMs;
    timeouts.WriteTotalTimeoutConstant = PortTimeoutMs;
    SetCommTimeouts(h, &timeouts);
    DCB dcb;
    GetCommState(h, &dcb);
    dcb.BaudRate = static_cast<DWORD>(baudRate);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = 1;
    dcb.fParity = 0;
    dcb.fOutxCtsFlow = 0;
    dcb.fOutxDsrFlow = 0;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    SetCommState(h, &dcb);
    return h;
}

void CloseComPort(HANDLE port) { CloseHandle(port); }

int SendDeviceCommand(HANDLE port, const AnsiString& command) {
    PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);
    WriteByte(port, CR);
    TWait promptWait(PromptLimitMs);
    bool prompted = AwaitByte(port, Prompt, promptWait);
    // A prompt that came only after the limit does not count.
    if (!prompted || promptWait.RanOut()) return SendNoPrompt;
    for (char c : command.view()) {
        WriteByte(port, c);
        // A character seen after the limit still counts: only a missing one fails.
        if (!AwaitByte(port, c, TWait(EchoLimitMs))) return SendNoEcho;
    }
    WriteByte(port, CR);
    return SendOk;
}

AnsiString ReadDeviceLine(HANDLE port) { return ReadLine(port, ReplyLimitMs); }

AnsiString ReadDeviceLineLong(HANDLE port) { return ReadLine(port, LongReplyLimitMs); }

int ReadWaitingBytes(HANDLE port, char* buffer, int capacity) {
    DWORD errors = 0;
    COMSTAT stat;
    if (!ClearCommError(port, &errors, &stat)) return -1;
    DWORD want = std::min<DWORD>(stat.cbInQue, static_cast<DWORD>(capacity));
    if (want == 0) return 0;
    DWORD count = 0;
    if (!ReadFile(port, buffer, want, &count, nullptr)) return -1;
    return static_cast<int>(count);
}

bool ComPortLost(HANDLE port) {
    DWORD errors = 0;
    COMSTAT stat;
    return !ClearCommError(port, &errors, &stat);
}
