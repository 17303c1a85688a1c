#pragma once
// A writer killed with SIGKILL while it writes: `writer` runs in a child process and reports each
// completed step through a pipe; once `reportsBeforeKill` reports came, the child is killed.
// Gives the last step reported before it died (0 for none). The child never returns from here.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

using ReportStep = std::function<void(int step)>;

inline int killAfterReports(int reportsBeforeKill, const std::function<void(const ReportStep&)>& writer) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        close(fds[0]);
        writer([&](int step) {
            if (write(fds[1], &step, sizeof step) != sizeof step) _exit(1);
        });
        for (;;) pause();
    }
    close(fds[1]);
    int last = 0, got = 0;
    for (int n = 0; n < reportsBeforeKill && read(fds[0], &got, sizeof got) == sizeof got; ++n) last = got;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;  // reported just before the kill
    close(fds[0]);
    return last;
}

}  // namespace testing_support
