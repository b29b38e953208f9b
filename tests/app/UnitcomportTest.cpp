// Tests of the serial link routines against the tester simulator on a
// pseudo-terminal: the handshake, reply lines and their limits, a vanishing line.
#include "app/Unitcomport.h"

#include "SimPort.h"
#include "platform/kernel/WinBase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kComNumber = 7;

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A simulator on COM7 with the given faults, and the port opened on it.
class SerialLink : public ::testing::Test {
protected:
    void Connect(kwsim::SimOptions options = {}) {
        Sim = std::make_unique<kwsim::SimPort>(options);
        std::string error;
        ASSERT_TRUE(Sim->Open(&error)) << error;
        ASSERT_TRUE(Sim->LinkAsComPort(kComNumber, &error)) << error;
        Sim->Start();
        Port = OpenComPort(kComNumber, 115200);
        ASSERT_NE(Port, INVALID_HANDLE_VALUE);
    }
    void TearDown() override {
        if (Port != INVALID_HANDLE_VALUE) CloseComPort(Port);
        if (Sim) Sim->Stop();
    }

    // What the device received, once the last bytes written have reached it.
    std::string ReceivedSoon(size_t length) {
        auto start = Clock::now();
        while (Sim->Received().size() < length && MsSince(start) < 1000)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return Sim->Received();
    }

    std::unique_ptr<kwsim::SimPort> Sim;
    HANDLE Port = INVALID_HANDLE_VALUE;
};

TEST_F(SerialLink, CommandGoesOutWithTwoCarriageReturnsAndItsReplyComesBackWhole) {
    kwsim::SimOptions options;
    options.Faults.Noise = true;   // noise before the prompt and between echoes has no effect
    Connect(options);
    ASSERT_EQ(SendDeviceCommand(Port, "id"), SendOk);
    EXPECT_EQ(ReadDeviceLine(Port), "\nKW4170-123\r");
    EXPECT_EQ(Sim->Received(), "\rid\r");

    // A reply of a line feed, digits and CR, from the long reader too.
    ASSERT_EQ(SendDeviceCommand(Port, "tn"), SendOk);
    EXPECT_EQ(ReadDeviceLineLong(Port), "\n25.0\r");
    // An empty command: CR, prompt, CR.
    EXPECT_EQ(SendDeviceCommand(Port, ""), SendOk);
    const std::string all = "\rid\r\rtn\r\r\r";
    EXPECT_EQ(ReceivedSoon(all.size()), all);
}

TEST_F(SerialLink, NoPromptFailsAfterItsLimitHavingWrittenOnlyTheFirstCr) {
    kwsim::SimOptions options;
    options.Faults.NoPrompt = true;
    Connect(options);
    auto start = Clock::now();
    EXPECT_EQ(SendDeviceCommand(Port, "ga"), SendNoPrompt);
    long long ms = MsSince(start);
    EXPECT_GE(ms, 5000);
    EXPECT_LE(ms, 5000 + 2000 + 2000);
    EXPECT_EQ(Sim->Received(), "\r");
}

TEST_F(SerialLink, MissingEchoStopsTheTextAtThatCharacter) {
    kwsim::SimOptions options;
    options.Faults.EchoLimit = 2;
    Connect(options);
    auto start = Clock::now();
    EXPECT_EQ(SendDeviceCommand(Port, "cn 12"), SendNoEcho);
    EXPECT_GE(MsSince(start), 1000);
    // Two characters echoed, the third written and never echoed, the rest held back.
    EXPECT_EQ(Sim->Received(), "\rcn ");
    // The device's half line does not spoil the next exchange.
    Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.EchoLimit = -1; });
    EXPECT_EQ(SendDeviceCommand(Port, "id"), SendOk);
    EXPECT_EQ(ReadDeviceLine(Port), "\nKW4170-123\r");
}

TEST_F(SerialLink, ReplyLimitsShortAndLong) {
    kwsim::SimOptions options;
    options.Faults.ReplyDelayMs = 4000;   // past the short limit, within the long one
    Connect(options);
    ASSERT_EQ(SendDeviceCommand(Port, "tn"), SendOk);
    auto start = Clock::now();
    EXPECT_EQ(ReadDeviceLine(Port), "");
    EXPECT_GE(MsSince(start), 3000);

    ASSERT_EQ(SendDeviceCommand(Port, "tn"), SendOk);
    start = Clock::now();
    EXPECT_EQ(ReadDeviceLineLong(Port), "\n25.0\r");
    EXPECT_GE(MsSince(start), 3500);

    // A line that never ends gives nothing, however much of it came.
    Sim->WithDevice([](kwsim::SimDevice& d) {
        d.Options().Faults.ReplyDelayMs = 0;
        d.Options().Faults.NoReplyCr = true;
    });
    ASSERT_EQ(SendDeviceCommand(Port, "tn"), SendOk);
    EXPECT_EQ(ReadDeviceLine(Port), "");
}

