// The serial port calls over a pseudo-terminal pair: the test holds the master
// side (the "device") and points a COM number at the slave side through the
// ports folder. Covers opening and its failures, raw bytes both ways, line
// settings, read time-outs, purge, the waiting count and a hang-up.
// KW_TEST_LABEL_THREAD: also run under ThreadSanitizer.
#include "platform/kernel/WinBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A pseudo-terminal pair and a ports folder with COM7 -> the slave side.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        FMaster = posix_openpt(O_RDWR | O_NOCTTY);
        if (FMaster < 0) GTEST_SKIP() << "no pseudo-terminals on this machine";
        ASSERT_EQ(grantpt(FMaster), 0);
        ASSERT_EQ(unlockpt(FMaster), 0);
        FSlavePath = ptsname(FMaster);

        char tmpl[] = "/tmp/kw4170-ports-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        FPortsDir = tmpl;
        fs::create_symlink(FSlavePath, FPortsDir / "COM7");
        setenv("KW4170_PORTS_DIR", FPortsDir.c_str(), 1);
    }

    void TearDown() override {
        if (FPort != INVALID_HANDLE_VALUE) CloseHandle(FPort);
        CloseMaster();
        unsetenv("KW4170_PORTS_DIR");
        std::error_code ec;
        fs::remove_all(FPortsDir, ec);
    }

    HANDLE Open(const char* name = "COM7") {
        return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }

    void OpenPort() {
        FPort = Open();
        ASSERT_NE(FPort, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    }

    void SetTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
        COMMTIMEOUTS t;
        t.ReadIntervalTimeout = interval;
        t.ReadTotalTimeoutMultiplier = multiplier;
        t.ReadTotalTimeoutConstant = constant;
        t.WriteTotalTimeoutMultiplier = 100;
        t.WriteTotalTimeoutConstant = 100;
        ASSERT_TRUE(SetCommTimeouts(FPort, &t));
    }

    void DeviceSends(const std::string& bytes) {
        ASSERT_EQ(write(FMaster, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // What the port sent, collected until nothing more comes for a moment.
    std::string DeviceReceives() {
        std::string got;
        pollfd p{FMaster, POLLIN, 0};
        while (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
            char buf[256];
            const ssize_t n = read(FMaster, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    DWORD WaitingBytes() {
        COMSTAT stat;
        DWORD errors = 99;
        EXPECT_TRUE(ClearCommError(FPort, &errors, &stat));
        EXPECT_EQ(errors, 0u);
        return stat.cbInQue;
    }

    // Bytes written on the master side reach the slave's queue shortly after.
    void WaitUntilWaiting(DWORD count) {
        const auto start = Clock::now();
        while (WaitingBytes() < count && MillisecondsSince(start) < 2000) Sleep(1);
        ASSERT_EQ(WaitingBytes(), count);
    }

    void CloseMaster() {
        if (FMaster >= 0) close(FMaster);
        FMaster = -1;
    }

    int FMaster = -1;
    std::string FSlavePath;
    fs::path FPortsDir;
    HANDLE FPort = INVALID_HANDLE_VALUE;
};

}  // namespace

TEST_F(SerialPortTest, OpensOnlyExistingPortsByName) {
    fs::create_symlink(FPortsDir / "missing-device", FPortsDir / "COM8");  // broken link
    {
        std::FILE* f = std::fopen((FPortsDir / "plain-file").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    fs::create_symlink(FPortsDir / "plain-file", FPortsDir / "COM9");       // not a terminal

    struct Case {
        const char* Name;
        bool Opens;
    };
    const Case cases[] = {
        {"COM7", true},
        {"\\\\.\\com7", true},   // device-path form, any case
        {"COM0", false},         // the settings default names no device
        {"COM8", false},         // a broken link does not fall back to a serial device
        {"COM9", false},
        {"COM", false},
        {"COM7x", false},
        {"LPT1", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        HANDLE h = CreateFileA(c.Name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.Opens) << (c.Name ? c.Name : "(null)");
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        } else {
            EXPECT_NE(GetLastError(), ERROR_SUCCESS) << (c.Name ? c.Name : "(null)");
        }
    }
}

TEST_F(SerialPortTest, WithoutALinkTheNumberNamesTheSerialDeviceOneBelow) {
    // COM200 -> /dev/ttyS199, which no machine has.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(Open("COM200"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(SerialPortTest, IsExclusiveUntilClosed) {
    OpenPort();
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(Open(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Used by this thread (which then finds it without the handle table)
    // and closed: the device is free again at once.
    ASSERT_TRUE(PurgeComm(FPort, PURGE_RXCLEAR | PURGE_TXCLEAR));
    ASSERT_TRUE(CloseHandle(FPort));
    FPort = Open();
    EXPECT_NE(FPort, INVALID_HANDLE_VALUE);
}

TEST_F(SerialPortTest, ClosingABadHandleFailsHarmlessly) {
    OpenPort();
    HANDLE h = FPort;
    ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR));   // the handle this thread used last
    ASSERT_TRUE(CloseHandle(h));
    FPort = INVALID_HANDLE_VALUE;
    for (HANDLE bad : {h, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        char c;
        DWORD n = 99;
        EXPECT_FALSE(ReadFile(bad, &c, 1, &n, nullptr));
        EXPECT_EQ(n, 0u);
        EXPECT_FALSE(WriteFile(bad, "x", 1, &n, nullptr));
        EXPECT_FALSE(PurgeComm(bad, PURGE_RXCLEAR | PURGE_TXCLEAR));
    }
}

TEST_F(SerialPortTest, BytesPassUnchangedBothWays) {
    OpenPort();
    SetTimeouts(MAXDWORD, 0, 0);
    // Control characters a terminal would act on: CR, LF, Ctrl-C, Ctrl-S,
    // Ctrl-Q, DEL, backspace, and the upper half of the code page.
    const std::string bytes("\r\n\x03\x13\x11\x7f\x08>zr\xC0\xFF\x00", 13);
    DeviceSends(bytes);
    WaitUntilWaiting(static_cast<DWORD>(bytes.size()));
    char buf[64];
    DWORD n = 0;
    ASSERT_TRUE(ReadFile(FPort, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), bytes);
    EXPECT_EQ(DeviceReceives(), "");  // nothing echoed back to the device

    DWORD written = 0;
    ASSERT_TRUE(WriteFile(FPort, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    EXPECT_EQ(DeviceReceives(), bytes);  // no LF -> CR LF on output
}

TEST_F(SerialPortTest, LineSettingsTakeEveryStandardRateAndRefuseOthers) {
    OpenPort();
    DCB dcb;
    ASSERT_TRUE(GetCommState(FPort, &dcb));
    for (DWORD rate : {110u, 300u, 600u, 1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u,
                       230400u, 460800u, 921600u}) {
        dcb.BaudRate = rate;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = 1;
        dcb.fParity = 0;
        dcb.fOutxCtsFlow = 0;
        dcb.fOutxDsrFlow = 0;
        dcb.fOutX = 0;
        dcb.fInX = 0;
        ASSERT_TRUE(SetCommState(FPort, &dcb)) << rate;
        DCB back;
        ASSERT_TRUE(GetCommState(FPort, &back));
        EXPECT_EQ(back.BaudRate, rate);
        EXPECT_EQ(back.ByteSize, 8);
        EXPECT_EQ(back.Parity, NOPARITY);
        EXPECT_EQ(back.StopBits, ONESTOPBIT);
        EXPECT_EQ(back.fOutxCtsFlow, 0u);
        EXPECT_EQ(back.fOutX, 0u);
        EXPECT_EQ(back.fInX, 0u);
    }

    struct Bad {
        DWORD Rate;
        BYTE Size;
        BYTE Parity;
        BYTE Stop;
    };
    const Bad bad[] = {
        {14400, 8, NOPARITY, ONESTOPBIT},  // not a rate the line supports
        {0, 8, NOPARITY, ONESTOPBIT},
        {1000000, 8, NOPARITY, ONESTOPBIT},
        {9600, 9, NOPARITY, ONESTOPBIT},
        {9600, 4, NOPARITY, ONESTOPBIT},
        {9600, 8, 5, ONESTOPBIT},
        {9600, 8, NOPARITY, 3},
        {9600, 8, NOPARITY, ONE5STOPBITS},  // 1.5 stop bits only with 5 data bits
    };
    for (const Bad& b : bad) {
        DCB d = dcb;
        d.BaudRate = b.Rate;
        d.ByteSize = b.Size;
        d.Parity = b.Parity;
        d.StopBits = b.Stop;
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(SetCommState(FPort, &d)) << b.Rate << " " << int(b.Size);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        DCB back;
        ASSERT_TRUE(GetCommState(FPort, &back));
        EXPECT_EQ(back.BaudRate, 921600u);  // unchanged
        EXPECT_EQ(back.ByteSize, 8);
    }

    // Other settings read back as set (a pseudo-terminal keeps 8 bits without
    // parity whatever is asked, so those two are not checked here).
    dcb.BaudRate = 9600;
    dcb.StopBits = TWOSTOPBITS;
    dcb.fOutX = 1;
    dcb.fInX = 1;
    ASSERT_TRUE(SetCommState(FPort, &dcb));
    DCB back;
    ASSERT_TRUE(GetCommState(FPort, &back));
    EXPECT_EQ(back.BaudRate, 9600u);
    EXPECT_EQ(back.StopBits, TWOSTOPBITS);
    EXPECT_EQ(back.fOutX, 1u);
    EXPECT_EQ(back.fInX, 1u);
}

// Hardware flow control follows the CTS output switch: a caller that turns
// it off while passing back the RTS handshake mode GetCommState reported
// gets writes that never wait for CTS; turned on, it reads back on.
TEST_F(SerialPortTest, HardwareFlowControlFollowsTheCtsOutputSwitch) {
    OpenPort();
    DCB dcb;
    ASSERT_TRUE(GetCommState(FPort, &dcb));
    dcb.BaudRate = 9600;
    dcb.fOutxCtsFlow = 1;
    ASSERT_TRUE(SetCommState(FPort, &dcb));
    DCB back;
    ASSERT_TRUE(GetCommState(FPort, &back));
    EXPECT_EQ(back.fOutxCtsFlow, 1u);
    EXPECT_EQ(back.fRtsControl, static_cast<DWORD>(RTS_CONTROL_HANDSHAKE));

    back.fOutxCtsFlow = 0;   // RTS handshake kept as reported
    ASSERT_TRUE(SetCommState(FPort, &back));
    DCB after;
    ASSERT_TRUE(GetCommState(FPort, &after));
    EXPECT_EQ(after.fOutxCtsFlow, 0u);
}

TEST_F(SerialPortTest, OneByteReadReturnsTheByteOrNothingWithinTheTimeOuts) {
    OpenPort();
    SetTimeouts(50, 50, 50);  // one byte: at most 50 * 1 + 50 ms
    char c = 0;
    DWORD n = 99;

    // Nothing comes: an empty, successful read after the total time-out.
    auto start = Clock::now();
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_GE(MillisecondsSince(start), 95);
    EXPECT_LT(MillisecondsSince(start), 1000);

    // With the link's own time-outs (up to 2000 ms for one byte), a byte
    // already waiting comes back at once...
    SetTimeouts(1000, 1000, 1000);
    DeviceSends(">");
    WaitUntilWaiting(1);
    start = Clock::now();
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &n, nullptr));
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(c, '>');
    EXPECT_LT(MillisecondsSince(start), 900);

    // ...and a byte that comes during the wait ends it.
    std::thread device([this] {
        Sleep(40);
        DeviceSends("A");
    });
    start = Clock::now();
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &n, nullptr));
    device.join();
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(c, 'A');
    EXPECT_LT(MillisecondsSince(start), 1500);
}

TEST_F(SerialPortTest, ReadTimeOutModes) {
    OpenPort();
    char buf[16];
    DWORD n = 0;

    // Returns at once with what is waiting.
    SetTimeouts(MAXDWORD, 0, 0);
    auto start = Clock::now();
    ASSERT_TRUE(ReadFile(FPort, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_LT(MillisecondsSince(start), 900);

    // The gap after the last byte ends a longer read before its total.
    SetTimeouts(60, 0, 5000);
    DeviceSends("abc");
    WaitUntilWaiting(3);
    start = Clock::now();
    ASSERT_TRUE(ReadFile(FPort, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "abc");
    EXPECT_GE(MillisecondsSince(start), 55);
    EXPECT_LT(MillisecondsSince(start), 2000);

    // The total grows with the count: 10 bytes at 10 ms each plus 20.
    SetTimeouts(0, 10, 20);
    start = Clock::now();
    ASSERT_TRUE(ReadFile(FPort, buf, 10, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_GE(MillisecondsSince(start), 115);
    EXPECT_LT(MillisecondsSince(start), 1000);

    // A read that asks for what is waiting takes it all without waiting.
    DeviceSends("0123456789");
    WaitUntilWaiting(10);
    SetTimeouts(1000, 1000, 1000);
    start = Clock::now();
    ASSERT_TRUE(ReadFile(FPort, buf, WaitingBytes(), &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "0123456789");
    EXPECT_LT(MillisecondsSince(start), 900);
}

TEST_F(SerialPortTest, PurgeDiscardsWhatIsWaiting) {
    OpenPort();
    SetTimeouts(MAXDWORD, 0, 0);
    DeviceSends("stale reply\r");
    WaitUntilWaiting(12);
    ASSERT_TRUE(PurgeComm(FPort, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR));
    EXPECT_EQ(WaitingBytes(), 0u);
    char buf[16];
    DWORD n = 99;
    ASSERT_TRUE(ReadFile(FPort, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u);

    // What comes after the purge is kept.
    DeviceSends(">");
    WaitUntilWaiting(1);
    ASSERT_TRUE(ReadFile(FPort, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), ">");
}

TEST_F(SerialPortTest, AfterAHangUpReadsFailWithoutSpinning) {
    OpenPort();
    SetTimeouts(100, 100, 100);  // one byte: up to 200 ms
    DeviceSends("x");
    WaitUntilWaiting(1);
    CloseMaster();  // the adapter is unplugged

    // What arrived before the hang-up can still be read... or is gone with the
    // line; either way nothing hangs. Then every read fails.
    char c;
    DWORD n = 0;
    ReadFile(FPort, &c, 1, &n, nullptr);

    // A caller that reads one byte at a time until its own 1000 ms limit, as
    // the reply reader does, makes a handful of calls, not thousands, and
    // spends almost no processor time.
    timespec cpuBefore;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuBefore);
    const auto start = Clock::now();
    int calls = 0;
    int failures = 0;
    while (MillisecondsSince(start) <= 1000) {
        ++calls;
        SetLastError(ERROR_SUCCESS);
        if (!ReadFile(FPort, &c, 1, &n, nullptr)) {
            ++failures;
            EXPECT_EQ(n, 0u);
            EXPECT_NE(GetLastError(), ERROR_SUCCESS);
        }
    }
    timespec cpuAfter;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
    const double cpuMs = (cpuAfter.tv_sec - cpuBefore.tv_sec) * 1e3 + (cpuAfter.tv_nsec - cpuBefore.tv_nsec) / 1e6;
    EXPECT_EQ(failures, calls);
    EXPECT_LE(calls, 7);
    EXPECT_LT(cpuMs, 200.0);

    // The waiting count reports the loss as well; writing fails.
    COMSTAT stat;
    EXPECT_FALSE(ClearCommError(FPort, nullptr, &stat));
    EXPECT_EQ(stat.cbInQue, 0u);
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(FPort, "\r", 1, &written, nullptr));
    EXPECT_TRUE(CloseHandle(FPort));
    FPort = INVALID_HANDLE_VALUE;
}

// The reader of a sample stream asks for the bytes the port says are waiting;
// a hang-up between the count and the read takes them away. The read must
// then fail within a bounded time, not after the time the whole count was
// allowed (one second a byte on the tester's port: minutes for a stream).
TEST_F(SerialPortTest, ReadOfBytesTheHangUpTookFailsWithinASecond) {
    OpenPort();
    SetTimeouts(1000, 1000, 1000);
    DeviceSends(std::string(60, 'f'));
    WaitUntilWaiting(60);
    CloseMaster();
    char buf[60];
    DWORD n = 99;
    const auto start = Clock::now();
    EXPECT_FALSE(ReadFile(FPort, buf, sizeof buf, &n, nullptr));
    const long long ms = MillisecondsSince(start);
    EXPECT_EQ(n, 0u);
    EXPECT_GE(ms, 900);     // still a back-off for callers that retry
    EXPECT_LT(ms, 1800);    // not the 61 s the count was allowed
}

TEST_F(SerialPortTest, FailedReadWithoutATimeLimitStillBacksOff) {
    OpenPort();
    SetTimeouts(MAXDWORD, 0, 0);  // "return at once" mode
    CloseMaster();
    const auto start = Clock::now();
    int calls = 0;
    char c;
    DWORD n;
    while (MillisecondsSince(start) <= 300) {
        ++calls;
        EXPECT_FALSE(ReadFile(FPort, &c, 1, &n, nullptr));
    }
    EXPECT_LE(calls, 10);
}

// The wait over a port and the thread's queue: it sleeps (no processor time)
// until bytes come, a message is posted from another thread, or the time runs
// out, and it reports which; a gone line signals at once.
TEST_F(SerialPortTest, WaitForThePortAndTheQueueSleepsUntilOneOfThem) {
    OpenPort();
    const HANDLE ports[1] = {FPort};
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };

    // Nothing comes: the time runs out, asleep.
    const double cpuBefore = cpu();
    auto start = Clock::now();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, ports, FALSE, 300, QS_ALLPOSTMESSAGE), WAIT_TIMEOUT);
    EXPECT_GE(MillisecondsSince(start), 300);
    EXPECT_LT(MillisecondsSince(start), 1000);
    EXPECT_LT(cpu() - cpuBefore, 0.03);

    // Bytes on the line.
    std::thread device([&] {
        Sleep(100);
        DeviceSends("x");
    });
    start = Clock::now();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, ports, FALSE, 5000, QS_ALLPOSTMESSAGE), WAIT_OBJECT_0);
    EXPECT_LT(MillisecondsSince(start), 2000);
    device.join();
    char c = 0;
    DWORD got = 0;
    SetTimeouts(MAXDWORD, 0, 0);
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &got, nullptr));
    EXPECT_EQ(got, 1u);

    // A message posted by another thread; one already queued counts at once.
    const DWORD self = GetCurrentThreadId();
    std::thread poster([self] {
        Sleep(100);
        PostThreadMessageA(self, WM_USER + 1, 7, 0);
    });
    start = Clock::now();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, ports, FALSE, 5000, QS_ALLPOSTMESSAGE), WAIT_OBJECT_0 + 1);
    EXPECT_LT(MillisecondsSince(start), 2000);
    poster.join();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLPOSTMESSAGE), WAIT_OBJECT_0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);

    // Without the queue in the wait a message does not end it.
    PostThreadMessageA(self, WM_USER + 1, 8, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, ports, FALSE, 50, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

    // The line goes away: signalled at once, so the caller finds out.
    CloseMaster();
    start = Clock::now();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, ports, FALSE, 5000, QS_ALLPOSTMESSAGE), WAIT_OBJECT_0);
    EXPECT_LT(MillisecondsSince(start), 1000);

    const HANDLE closed[1] = {reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x7))};
    EXPECT_EQ(MsgWaitForMultipleObjects(1, closed, FALSE, 10, QS_ALLPOSTMESSAGE), WAIT_FAILED);
}

