// Child processes for the tests of what two programs do at once, on POSIX
// systems.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace mokemoke::test {

// Children that start together when the returned pipe is closed, each
// running body(child number) and ending with its result as the exit status.
template <class Body>
std::vector<pid_t> start_together(int count, int go_pipe[2], Body body) {
    std::vector<pid_t> children;
    for (int c = 0; c < count; ++c) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go_pipe[1]);
            char byte;
            (void)::read(go_pipe[0], &byte, 1);  // returns when the parent closes its end
            ::alarm(30);
            ::_exit(body(c));
        }
        children.push_back(pid);
    }
    return children;
}

inline int exit_status(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace mokemoke::test