TEST_F(SerialLink, OverlongReplyLineIsNoReply) {
    kwsim::SimOptions options;
    options.Faults.ReplyPadding = MaxReplyLine + 10;
    Connect(options);
    ASSERT_EQ(SendDeviceCommand(Port, "tn"), SendOk);
    EXPECT_EQ(ReadDeviceLine(Port), "");
    Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.ReplyPadding = MaxReplyLine - 20; });
    ASSERT_EQ(SendDeviceCommand(Port, "tn"), SendOk);
    EXPECT_EQ(ReadDeviceLine(Port).Length(), 1 + 4 + MaxReplyLine - 20 + 1);
}

TEST_F(SerialLink, VanishedLineEndsEveryWaitWithItsFailure) {
    kwsim::SimOptions options;
    options.Faults.HangupCommand = "ga";
    Connect(options);
    ASSERT_EQ(SendDeviceCommand(Port, "ga"), SendOk);   // the line goes when the device gets the CR
    auto start = Clock::now();
    EXPECT_EQ(ReadDeviceLineLong(Port), "");
    EXPECT_LT(MsSince(start), 5000);                     // not the 30 s limit
    start = Clock::now();
    EXPECT_EQ(SendDeviceCommand(Port, "id"), SendNoPrompt);
    EXPECT_LT(MsSince(start), 4900);                     // ends at the failed read, before the prompt limit
    char buffer[16];
    EXPECT_EQ(ReadWaitingBytes(Port, buffer, sizeof buffer), -1);
}

// Lines that arrive together are read one at a time: what follows a line's
// CR (the next line, a prompt) waits for the next read, and a wait for a byte
// drops only what comes before it.
TEST(SerialLinkRaw, WhatFollowsALineStaysForTheNextRead) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) GTEST_SKIP() << "no pseudo-terminals on this machine";
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    char folder[] = "/tmp/kw4170-lines-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path com = std::filesystem::path(folder) / "COM5";
    std::filesystem::create_symlink(ptsname(master), com);
    setenv("KW4170_PORTS_DIR", folder, 1);
    HANDLE port = OpenComPort(5, 115200);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);

    const std::string bytes = "\nOK\r\n{ 1 2 }\r\nxyz";
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(ReadDeviceLine(port), "\nOK\r");
    EXPECT_EQ(ReadDeviceLine(port), "\n{ 1 2 }\r");
    // The rest is still there, byte for byte.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char rest[8] = {};
    EXPECT_EQ(ReadWaitingBytes(port, rest, sizeof rest), 4);
    EXPECT_EQ(std::string(rest, 4), "\nxyz");
    // A line that arrives in parts comes whole.
    const std::string more = "\n7.5\r\n8";
    ASSERT_EQ(write(master, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    EXPECT_EQ(ReadDeviceLine(port), "\n7.5\r");
    ASSERT_EQ(write(master, ".5\r", 3), 3);
    EXPECT_EQ(ReadDeviceLine(port), "\n8.5\r");

    CloseComPort(port);
    close(master);
    unsetenv("KW4170_PORTS_DIR");
    std::filesystem::remove_all(folder);
}

// A port another program left at 9600 7E2 with hardware and software flow
// control: opening it sets the configured rate, 8N1, no parity check and no
// flow control of any kind (a tester on a three-wire cable never raises CTS,
// so writes held for it would lose every echo), and the one-second time-outs.
TEST(SerialPortOpen, SetsTheLineWhateverThePortWasLeftIn) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) GTEST_SKIP() << "no pseudo-terminals on this machine";
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    char folder[] = "/tmp/kw4170-line-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::filesystem::create_symlink(ptsname(master), std::filesystem::path(folder) / "COM5");
    setenv("KW4170_PORTS_DIR", folder, 1);
    const int device = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(device, 0);
    termios t;
    ASSERT_EQ(tcgetattr(device, &t), 0);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    t.c_cflag = (t.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
    t.c_iflag |= IXON | IXOFF | INPCK;
    ASSERT_EQ(tcsetattr(device, TCSANOW, &t), 0);

    HANDLE port = OpenComPort(5, 57600);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ASSERT_EQ(tcgetattr(device, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B57600));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << "writes would wait for CTS";
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | INPCK), 0u);
    COMMTIMEOUTS timeouts;
    ASSERT_TRUE(GetCommTimeouts(port, &timeouts));
    for (DWORD ms : {timeouts.ReadIntervalTimeout, timeouts.ReadTotalTimeoutMultiplier,
                     timeouts.ReadTotalTimeoutConstant, timeouts.WriteTotalTimeoutMultiplier,
                     timeouts.WriteTotalTimeoutConstant})
        EXPECT_EQ(ms, 1000u);
    // Opened without sharing: a second opener is refused while it is open.
    EXPECT_EQ(OpenComPort(5, 57600), INVALID_HANDLE_VALUE);

    CloseComPort(port);
    close(device);
    close(master);
    unsetenv("KW4170_PORTS_DIR");
    std::filesystem::remove_all(folder);
}

TEST(SerialPortOpen, PortsThatDoNotExistGiveTheInvalidHandle) {
    EXPECT_EQ(OpenComPort(0, 115200), INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenComPort(98, 115200), INVALID_HANDLE_VALUE);
    CloseComPort(INVALID_HANDLE_VALUE);   // harmless
}

}  // namespace