// A port whose event mask leaves out EV_RXCHAR does not wake a wait for
// bytes, neither for those read ahead nor for new ones, but still for the
// device going away.
TEST_F(SerialPortTest, WaitWithoutTheBytesEventWakesOnlyForAGoneLine) {
    OpenPort();
    SetTimeouts(MAXDWORD, 0, 0);
    DWORD mask = 0;
    ASSERT_TRUE(GetCommMask(FPort, &mask));
    EXPECT_EQ(mask, EV_RXCHAR);
    DeviceSends("ab");
    WaitUntilWaiting(2);
    char c = 0;
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &got, nullptr));   // "b" stays read ahead
    ASSERT_TRUE(SetCommMask(FPort, 0));
    const HANDLE ports[1] = {FPort};
    auto start = Clock::now();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, ports, FALSE, 150, 0), WAIT_TIMEOUT);
    EXPECT_GE(MillisecondsSince(start), 150);
    DeviceSends("cd");
    WaitUntilWaiting(3);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, ports, FALSE, 150, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetCommMask(FPort, EV_RXCHAR));
    EXPECT_EQ(MsgWaitForMultipleObjects(1, ports, FALSE, 150, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(SetCommMask(FPort, 0));
    ASSERT_TRUE(PurgeComm(FPort, PURGE_RXCLEAR));
    CloseMaster();
    start = Clock::now();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, ports, FALSE, 5000, 0), WAIT_OBJECT_0);
    EXPECT_LT(MillisecondsSince(start), 1000);
    EXPECT_FALSE(SetCommMask(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x7)), 0));
}

