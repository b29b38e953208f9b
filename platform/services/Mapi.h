// Mapi: sending a file by e-mail through the desktop's mail program, with the
// record types and the one call of the simple mail interface. The desktop is
// asked through xdg-email (a new message with the subject and the attachment,
// which the user completes and sends); the mail library counts as present
// (LoadLibrary("MAPI32.DLL")) when xdg-email is found on PATH at the first probe.
// The hand-over goes through the dialog service, so a test answers it from its script.
#pragma once

#include "platform/rtl/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct MapiRecipDesc;

struct MapiFileDesc {
    ULONG ulReserved = 0;
    ULONG flFlags = 0;
    ULONG nPosition = 0xFFFFFFFFu;
    char* lpszPathName = nullptr;
    char* lpszFileName = nullptr;
    void* lpFileType = nullptr;
};

struct MapiMessage {
    ULONG ulReserved = 0;
    char* lpszSubject = nullptr;
    char* lpszNoteText = nullptr;
    char* lpszMessageType = nullptr;
    char* lpszDateReceived = nullptr;
    char* lpszConversationID = nullptr;
    ULONG flFlags = 0;
    MapiRecipDesc* lpOriginator = nullptr;
    ULONG nRecipCount = 0;
    MapiRecipDesc* lpRecips = nullptr;
    ULONG nFileCount = 0;
    MapiFileDesc* lpFiles = nullptr;
};

constexpr ULONG MAPI_LOGON_UI = 0x00000001;
constexpr ULONG MAPI_NEW_SESSION = 0x00000002;
constexpr ULONG MAPI_DIALOG = 0x00000008;
constexpr ULONG SUCCESS_SUCCESS = 0;
constexpr ULONG MAPI_E_FAILURE = 2;
constexpr ULONG MAPI_E_ATTACHMENT_NOT_FOUND = 11;

// The simple mail call: the mail library's "MAPISendMail" entry, or 1 when
// the library or its entry point cannot be had (no mail program here).
ULONG MAPISendMail(std::uintptr_t session, std::uintptr_t uiParam, MapiMessage* message, ULONG flags,
                   ULONG reserved);

// The mail library's entry: hands the message to the desktop's mail program:
// 0 when it took it, else xdg-email's exit code (1 to 5), MAPI_E_FAILURE when
// it could not be run, or MAPI_E_ATTACHMENT_NOT_FOUND for a missing
// attachment. The attachment must stay until the program ends: the mail
// program reads it later.
ULONG MapiSendMailToDesktop(std::uintptr_t session, std::uintptr_t uiParam, MapiMessage* message, ULONG flags,
                            ULONG reserved);

// The mail library as a built-in module (SysInfo's LoadLibrary calls it once).
void RegisterMapiLibrary();
