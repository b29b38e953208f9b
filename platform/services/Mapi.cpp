// Mapi: the simple mail call over xdg-email (see the header).
#include "platform/services/Mapi.h"

#include "platform/win/DialogService.h"
#include "platform/rtl/Files.h"
#include "platform/services/SysInfo.h"
#include "platform/rtl/System.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

// Sends mail by running xdg-email behind a MAPI-style entry point. Registration publishes the
// handler as a library entry only when the tool is on PATH, and the public call looks that entry
// up by name each time, so registration must come before a send that relies on it. The handler
// turns the message into arguments and hands the dialog service a request whose closure runs the
// tool.
extern char** environ;

namespace {

bool XdgEmailOnPath() {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string list = path;
    size_t start = 0;
    while (start <= list.size()) {
        // With no further colon, find gives npos and min cuts it to the size: "/usr/bin:/bin"
        // yields 0..8, then 9..13, and start 14 ends the loop.
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string dir = list.substr(start, end - start);
        if (!dir.empty() && ::access((dir + "/xdg-email").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Runs the program with these arguments (no shell) and waits: its exit code,
// or -1 when it could not be started or did not exit normally.
int Run(const std::vector<std::string>& args) {
    // The pointers borrow from args, which must outlive the spawn; the null entry ends the list.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A signal may interrupt the wait, so EINTR waits again; giving up would lose the exit code.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ULONG MAPISendMail(std::uintptr_t session, std::uintptr_t uiParam, MapiMessage* message, ULONG flags,
                   ULONG reserved) {
    using TSendMail = ULONG (*)(std::uintptr_t, std::uintptr_t, MapiMessage*, ULONG, ULONG);
    const auto send = reinterpret_cast<TSendMail>(GetProcAddress(LoadLibrary("MAPI32.DLL"), "MAPISendMail"));
    if (!send) return 1;
    return send(session, uiParam, message, flags, reserved);
}

ULONG MapiSendMailToDesktop(std::uintptr_t, std::uintptr_t, MapiMessage* message, ULONG, ULONG) {
    if (!message) return MAPI_E_FAILURE;
    std::vector<std::string> args{"xdg-email"};
    if (message->lpszSubject) args.insert(args.end(), {"--subject", AnsiString(message->lpszSubject).ToUtf8()});
    if (message->lpszNoteText && *message->lpszNoteText)
        args.insert(args.end(), {"--body", AnsiString(message->lpszNoteText).ToUtf8()});
    for (ULONG i = 0; i < message->nFileCount && message->lpFiles; ++i) {
        const MapiFileDesc& f = message->lpFiles[i];
        // One bad path refuses the whole mail before the service is asked.
        if (!f.lpszPathName || !FileExists(f.lpszPathName)) return MAPI_E_ATTACHMENT_NOT_FOUND;
        args.insert(args.end(), {"--attach", AnsiString(f.lpszPathName).ToUtf8()});
    }
    TMailRequest request;
    request.Subject = message->lpszSubject ? message->lpszSubject : "";
    // The request names the first file only, while args carries them all.
    if (message->nFileCount && message->lpFiles) request.Attachment = message->lpFiles[0].lpszPathName;
    // Captures args by value, so the closure doesn't depend on this call's locals.
    request.Perform = [args] {
        const int code = Run(args);
        return code < 0 ? static_cast<int>(MAPI_E_FAILURE) : code;
    };
    return static_cast<ULONG>(DialogService().SendMail(request));
}

void RegisterMapiLibrary() {
    if (!XdgEmailOnPath()) return;
    RegisterBuiltInLibrary("mapi32.dll", {{"MAPISendMail", reinterpret_cast<FARPROC>(&MapiSendMailToDesktop)}});
}