// A read of one byte takes what has arrived in one go; the rest stays waiting
// in the port: counted, read next, signalled to a wait, and purged.
TEST_F(SerialPortTest, BytesReadAheadStayWaitingInThePort) {
    OpenPort();
    SetTimeouts(MAXDWORD, 0, 0);
    DeviceSends("abcdef");
    WaitUntilWaiting(6);
    char c = 0;
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &got, nullptr));
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(WaitingBytes(), 5u);
    const HANDLE ports[1] = {FPort};
    EXPECT_EQ(MsgWaitForMultipleObjects(1, ports, FALSE, 1000, 0), WAIT_OBJECT_0);
    char two[2] = {};
    ASSERT_TRUE(ReadFile(FPort, two, 2, &got, nullptr));
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(std::string(two, 2), "bc");
    ASSERT_TRUE(PurgeComm(FPort, PURGE_RXCLEAR));
    EXPECT_EQ(WaitingBytes(), 0u);
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &got, nullptr));
    EXPECT_EQ(got, 0u);
    DeviceSends("g");
    WaitUntilWaiting(1);
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &got, nullptr));
    EXPECT_EQ(c, 'g');
}

// What has arrived is taken in one go up to the byte asked for; the bytes
// after it stay for the next read, and nothing is waited for or asked of the
// device.
TEST_F(SerialPortTest, ReceivedBytesAreTakenUpToTheByteAskedFor) {
    OpenPort();
    SetTimeouts(MAXDWORD, 0, 0);
    char buffer[16] = {};
    EXPECT_EQ(ReadReceived(FPort, buffer, sizeof buffer, '\r'), 0u);   // nothing at hand: no wait
    DeviceSends("\nKW\r>rest");
    WaitUntilWaiting(9);
    // Still in the device's queue, not read ahead: not taken.
    EXPECT_EQ(ReadReceived(FPort, buffer, sizeof buffer, '\r'), 0u);
    char c = 0;
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &got, nullptr));   // reads the rest ahead
    ASSERT_EQ(c, '\n');
    ASSERT_EQ(ReadReceived(FPort, buffer, sizeof buffer, '\r'), 3u);
    EXPECT_EQ(std::string(buffer, 3), "KW\r");
    EXPECT_EQ(WaitingBytes(), 5u);
    // At most what the buffer holds, without the byte asked for.
    ASSERT_EQ(ReadReceived(FPort, buffer, 2, '\r'), 2u);
    EXPECT_EQ(std::string(buffer, 2), ">r");
    ASSERT_EQ(ReadReceived(FPort, buffer, sizeof buffer, '>'), 3u);
    EXPECT_EQ(std::string(buffer, 3), "est");
    EXPECT_EQ(WaitingBytes(), 0u);
    EXPECT_EQ(ReadReceived(FPort, buffer, sizeof buffer, '\r'), 0u);

    // A purge drops what was read ahead; a closed handle gives nothing.
    DeviceSends("ab\rcd");
    WaitUntilWaiting(5);
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &got, nullptr));
    ASSERT_TRUE(PurgeComm(FPort, PURGE_RXCLEAR));
    EXPECT_EQ(ReadReceived(FPort, buffer, sizeof buffer, '\r'), 0u);
    DeviceSends("ab\rcd");
    WaitUntilWaiting(5);
    ASSERT_TRUE(ReadFile(FPort, &c, 1, &got, nullptr));
    const HANDLE closed = FPort;
    ASSERT_TRUE(CloseHandle(FPort));
    FPort = INVALID_HANDLE_VALUE;
    EXPECT_EQ(ReadReceived(closed, buffer, sizeof buffer, '\r'), 0u);
    EXPECT_EQ(ReadReceived(INVALID_HANDLE_VALUE, buffer, sizeof buffer, '\r'), 0u);
}

