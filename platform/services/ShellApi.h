// ShellApi: asking the desktop to open an address ("open" on a web or mail
// link). Only http, https and mailto addresses are handed over (through the
// desktop's URL handler); anything else, files and programs included, is
// refused, so a link in a chart file cannot start a program. The opening goes
// through the dialog service, so a test answers it from its script.
#pragma once

#include "platform/win/WinUser.h"


// Results below 33 are errors, as the system gives them.
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

// A value above 32 (as a handle) on success, else one of the error numbers.
HINSTANCE ShellExecute(HWND wnd, const char* operation, const char* file, const char* parameters,
                       const char* directory, int showCommand);
inline HINSTANCE ShellExecuteA(HWND wnd, const char* operation, const char* file, const char* parameters,
                               const char* directory, int showCommand) {
    return ShellExecute(wnd, operation, file, parameters, directory, showCommand);
}
