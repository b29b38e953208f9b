// ShellApi: asking the desktop to open an address ("open" on a web or mail
// link). ShellExecute hands over only http, https and mailto addresses
// (through the desktop's URL handler); anything else, files and programs
// included, is refused, so a link in a chart file cannot start a program.
// ShellExecuteEx opens what the program itself names, a file as well as an
// address, with the desktop's opener. The opening goes through the dialog
// service, so a test answers it from its script.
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

constexpr ULONG SEE_MASK_FLAG_DDEWAIT = 0x00000100;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFO {
    DWORD cbSize = sizeof(SHELLEXECUTEINFO);
    ULONG fMask = 0;
    HWND hwnd = nullptr;
    const char* lpVerb = nullptr;
    const char* lpFile = nullptr;
    const char* lpParameters = nullptr;
    const char* lpDirectory = nullptr;
    int nShow = 0;
    HINSTANCE hInstApp = nullptr;   // above 32 on success, else the error number
};
using SHELLEXECUTEINFOA = SHELLEXECUTEINFO;

// Opens lpFile ("open" verb only): an address with a scheme as it is, else a
// file, relative to lpDirectory or the current folder. TRUE when the desktop
// took it.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* Info);
inline BOOL ShellExecuteExA(SHELLEXECUTEINFO* Info) { return ShellExecuteEx(Info); }
