// Opening links and mailing files through the desktop: only web and mail
// addresses reach it; the mail program gets the subject and the attachment.
#include "platform/services/Mapi.h"
#include "platform/services/ShellApi.h"
#include "platform/services/SysInfo.h"

#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

// Checks the two ways out to the desktop. Links go through ShellExecute to a scripted desktop that
// logs what would be opened, while mail goes through MAPISendMail, looked up by name in
// Mapi32.dll, to a shell script found first on PATH. Both tests compare the returned code and the
// text that arrived at the other end.
TEST(ShellApi, OnlyWebAndMailAddressesAreOpened) {
    ScriptedDialogs desktop;
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"http://example.org/chart.plot", true}, {"HTTPS://example.org/a b", true},
        {"mailto:someone@example.org", true},    {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},               {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // An answer is queued just for the addresses expected to get through, one for each
        // OpenUrl.
        if (c.opens) desktop.AnswerOpenUrl(true);
        const auto r = reinterpret_cast<std::uintptr_t>(ShellExecute(nullptr, "open", c.address, nullptr, nullptr,
                                                                     SW_SHOWNORMAL));
        // ShellExecute reports success as a value above 32, returned in the form of a handle,
        // hence the cast to an integer.
        EXPECT_EQ(r > 32, c.opens) << c.address;
    }
    // The three accepted addresses alone are logged. Entry 1 is the second case, with its scheme
    // in lower case and the space written as %20.
    ASSERT_EQ(desktop.Log().size(), 3u);
    EXPECT_EQ(desktop.Log()[1], "OpenUrl https://example.org/a%20b");
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(ShellExecute(nullptr, "print", "http://example.org", nullptr,
                                                            nullptr, SW_SHOWNORMAL)),
              32u);
}

TEST(Mapi, MailGoesToTheDesktopsMailProgramWithTheAttachment) {
    // A stand-in xdg-email on PATH records its arguments and exits with the
    // code the test asks for.
    char tmpl[] = "/tmp/kw-mail-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string root = tmpl, dir = root + "/bin", log = root + "/args.txt";
    ::mkdir(dir.c_str(), 0700);
    {
        std::ofstream script(dir + "/xdg-email");
        // Each argument is appended on a line of its own. The exit code is read from the
        // environment when the script runs, and is 0 while FAKE_MAIL_EXIT is unset.
        script << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << log << "'; done\nexit ${FAKE_MAIL_EXIT:-0}\n";
    }
    ::chmod((dir + "/xdg-email").c_str(), 0700);
    // The script's folder comes first so that it wins over an installed xdg-email; the rest of
    // PATH stays for the commands around it.
    const std::string path = dir + ":" + std::getenv("PATH");
    ::setenv("PATH", path.c_str(), 1);

    HMODULE mapi = LoadLibrary("Mapi32.dll");
    ASSERT_NE(mapi, nullptr);
    using SendFn = ULONG (*)(std::uintptr_t, std::uintptr_t, MapiMessage*, ULONG, ULONG);
    auto send = reinterpret_cast<SendFn>(GetProcAddress(mapi, "MAPISendMail"));
    ASSERT_NE(send, nullptr);

    const std::string attachment = root + "/chart.plot";
    std::ofstream(attachment) << "data";
    MapiFileDesc file;
    file.lpszPathName = const_cast<char*>(attachment.c_str());
    file.lpszFileName = const_cast<char*>("chart.plot");
    MapiMessage message;
    message.lpszSubject = const_cast<char*>("RazArade");
    message.nFileCount = 1;
    message.lpFiles = &file;
    EXPECT_EQ(send(0, 0, &message, MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG, 0), SUCCESS_SUCCESS);
    // Read before the second send, because the script appends to the same file.
    EXPECT_EQ(FileBytes(log), "--subject\nRazArade\n--attach\n" + attachment + "\n");

    ::setenv("FAKE_MAIL_EXIT", "3", 1);
    // The script's exit code 3 comes back as the result. The flags 11 are the same three as above:
    // 1 + 2 + 8.
    EXPECT_EQ(send(0, 0, &message, 11, 0), 3u);
    ::unsetenv("FAKE_MAIL_EXIT");
    const std::string missing = root + "/gone.plot";
    file.lpszPathName = const_cast<char*>(missing.c_str());
    // The path was never created, and a missing attachment has its own error code.
    EXPECT_EQ(send(0, 0, &message, 11, 0), MAPI_E_ATTACHMENT_NOT_FOUND);
    std::filesystem::remove_all(root);
}