// One thread reads lines a chunk at a time while another asks how much is
// waiting and the device keeps sending: every line comes whole and in order.
TEST_F(SerialPortTest, LinesTakenInChunksWhileAnotherThreadLooksComeWholeAndInOrder) {
    OpenPort();
    SetTimeouts(100, 0, 100);
    constexpr int kLines = 200;
    std::atomic<bool> done{false};
    std::thread looker([&] {
        while (!done.load()) {
            COMSTAT stat;
            DWORD errors = 0;
            ClearCommError(FPort, &errors, &stat);
            std::this_thread::yield();
        }
    });
    std::thread device([&] {
        for (int i = 0; i < kLines; ++i) {
            const std::string line = "line " + std::to_string(i) + "\r";
            ASSERT_EQ(write(FMaster, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        }
    });
    std::vector<std::string> lines;
    std::string current;
    const auto start = Clock::now();
    while (static_cast<int>(lines.size()) < kLines && MillisecondsSince(start) < 10000) {
        char chunk[7];
        DWORD n = ReadReceived(FPort, chunk, sizeof chunk, '\r');
        if (n == 0 && !ReadFile(FPort, chunk, 1, &n, nullptr)) break;
        for (DWORD k = 0; k < n; ++k) {
            if (chunk[k] == '\r') {
                lines.push_back(current);
                current.clear();
            } else {
                current += chunk[k];
            }
        }
        // A chunk ends at its line's CR, never past it.
        const char* cr = std::find(chunk, chunk + n, '\r');
        ASSERT_TRUE(cr == chunk + n || cr == chunk + n - 1);
    }
    device.join();
    done = true;
    looker.join();
    ASSERT_EQ(static_cast<int>(lines.size()), kLines);
    for (int i = 0; i < kLines; ++i) EXPECT_EQ(lines[i], "line " + std::to_string(i));
}
