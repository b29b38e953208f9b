// RunUnprivileged: runs a test body where file permissions apply, so tests of
// unreadable or unwritable files hold when the suite runs as root.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body as an unprivileged user in a child process when the tests run as
// root, else in place. The exit code: 0 when body returned true.
template <class Body>
int RunUnprivileged(Body body) {
    if (::geteuid() != 0) return body() ? 0 : 1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}
