// Unitcomport: the serial link to the tester. Opens and closes the port, sends
// one command line with the tester's prompt-and-echo handshake and reads one
// reply line with a short or a long time limit. Knows nothing of what the
// commands mean nor of threads; the worker calls it with its port handle.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/WinTypes.h"

// Results of SendDeviceCommand.
constexpr int SendOk = 0;
constexpr int SendNoPrompt = 3;
constexpr int SendNoEcho = 4;

// Wait limits, milliseconds.
constexpr unsigned PromptLimitMs = 5000;
constexpr unsigned EchoLimitMs = 1000;
constexpr unsigned ReplyLimitMs = 3000;
constexpr unsigned LongReplyLimitMs = 30000;
// A reply line longer than this is no reply of the tester.
constexpr int MaxReplyLine = 4096;

// Opens the device "COM" + port at the baud rate, 8 data bits, no parity, one
// stop bit, no flow control; the invalid handle when it cannot be opened.
HANDLE OpenComPort(int port, int baudRate);
void CloseComPort(HANDLE port);

// Purges, sends CR, waits for ">", sends the text character by character each
// against its echo, then CR. SendOk, SendNoPrompt or SendNoEcho.
int SendDeviceCommand(HANDLE port, const AnsiString& command);

// One reply line with its leading byte and its CR, or an empty text when the
// limit ran out, the line is longer than MaxReplyLine or the port failed.
AnsiString ReadDeviceLine(HANDLE port);
AnsiString ReadDeviceLineLong(HANDLE port);

// Reads what has arrived, at most `capacity` bytes, without waiting; -1 when
// the port has failed (the device has gone away).
int ReadWaitingBytes(HANDLE port, char* buffer, int capacity);

// True once the device behind the port has gone away (hang-up, unplugged
// adapter) and nothing is left to read: no exchange on it can succeed.
bool ComPortLost(HANDLE port);
